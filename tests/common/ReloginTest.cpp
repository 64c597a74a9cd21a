/*
 * Tests Relogin against a service simulator that is created again for each test. On success, a
 * relogin posts the stored name, password and key as JSON, stores the new cookie both in the
 * settings and in the shared client's Cookie header, and posts "notice_recover_from". Refusals,
 * faults, blank credentials, and answers that arrive after a logout, a login screen or a newer
 * relogin must leave the cookie, the header and the notification count unchanged. init puts the
 * old cookie and the credentials in place before each test. m_recovered counts the notifications
 * seen by the observer registered once in initTestCase.
 */
#include "HelperSettings.h"
#include "NotificationCenter.h"
#include "Relogin.h"
#include "SessionEpoch.h"
#include "SettingsKeys.h"
#include "SettingsStore.h"
#include "SimulatorSession.h"
#include "Singleton.h"
#include "TestRegistry.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Every test starts with this cookie in both places, so comparing against it shows whether a
// relogin replaced it.
const QString kOldCookie = QStringLiteral("ASP.NET_SessionId=old-session");

} // namespace

class ReloginTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<SimulatorSession> m_session;
    // Points into m_session, so cleanup clears it before the session is destroyed.
    ServiceSimulator *m_sim = nullptr;
    // The number of "notice_recover_from" notifications since init set it back to 0.
    int m_recovered = 0;

    // The client is shared, so a header set here outlives the test; init writes the old cookie
    // back each time.
    ServiceClient &client() { return ServiceClient::sharedClient(); }

    // Starts a relogin and waits for its end; false when none went out.
    bool runRelogin(Relogin &relogin, bool *recovered = nullptr)
    {
        // The spy exists before start, so an early finished signal is not missed.
        QSignalSpy finished(&relogin, &Relogin::finished);
        // A false start sends no request and emits no finished signal, so there is nothing to wait
        // for.
        if (!relogin.start())
            return false;
        if (!finished.wait(10000))
            return false;
        if (recovered)
            *recovered = finished.first().first().toBool();
        return true;
    }

private Q_SLOTS:
    void initTestCase()
    {
        NotificationCenter::defaultCenter().addObserver(QStringLiteral("notice_recover_from"), this,
                                                        [this](const Notification &) { ++m_recovered; });
    }

    void init()
    {
        // The shared client uses form encoding here, which lets acceptedReloginTakesTheNewCookie
        // show that the login request uses JSON on its own.
        m_session = std::make_unique<SimulatorSession>(ServiceClient::Form);
        m_sim = &m_session->sim();
        client().setHeader("Cookie", kOldCookie);
        QVERIFY(Helper::saveSettingValue(QStringLiteral("demo"), SettingsKeys::kLoginName2));
        QVERIFY(Helper::saveSettingValue(QStringLiteral("demo123"), SettingsKeys::kPassword));
        QVERIFY(Helper::saveSettingValue(kOldCookie, SettingsKeys::kCookie));
        m_recovered = 0;
    }
    void cleanup()
    {
        m_sim = nullptr;
        m_session.reset();
    }

    void acceptedReloginTakesTheNewCookie()
    {
        Relogin relogin;
        bool recovered = false;
        QVERIFY(runRelogin(relogin, &recovered));
        QVERIFY(recovered);
        QCOMPARE(m_recovered, 1);

        const RecordedRequest request = m_sim->requestsFor(QStringLiteral("Login")).value(0);
        // The body carries LoginName, PassWord and the simulator's default access key as Key.
        QCOMPARE(request.json.toObject(),
                 QJsonObject({{QStringLiteral("LoginName"), QStringLiteral("demo")},
                              {QStringLiteral("PassWord"), QStringLiteral("demo123")},
                              {QStringLiteral("Key"), QString::fromLatin1(ServiceSimulator::kDefaultAccessKey)}}));
        QVERIFY(request.header("Content-Type").startsWith("application/json"));
        // The request chose JSON for itself; the shared client's setting is untouched.
        QCOMPARE(client().bodyEncoding(), int(ServiceClient::Form));

        const std::optional<QString> cookie = Helper::readSettingsByKey(SettingsKeys::kCookie);
        // The simulator issues a fresh session cookie: same prefix, but different from the old
        // one.
        QVERIFY(cookie && cookie->startsWith(QLatin1String("ASP.NET_SessionId=")) && *cookie != kOldCookie);
        QCOMPARE(client().header("Cookie"), cookie);
    }

    void trueWithoutSetCookieKeepsTheCookie()
    {
        // Login answers true with no new cookie. That still counts as recovery, and the old cookie
        // stays in both places.
        m_sim->addOperation(QStringLiteral("Login"), [](const ServiceSimulator::Call &) { return QJsonValue(true); }, true);
        Relogin relogin;
        bool recovered = false;
        QVERIFY(runRelogin(relogin, &recovered));
        QVERIFY(recovered);
        QCOMPARE(m_recovered, 1);
        QCOMPARE(Helper::readSettingsByKey(SettingsKeys::kCookie), kOldCookie);
        QCOMPARE(client().header("Cookie"), kOldCookie);
    }

    void nothingChangesWithoutASession_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("fault");   // -1 none, else the status the simulator answers with
        QTest::newRow("refused") << QStringLiteral("wrong") << -1;
        QTest::newRow("server error") << QStringLiteral("demo123") << 500;
        // A 200 answer whose body has no "d" must count as a failure, just like a 500.
        QTest::newRow("d missing") << QStringLiteral("demo123") << 200;
    }
    void nothingChangesWithoutASession()
    {
        QFETCH(QString, password);
        QFETCH(int, fault);
        QVERIFY(Helper::saveSettingValue(password, SettingsKeys::kPassword));
        if (fault >= 0)
            m_sim->scriptFault(QStringLiteral("Login"), SimFault::status(fault, R"({"e":true})"));
        Relogin relogin;
        // It starts as true so that the test can see runRelogin set it to false.
        bool recovered = true;
        QVERIFY(runRelogin(relogin, &recovered));
        QVERIFY(!recovered);
        QCOMPARE(m_recovered, 0);
        QCOMPARE(Helper::readSettingsByKey(SettingsKeys::kCookie), kOldCookie);
        QCOMPARE(client().header("Cookie"), kOldCookie);
        QCOMPARE(Helper::readSettingsByKey(SettingsKeys::kLoginName2), QStringLiteral("demo"));
    }

    void blankCredentialsSendNothing_data()
    {
        // An empty optional removes the setting, while an empty string stores a blank one; both
        // must stop the relogin.
        QTest::addColumn<std::optional<QString>>("name");
        QTest::addColumn<std::optional<QString>>("password");
        QTest::newRow("empty password") << std::optional<QString>(QStringLiteral("demo")) << std::optional<QString>(QString());
        QTest::newRow("no password") << std::optional<QString>(QStringLiteral("demo")) << std::optional<QString>();
        QTest::newRow("empty name") << std::optional<QString>(QString()) << std::optional<QString>(QStringLiteral("demo123"));
    }
    void blankCredentialsSendNothing()
    {
        QFETCH(std::optional<QString>, name);
        QFETCH(std::optional<QString>, password);
        for (const auto &[key, value] : {std::pair{SettingsKeys::kLoginName2, name}, std::pair{SettingsKeys::kPassword, password}}) {
            if (value)
                QVERIFY(Helper::saveSettingValue(*value, key));
            else
                QVERIFY(SettingsStore::instance().remove(key));
        }
        Relogin relogin;
        QVERIFY(!relogin.start());
        // Lets any queued work run, so a request sent by mistake would show up in the simulator's
        // record.
        QCoreApplication::processEvents();
        QVERIFY(m_sim->requests().isEmpty());
    }

    void lateAnswerChangesNothing_data()
    {
        QTest::addColumn<bool>("loggedOut");
        QTest::addColumn<bool>("loginScreenFinished");
        QTest::addColumn<QString>("userAfterwards");
        QTest::newRow("login screen logged in the same user") << false << true << QStringLiteral("demo");
        QTest::newRow("login screen logged in another user") << false << true << QStringLiteral("dealer");
        QTest::newRow("stored user changed") << false << false << QStringLiteral("dealer");
        QTest::newRow("logged out") << true << false << QStringLiteral("demo");
    }
    void lateAnswerChangesNothing()
    {
        QFETCH(bool, loggedOut);
        QFETCH(bool, loginScreenFinished);
        QFETCH(QString, userAfterwards);
        // Delays the Login answer so that the steps below happen while the relogin is still
        // waiting for it.
        m_sim->scriptFault(QStringLiteral("Login"), SimFault::delay(50), 1);
        Relogin relogin;
        QSignalSpy finished(&relogin, &Relogin::finished);
        QVERIFY(relogin.start());
        // What logout or the login screen does while the relogin is on its way: logout ends the session,
        // removes its password and leaves the empty cookie; the login screen brings a newer cookie.
        if (loggedOut) {
            SessionEpoch::end();
            QVERIFY(SettingsStore::instance().remove(SettingsKeys::kPassword));
        }
        // After a logout the cookie is empty; otherwise the login screen has stored a newer one.
        const QString cookieAfterwards = loggedOut ? QString() : QStringLiteral("ASP.NET_SessionId=from-login-screen");
        QVERIFY(Helper::saveSettingValue(userAfterwards, SettingsKeys::kLoginName2));
        QVERIFY(Helper::saveSettingValue(cookieAfterwards, SettingsKeys::kCookie));
        client().setHeader("Cookie", cookieAfterwards);
        if (loginScreenFinished)
            relogin.loginFinished();

        QVERIFY(finished.wait(10000));
        // In every row the late answer is dropped, so finished reports false.
        QCOMPARE(finished.first().first().toBool(), false);
        QCOMPARE(m_recovered, 0);
        // The cookie stays the one set afterwards, not the one the late answer carried.
        QCOMPARE(Helper::readSettingsByKey(SettingsKeys::kCookie), cookieAfterwards);
        QCOMPARE(client().header("Cookie"), cookieAfterwards);
    }

    void olderReloginAnsweredLastIsIgnored()
    {
        // Long enough that the second answer surely comes first, even on a busy machine.
        m_sim->scriptFault(QStringLiteral("Login"), SimFault::delay(1000), 1);
        Relogin relogin;
        QSignalSpy finished(&relogin, &Relogin::finished);
        QVERIFY(relogin.start());   // answered late
        QVERIFY(relogin.start());
        // Both relogins finish: the newer one first with true, then the older, delayed one with
        // false, and only one notification is posted.
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 2, 10000);
        QCOMPARE(finished.at(0).first().toBool(), true);
        QCOMPARE(finished.at(1).first().toBool(), false);
        QCOMPARE(m_recovered, 1);
    }

    void theSessionObjectRelogs()
    {
        // The shared session object starts the relogin itself; the test then waits for the
        // notification and a changed cookie.
        QVERIFY(Singleton::shared().relogin());
        QTRY_COMPARE_WITH_TIMEOUT(m_recovered, 1, 10000);
        QVERIFY(Helper::readSettingsByKey(SettingsKeys::kCookie) != kOldCookie);
    }
};

VG_TEST(ReloginTest)
#include "ReloginTest.moc"
