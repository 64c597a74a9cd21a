#pragma once

#include "DemoSession.h"

#include <QObject>
#include <QTest>

#include <memory>

// A test class each of whose functions runs against a fresh simulator with the demo account logged in, and
// the dealer's too where the class asks for it. A class with an init() of its own calls this one first.
class SimulatorTest : public QObject
{
    Q_OBJECT
protected:
    enum class Logins { Demo, DemoAndDealer };

    explicit SimulatorTest(Logins logins = Logins::Demo)
        : m_logins(logins)
    {
    }

    ServiceSimulator &simulator() { return m_session->simulator(); }
    TestClient &client() { return m_session->client(); }
    // The whole answer, under the demo session unless another cookie is given.
    TestAnswer post(const QString &operation, const QJsonObject &body, const QByteArray &cookie = {})
    {
        return m_session->answer(operation, body, cookie);
    }
    // The answer's "d" when its status is 200, else the status as a number.
    QJsonValue d(const QString &operation, const QJsonObject &body, const QByteArray &cookie = {})
    {
        return m_session->d(operation, body, cookie);
    }
    QJsonObject detail(const QString &serial, const QByteArray &cookie = {}) { return m_session->detail(serial, cookie); }
    // The session a data row names: "dealer" or "demo".
    QByteArray cookieOf(const QString &account) const { return account == QLatin1String("dealer") ? m_dealer : m_demo; }

    QByteArray m_demo;
    QByteArray m_dealer;   // empty unless the class asked for the dealer

protected Q_SLOTS:
    void init()
    {
        m_session = std::make_unique<DemoSession>();
        QVERIFY(m_session->start());
        m_demo = m_session->cookie();
        m_dealer.clear();
        if (m_logins == Logins::DemoAndDealer) {
            m_dealer = m_session->logIn(QStringLiteral("dealer"));
            QVERIFY(!m_dealer.isEmpty());
        }
    }
    void cleanup() { m_session.reset(); }

private:
    Logins m_logins;
    std::unique_ptr<DemoSession> m_session;
};
