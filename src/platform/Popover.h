#pragma once

#include "WidgetLoan.h"

#include <QPointer>
#include <QWidget>

class QLabel;

// A bubble with a title over a content view, its arrow at a point of a view. It covers that view and is
// its child until dismissed; a tap outside the bubble dismisses it. didDismiss() comes once, however it
// went away. Content is borrowed (see WidgetLoan): one without a parent is deleted with the popover.
class Popover : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kArrowSize = 10;
    static constexpr int kTitleHeight = 30;

    static Popover *showAtPoint(const QPoint &point, QWidget *view, const QString &title, QWidget *content,
                                bool animated = true);

    void dismiss(bool animated = true);
    bool isDismissed() const { return m_dismissed; }
    QWidget *contentView() const { return m_content.widget(); }
    QString title() const;
    QRect bubbleRect() const { return m_bubble; }
    QPoint arrowPoint() const { return m_point; }

Q_SIGNALS:
    void didDismiss();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Popover(const QPoint &point, QWidget *view, const QString &title, QWidget *content);
    void layOut();

    WidgetLoan m_content;
    QLabel *m_title;
    QPoint m_point;
    QRect m_bubble;
    bool m_below = true;
    bool m_dismissed = false;
};
