#pragma once

#include "ServiceSimulator.h"
#include "TestClient.h"

#include <QJsonObject>

#include <memory>

// The in-process simulator with an account of the demo data logged in, and a plain poster of its operations,
// so that the readers can be run on exactly what the simulator sends.
class DemoSession
{
public:
    // Listens on a free port and logs in loginName; false when either fails. Starting again begins afresh.
    bool start(const QString &loginName = QStringLiteral("demo"))
    {
        m_client.reset();
        m_simulator = std::make_unique<ServiceSimulator>();
        if (!m_simulator->listen())
            return false;
        m_client = std::make_unique<TestClient>(*m_simulator);
        m_cookie = logIn(loginName);
        return !m_cookie.isEmpty();
    }

    // The session cookie of another account of the demo data, whose password is its name and "123".
    QByteArray logIn(const QString &loginName) { return m_client->login(loginName, loginName + QStringLiteral("123")); }

    ServiceSimulator &simulator() { return *m_simulator; }
    TestClient &client() { return *m_client; }
    const QByteArray &cookie() const { return m_cookie; }
    void forgetSession() { m_cookie.clear(); }

    // The whole answer, under the started session unless another cookie is given.
    TestAnswer answer(const QString &operation, const QJsonObject &body, const QByteArray &cookie = {})
    {
        return m_client->post(operation, body, cookie.isEmpty() ? m_cookie : cookie);
    }
    QByteArray post(const QString &operation, const QJsonObject &body) { return answer(operation, body).body; }
    // The answer's "d" when its status is 200, else the status as a number.
    QJsonValue d(const QString &operation, const QJsonObject &body, const QByteArray &cookie = {})
    {
        const TestAnswer reply = answer(operation, body, cookie);
        return reply.status == 200 ? reply.object().value(QLatin1String("d")) : QJsonValue(reply.status);
    }
    // The detail record the simulator answers for a device.
    QJsonObject detail(const QString &serial, const QByteArray &cookie = {})
    {
        return d(QStringLiteral("GetDeviceDetial"), {{QStringLiteral("SerialNumber"), serial}}, cookie).toObject();
    }
    QString text(const QString &operation, const QJsonObject &body) { return QString::fromUtf8(post(operation, body)); }

private:
    std::unique_ptr<ServiceSimulator> m_simulator;
    std::unique_ptr<TestClient> m_client;
    QByteArray m_cookie;
};
