#pragma once

#include "WidgetLoan.h"

#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

class QPushButton;

// A panel centred over a window on a dimmed backdrop, with a close button of its own; a tap on the
// backdrop closes it too. The content is borrowed (see WidgetLoan): one without a parent is deleted once
// hidden. Content that is a Screen gets its appearance calls from here.
class DimmedOverlay : public QWidget
{
    Q_OBJECT
public:
    explicit DimmedOverlay(QWidget *parent = nullptr);
    ~DimmedOverlay() override;

    // Shows content over window (by default the application's window); content shown before is hidden
    // at once. Without a window nothing is shown.
    void showContent(QWidget *content, bool animated, QWidget *window = nullptr);
    void hideAnimated(bool animated);
    // Shown and not on its way out.
    bool isShowing() const { return m_showing; }
    QWidget *contentView() const { return m_content.widget(); }
    QRect panelRect() const;

    void setShowCloseButton(bool show);
    void setTapOutsideToDismiss(bool dismiss) { m_tapOutside = dismiss; }
    QPushButton *closeButton() const { return m_close; }
    // Runs a fade under way to its end at once.
    void finishFade();

Q_SIGNALS:
    void didShow();
    void didHide();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void layOut();
    void fade(bool in, bool animated);
    void fadeEnded();
    void leaveWindow();

    WidgetLoan m_content;
    QPushButton *m_close;
    QPointer<QWidget> m_window;
    QVariantAnimation m_fade;
    qreal m_level = 0.0;
    bool m_showing = false;
    bool m_fading = false;
    bool m_tapOutside = true;
    bool m_closeShown = true;
};
