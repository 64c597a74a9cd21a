#pragma once

#include <QEventPoint>
#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

// Watches presses on a widget without taking part: the began callback runs when touches (or a mouse
// button) go down, the end callback when they go up or are cancelled. It never consumes an event, so
// the widget's own gestures keep working.
class TouchObserverRecognizer : public QObject
{
    Q_OBJECT
public:
    using Callback = std::function<void(const QList<QEventPoint> &touches, QEvent *event)>;

    explicit TouchObserverRecognizer(QObject *parent = nullptr);

    void setTouchesBeganCallback(Callback callback) { m_began = std::move(callback); }
    void setTouchesEndCallback(Callback callback) { m_ended = std::move(callback); }

    // Watches widget from now on (one widget at a time).
    void attachTo(QWidget *widget);
    QWidget *view() const { return m_view; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Callback m_began;
    Callback m_ended;
    QPointer<QWidget> m_view;
};
