/*
 * Passes the press and release events of one widget to optional callbacks through an event filter
 * and never consumes them.
 */
#include "TouchObserverRecognizer.h"

#include <QMouseEvent>
#include <QTouchEvent>
#include <QWidget>

TouchObserverRecognizer::TouchObserverRecognizer(QObject *parent)
    : QObject(parent)
{
}

void TouchObserverRecognizer::attachTo(QWidget *widget)
{
    // The filter is removed from the previous widget first, so only one widget is watched at a
    // time. m_view is a QPointer and reads null once its widget is destroyed.
    if (m_view)
        m_view->removeEventFilter(this);
    m_view = widget;
    if (widget)
        widget->installEventFilter(this);
}

bool TouchObserverRecognizer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_view)
        return false;
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::MouseButtonPress:
        if (m_began)
            m_began(static_cast<QPointerEvent *>(event)->points(), event);
        break;
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::MouseButtonRelease:
        if (m_ended)
            m_ended(static_cast<QPointerEvent *>(event)->points(), event);
        break;
    default:
        break;
    }
    return false;
}
