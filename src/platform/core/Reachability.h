#pragma once

#include <QMetaObject>
#include <QObject>
#include <QString>

// Whether the service can be reached and over which kind of connection. The answer is the last one
// known: a probe never makes its caller wait, it refreshes in the background and reports when done.
class Reachability : public QObject
{
    Q_OBJECT
public:
    // The values are stored and compared as plain numbers by the session object.
    enum Kind { None = 0, MobileData = 1, WiFi = 2 };
    Q_ENUM(Kind)

    // Posted with the probe as sender while its notifier runs.
    static inline const QString changedNotification = QStringLiteral("NetworkReachabilityChangedNotification");

    using QObject::QObject;

    virtual Kind kind() const = 0;
    // Asks again; refreshed() follows once (several calls while one runs share its answer).
    virtual void refresh() = 0;

    // While started, each change of kind is posted through NotificationCenter.
    void startNotifier();
    void stopNotifier();
    bool isNotifying() const { return bool(m_notifier); }

Q_SIGNALS:
    void refreshed(Reachability::Kind kind);
    void kindChanged(Reachability::Kind kind);

private:
    QMetaObject::Connection m_notifier;
};
