/*
 * Recognises horizontal swipes by filtering mouse events on a widget and on every descendant
 * widget, including ones added later through ChildAdded. A left press records its global position;
 * the matching left release measures the displacement, and classify decides whether it is a swipe.
 * On a swipe the recognizer emits swiped and sets a one-shot flag that takeSwipeEndedPress reads.
 * Every event is passed on.
 */
#include "SwipeRecognizer.h"

#include <QChildEvent>
#include <QMouseEvent>
#include <QWidget>

SwipeRecognizer::SwipeRecognizer(QWidget *view)
    : QObject(view)
{
    watch(view);
}

std::optional<SwipeRecognizer::Direction> SwipeRecognizer::classify(const QPoint &moved)
{
    // Vertical drift is checked first. For example, (90, 30) is Right, (-80, 0) is Left, and (90,
    // 50) or (60, 0) is no swipe.
    if (qAbs(moved.y()) > kSlack)
        return std::nullopt;
    if (moved.x() >= kDistance)
        return Right;
    if (moved.x() <= -kDistance)
        return Left;
    return std::nullopt;
}

void SwipeRecognizer::watch(QWidget *widget)
{
    // The recursion covers existing children, and the ChildAdded case covers ones created later.
    widget->installEventFilter(this);
    for (QObject *child : widget->children()) {
        if (child->isWidgetType())
            watch(static_cast<QWidget *>(child));
    }
}

bool SwipeRecognizer::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ChildAdded: {
        QObject *child = static_cast<QChildEvent *>(event)->child();
        if (child->isWidgetType())
            watch(static_cast<QWidget *>(child));
        break;
    }
    case QEvent::MouseButtonPress: {
        // A press that a child ignored reaches its parent too; the first one starts the drag.
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && !m_tracking) {
            m_tracking = true;
            m_swipeEndedPress = false;
            // Global coordinates, so a press and release delivered to different watched widgets
            // can be compared.
            m_start = mouse->globalPosition().toPoint();
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // A release with no press recorded, or one from another button, is ignored and the tracked
        // drag continues.
        if (!m_tracking || mouse->button() != Qt::LeftButton)
            break;
        m_tracking = false;
        if (const std::optional<Direction> direction = classify(mouse->globalPosition().toPoint() - m_start)) {
            m_swipeEndedPress = true;
            Q_EMIT swiped(*direction);
        }
        break;
    }
    default:
        break;
    }
    // The base filter does not stop the event, so the watched widgets still get every press and
    // release.
    return QObject::eventFilter(watched, event);
}
