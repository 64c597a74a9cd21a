/*
 * Implements FirstPaint::after with a one-shot event filter parented to the widget. On the first
 * Paint event the filter unhooks itself, queues done on context with a zero-delay timer, and
 * schedules its own deletion. Because it is the widget's child, it also goes if the widget is
 * destroyed before it ever paints.
 */
#include "FirstPaint.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

class Watcher : public QObject
{
public:
    Watcher(QWidget *widget, QObject *context, std::function<void()> done)
        : QObject(widget)
        , m_context(context)
        , m_done(std::move(done))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // The filter sees the event before the widget paints.
            if (m_context)
                QTimer::singleShot(0, m_context, std::move(m_done));
            deleteLater();
        }
        // The paint event is passed on and never swallowed.
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QObject> m_context;
    std::function<void()> m_done;
};

} // namespace

namespace FirstPaint {

void after(QWidget *widget, QObject *context, std::function<void()> done)
{
    // A null widget, a null context or an empty function does nothing.
    if (widget && context && done)
        new Watcher(widget, context, std::move(done));
}

} // namespace FirstPaint
