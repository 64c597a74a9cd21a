#pragma once

#include <QPointer>
#include <QPropertyAnimation>
#include <QTimer>
#include <QWidget>

#include <chrono>

class QGraphicsOpacityEffect;
class QLabel;
class Spinner;

// A spinner with a label and an optional detail text in a dark box, covering the view it was added to
// (which takes no input meanwhile). The caller makes it, shows it while its request runs and hides it.
class WaitingOverlay : public QWidget
{
    Q_OBJECT
public:
    explicit WaitingOverlay(QWidget *view = nullptr);

    // Covers view from now on, following its size.
    void addTo(QWidget *view);

    void setLabelText(const QString &text);
    QString labelText() const;
    void setDetailsText(const QString &text);
    QString detailsText() const;
    // Alpha of the dark box, 0 to 1.
    void setOpacity(qreal opacity);
    qreal opacity() const { return m_opacity; }
    // A square box instead of one that only fits its content.
    void setSquare(bool square);
    bool isSquare() const { return m_square; }
    void setAnimationDuration(std::chrono::milliseconds duration);

    // Showing cancels a hide armed with hideAfter().
    void showAnimated(bool animated);
    void hideAnimated(bool animated);
    void hideAfter(std::chrono::milliseconds delay);
    bool isHideArmed() const { return m_hideTimer.isActive(); }
    // Shown and not on its way out.
    bool isShowing() const { return m_showing; }
    QRect boxRect() const;

Q_SIGNALS:
    void wasHidden();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layOut();
    void fadeTo(qreal opacity, bool animated);
    void finishHide();

    QPointer<QWidget> m_view;
    Spinner *m_spinner;
    QLabel *m_label;
    QLabel *m_details;
    QGraphicsOpacityEffect *m_effect;
    QPropertyAnimation m_fade;
    QTimer m_hideTimer;
    qreal m_opacity = 0.8;
    bool m_square = false;
    bool m_showing = false;
};
