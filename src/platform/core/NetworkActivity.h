#pragma once

#include <QObject>

// The network activity indicator as a counter: each request switches it on and off again; it shows
// while at least one is on. An "off" without an "on" before it is ignored.
class NetworkActivity : public QObject
{
    Q_OBJECT
public:
    static NetworkActivity &shared();

    void begin();
    void end();
    bool isActive() const { return m_count > 0; }
    int count() const { return m_count; }

Q_SIGNALS:
    void activeChanged(bool active);

private:
    NetworkActivity() = default;

    int m_count = 0;
};
