#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QVariantMap>

// Remote notifications of this installation: registration hands out a token (bytes) that the service
// pushes to; a notification arrives as a payload. The application delegate listens to the signals.
class PushService : public QObject
{
    Q_OBJECT
public:
    // The kinds of user notification asked for at registration, combined as flags.
    enum NotificationType { Badge = 1, Sound = 2, Alert = 4 };

    using QObject::QObject;

    // Remembers the kinds the user is to be told of; they change nothing on this platform.
    void registerUserNotificationSettings(int types) { m_notificationTypes = types; }
    int notificationTypes() const { return m_notificationTypes; }

    // Asks for a token; didRegisterForRemoteNotifications or didFailToRegisterForRemoteNotifications follows.
    virtual void registerForRemoteNotifications() = 0;

Q_SIGNALS:
    void didRegisterForRemoteNotifications(const QByteArray &deviceToken);
    void didFailToRegisterForRemoteNotifications(const QString &error);
    void didReceiveRemoteNotification(const QVariantMap &payload);

private:
    int m_notificationTypes = 0;
};
