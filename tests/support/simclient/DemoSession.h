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
    TestClient &client() { return *m_client; }
    const QByteArray &cookie() const { return m_cookie; }
    void forgetSession() { m_cookie.clear(); }

    QByteArray post(const QString &operation, const QJsonObject &body)
    {
        return m_client->post(operation, body, m_cookie).body;
    }
    // The answer's "d" when its status is 200, else the status as a number; under the demo session unless
    // another cookie is given.
    QJsonValue d(const QString &operation, const QJsonObject &body, const QByteArray &cookie = {})
    {
        const TestAnswer answer = m_client->post(operation, body, cookie.isEmpty() ? m_cookie : cookie);
        return answer.status == 200 ? answer.object().value(QLatin1String("d")) : QJsonValue(answer.status);
    }
    // The detail record the simulator answers for a device.
    QJsonObject detail(const QString &serial)
    {
        return d(QStringLiteral("GetDeviceDetial"), {{QStringLiteral("SerialNumber"), serial}}).toObject();
    }
    QString text(const QString &operation, const QJsonObject &body) { return QString::fromUtf8(post(operation, body)); }

private:
    std::unique_ptr<ServiceSimulator> m_simulator;
    std::unique_ptr<TestClient> m_client;
    QByteArray m_cookie;
};
