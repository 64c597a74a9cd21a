/*
 * Delivers every notification through one posted signal, and each observer's lambda filters it by
 * name; the single center lives in the application's thread, so a post from another thread is
 * queued there.
 */
#include "NotificationCenter.h"

#include <QCoreApplication>
#include <QThread>

NotificationCenter &NotificationCenter::defaultCenter()
{
    // Made once on first use and moved to the application's thread when an application exists, so
    // thread() in post is the main thread.
    static NotificationCenter *center = [] {
        auto *created = new NotificationCenter;
        if (auto *app = QCoreApplication::instance())
            created->moveToThread(app->thread());
        return created;
    }();
    return *center;
}

void NotificationCenter::post(const QString &name, QObject *sender, const QVariantMap &userInfo)
{
    Notification notification{name, sender, userInfo};
    if (QThread::currentThread() != thread()) {
        // The notification is copied into the queued call, so the caller's arguments need not
        // outlive it.
        QMetaObject::invokeMethod(this, [this, notification] { Q_EMIT posted(notification); }, Qt::QueuedConnection);
        return;
    }
    Q_EMIT posted(notification);
}

QMetaObject::Connection NotificationCenter::addObserver(const QString &name, QObject *context, Observer observer)
{
    return connect(this, &NotificationCenter::posted, context,
                   [name, observer = std::move(observer)](const Notification &notification) {
                       if (notification.name == name)
                           observer(notification);
                   });
}

void NotificationCenter::removeObserver(const QMetaObject::Connection &connection)
{
    disconnect(connection);
}
