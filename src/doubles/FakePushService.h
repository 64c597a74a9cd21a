#pragma once

#include "PushService.h"

// A push service driven by tests: it counts registrations and hands out what it is told to.
class FakePushService : public PushService
{
    Q_OBJECT
public:
    using PushService::PushService;

    void registerForRemoteNotifications() override { ++m_registrations; }
    int registrationCount() const { return m_registrations; }

    void deliverToken(const QByteArray &token) { Q_EMIT didRegisterForRemoteNotifications(token); }
    void failRegistration(const QString &error) { Q_EMIT didFailToRegisterForRemoteNotifications(error); }
    void deliverNotification(const QVariantMap &payload) { Q_EMIT didReceiveRemoteNotification(payload); }

private:
    int m_registrations = 0;
};
