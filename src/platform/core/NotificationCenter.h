#pragma once

#include <QObject>
#include <QPointer>
#include <QVariantMap>

#include <functional>

struct Notification
{
    QString name;
    QPointer<QObject> sender;
    QVariantMap userInfo;
};

// Named notifications with a sender and user info, delivered on the main thread.
class NotificationCenter : public QObject
{
    Q_OBJECT
public:
    using Observer = std::function<void(const Notification &)>;

    static NotificationCenter &defaultCenter();

    // Delivered at once on the main thread; posted from another thread, it is queued to the main thread.
    void post(const QString &name, QObject *sender = nullptr, const QVariantMap &userInfo = {});

    // The observer runs for each notification of that name until context is destroyed
    // or the connection is removed.
    QMetaObject::Connection addObserver(const QString &name, QObject *context, Observer observer);
    void removeObserver(const QMetaObject::Connection &connection);

Q_SIGNALS:
    void posted(const Notification &notification);
};
