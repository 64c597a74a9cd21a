#pragma once

#include "Reachability.h"

#include <QTimer>

#include <chrono>

class QHostInfo;

// The probe of a running application. Where the system's network information backend loads, its
// verdict counts when it sees the internet; otherwise (no backend, or a verdict short of online) a
// background name lookup of the probe host decides. With no network at all only a host that resolves
// to loopback addresses counts, so a run against a local service keeps working offline.
class NetworkReachability : public Reachability
{
    Q_OBJECT
public:
    // Starts the first refresh at once.
    explicit NetworkReachability(const QString &host, QObject *parent = nullptr);
    ~NetworkReachability() override;

    // The configured probe host, else the host of the service root.
    static QString configuredHost();

    Kind kind() const override { return m_kind; }
    void refresh() override;

    QString host() const { return m_host; }
    // A lookup that has not answered by then counts as no network.
    void setLookupTimeout(std::chrono::milliseconds timeout) { m_timeout.setInterval(timeout); }

private:
    void lookUp(bool loopbackOnly);
    void lookedUp(const QHostInfo &info, bool loopbackOnly);
    void finish(Kind kind);

    QString m_host;
    Kind m_kind = None;
    bool m_refreshing = false;
    int m_lookupId = -1;
    quint64 m_generation = 0;
    QTimer m_timeout;
};
