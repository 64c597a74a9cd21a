#pragma once

#include "ServiceSimulator.h"
#include "TestClient.h"

#include <QJsonObject>

#include <memory>

// The in-process simulator with the demo account logged in, and a plain poster of its operations, so that
// the readers can be run on exactly what the simulator sends.
class DemoSession
{
public:
    // Listens on a free port and logs in; false when either fails.
    bool start()
    {
        m_simulator = std::make_unique<ServiceSimulator>();
        if (!m_simulator->listen())
            return false;
        m_client = std::make_unique<TestClient>(*m_simulator);
        m_cookie = m_client->login(QStringLiteral("demo"), QStringLiteral("demo123"));
        return !m_cookie.isEmpty();
    }

    ServiceSimulator &simulator() { return *m_simulator; }
    void forgetSession() { m_cookie.clear(); }

    QByteArray post(const QString &operation, const QJsonObject &body)
    {
        return m_client->post(operation, body, m_cookie).body;
    }
    QString text(const QString &operation, const QJsonObject &body) { return QString::fromUtf8(post(operation, body)); }

private:
    std::unique_ptr<ServiceSimulator> m_simulator;
    std::unique_ptr<TestClient> m_client;
    QByteArray m_cookie;
};
