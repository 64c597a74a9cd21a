#include "DeviceScreens.h"
#include "DeviceScreensSession.h"
#include "LoginVC.h"
#include "MainMenuVC.h"
#include "RootWindow.h"
#include "TestRegistry.h"

#include <QJsonObject>
#include <QPointer>
#include <QPushButton>
#include <QTest>

// Logout as the wire and the window see it, from a main interface that an automatic login built.
class LogoutTest : public QObject
{
    Q_OBJECT

    static QString setting(const QString &key)
    {
        return Helper::readSettingsByKey(key).value_or(QStringLiteral("<absent>"));
    }

private Q_SLOTS:
    void initTestCase()
    {
        registerDeviceScreens();
    }

    void logoutEndsTheSessionInOrder()
    {
        DeviceScreensSession session;
        session.sim().addOperation(QStringLiteral("SaveAppleToken"),
                                   [](const ServiceSimulator::Call &) { return QJsonValue(true); });
        Helper::saveSettingValue(QStringLiteral("demo"), SettingsKeys::kLoginName);
        Helper::saveSettingValue(QStringLiteral("demo123"), SettingsKeys::kPassword2);
        Helper::saveSettingValue(QStringLiteral("1"), SettingsKeys::kRememberPWD);
        Helper::saveSettingValue(QStringLiteral("1"), SettingsKeys::kAutoLogin);

        RootWindow window;
        auto *login = new LoginVC;
        window.setRootViewController(login);
        window.makeKeyAndVisible();
        QTRY_COMPARE(window.layers().size(), 2);
        QPointer<Screen> mainInterface = window.topLayer();
        QPointer<MainMenuVC> home = mainInterface->findChild<MainMenuVC *>();
        QVERIFY(home);
        QTRY_VERIFY(DBManager::readSingleMobileDevice());   // the home screen made the first device current
        QTRY_VERIFY(DeviceScreensSession::idle());
        const QString cookie = setting(SettingsKeys::kCookie);
        QVERIFY(cookie.startsWith(QLatin1String("ASP.NET_SessionId=")));
        session.sim().clearRequests();
        ServiceClient::sharedClient().setHeader("Set-Cookie", cookie);   // as the account list leaves it

        home->logoutButton()->click();

        // Before anything else, the blank token goes out with the session's cookie.
        QTRY_VERIFY(!session.sim().requests().isEmpty());
        const RecordedRequest token = session.sim().requests().constFirst();
        QCOMPARE(token.operation, QStringLiteral("SaveAppleToken"));
        QCOMPARE(QString::fromUtf8(token.header("Cookie")), cookie);
        QCOMPARE(token.json.toObject(), (QJsonObject{{QStringLiteral("Token"), QStringLiteral(" ")}}));

        QCOMPARE(setting(SettingsKeys::kCookie), QString());
        QCOMPARE(setting(SettingsKeys::kAutoLogin), QStringLiteral("0"));
        QCOMPARE(ServiceClient::sharedClient().header("Cookie"), std::optional<QString>(QString()));
        QCOMPARE(ServiceClient::sharedClient().header("Set-Cookie"), std::nullopt);
        QCOMPARE(Singleton::shared().lastSerialnumber(), QString());
        QVERIFY(!DBManager::readSingleMobileDevice());
        // The remembered credentials stay for the form; the session's password goes, so no relogin can follow.
        QCOMPARE(setting(SettingsKeys::kLoginName), QStringLiteral("demo"));
        QCOMPARE(setting(SettingsKeys::kPassword2), QStringLiteral("demo123"));
        QCOMPARE(setting(SettingsKeys::kRememberPWD), QStringLiteral("1"));
        QCOMPARE(setting(SettingsKeys::kLoginName2), QStringLiteral("demo"));
        QCOMPARE(setting(SettingsKeys::kPassword), QStringLiteral("<absent>"));

        // The main interface is gone and the login screen is back, without logging in again.
        QTRY_VERIFY(!mainInterface);
        QVERIFY(!home);
        QCOMPARE(window.layers(), QList<Screen *>{login});
        QCOMPARE(login->appearState(), Screen::AppearState::Appeared);
        QVERIFY(!login->isLoginPending());
        QTRY_VERIFY(DeviceScreensSession::idle());
        QVERIFY(session.sim().requestsFor(QStringLiteral("Login")).isEmpty());
        Singleton::shared().relogin();
        QVERIFY(DeviceScreensSession::idle());
        QVERIFY(session.sim().requestsFor(QStringLiteral("Login")).isEmpty());

        // The next request carries the empty "Cookie".
        login->clickLogin();
        QTRY_COMPARE(session.sim().requestsFor(QStringLiteral("Login")).size(), 1);
        const RecordedRequest next = session.sim().requestsFor(QStringLiteral("Login")).constFirst();
        QVERIFY(next.hasHeader("Cookie"));
        QCOMPARE(next.header("Cookie"), QByteArray());
        QTRY_VERIFY(DeviceScreensSession::idle());
    }
};

VG_TEST(LogoutTest)
#include "LogoutTest.moc"
