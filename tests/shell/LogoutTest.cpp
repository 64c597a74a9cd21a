#include "CheckBox.h"
#include "DeviceScreens.h"
#include "DeviceScreensSession.h"
#include "GlossyButton.h"
#include "LaunchedApp.h"
#include "LoginVC.h"
#include "MainMenuVC.h"
#include "MessageOperations.h"
#include "RootWindow.h"
#include "ShellSession.h"
#include "SimFault.h"
#include "TestRegistry.h"

#include <QJsonObject>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

#include <memory>

// Logout as the wire and the window see it, from a main interface that a login built.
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

    // After logout nothing logs the user in again or fetches under the account: not the next activation, not
    // a push, not a relaunch, and not an answer that was still on its way when the user logged out.
    void nothingLogsInAfterLogout_data()
    {
        QTest::addColumn<bool>("remember");      // the remember-me and auto-login boxes at the login
        QTest::addColumn<QString>("onItsWay");   // the request still unanswered at logout; empty: none
        QTest::newRow("remember-me on") << true << QString();
        QTest::newRow("remember-me off") << false << QString();
        QTest::newRow("remember-me on, relogin on its way") << true << QStringLiteral("Login");
        QTest::newRow("remember-me off, relogin on its way") << false << QStringLiteral("Login");
        QTest::newRow("remember-me on, message fetch on its way") << true << QStringLiteral("PopManyQueryMessage");
    }

    void nothingLogsInAfterLogout()
    {
        QFETCH(bool, remember);
        QFETCH(QString, onItsWay);
        ShellSession session;
        registerDeviceScreens();   // the real home screen, with its logout button
        const QString from = QStringLiteral("logout-test-sender");
        const auto forgetMessages = qScopeGuard([&] {
            DBManager::deleteUserMessageQueryByFrom(from);
            DBManager::deleteUserMessageListByFrom(from);
        });
        PostCounter recovered(QStringLiteral("notice_recover_from"));
        PostCounter announced(QStringLiteral("ReceiveRemoteNotification"));
        auto app = std::make_unique<LaunchedApp>();
        QTRY_COMPARE(app->probe.refreshCount(), 2);

        LoginVC *login = app->login();
        login->txtName()->setText(QStringLiteral("demo"));
        login->txtPassword()->setText(QStringLiteral("demo123"));
        login->checkRememberPWD()->setChecked(remember);
        login->checkAutoLogin()->setChecked(remember);
        login->btnLogin()->click();
        QTRY_VERIFY(login->presentedViewController());
        QPointer<Screen> mainInterface = login->presentedViewController();
        QPointer<MainMenuVC> home = mainInterface->findChild<MainMenuVC *>();
        QVERIFY(home);
        QCOMPARE(setting(SettingsKeys::kPassword), QStringLiteral("demo123"));
        QTRY_VERIFY(ShellSession::idle());

        // The answer of onItsWay is held back until after the logout.
        int answersOnTheirWay = 0;
        QObject replies;
        QObject::connect(ServiceClient::sharedClient().networkManager(), &QNetworkAccessManager::finished, &replies,
                         [&](QNetworkReply *reply) {
                             if (!onItsWay.isEmpty() && reply->url().path().endsWith(QLatin1Char('/') + onItsWay))
                                 ++answersOnTheirWay;
                         });
        if (!onItsWay.isEmpty()) {
            const qsizetype sent = session.sim().requestsFor(onItsWay).size();
            session.sim().scriptFault(onItsWay, SimFault::delay(500), 1);
            if (onItsWay == QLatin1String("Login")) {
                app->reactivate();
            } else {
                MessageOperations::queueMessage(session.sim(), QStringLiteral("demo"), from, 3,
                                                QStringLiteral("sent before the logout"));
                app->push.deliverNotification({});
            }
            QTRY_COMPARE(session.sim().requestsFor(onItsWay).size(), sent + 1);
        }
        const qsizetype sentBeforeLogout = session.sim().requests().size();

        home->logoutButton()->click();
        QTRY_VERIFY(!mainInterface);
        QCOMPARE(setting(SettingsKeys::kPassword), QStringLiteral("<absent>"));
        if (!onItsWay.isEmpty())
            QTRY_COMPARE_WITH_TIMEOUT(answersOnTheirWay, 1, 10000);
        QCOMPARE(setting(SettingsKeys::kCookie), QString());
        QCOMPARE(ServiceClient::sharedClient().header("Cookie"), std::optional<QString>(QString()));
        QTRY_VERIFY(ShellSession::idle());   // the blank push token is answered

        // Back to the window, then a push, on the login screen.
        const int checks = app->probe.refreshCount();
        app->reactivate();
        QTRY_COMPARE(app->probe.refreshCount(), checks + 1);
        app->push.deliverNotification({});
        QVERIFY(ShellSession::idle());
        QVERIFY(!app->login()->presentedViewController());

        // A relaunch shows the login screen without logging in, and so do its activation and a push.
        app.reset();
        app = std::make_unique<LaunchedApp>();
        QTRY_COMPARE(app->probe.refreshCount(), 2);
        QCOMPARE(app->login()->txtPassword()->text(), remember ? QStringLiteral("demo123") : QString());
        app->reactivate();
        QTRY_COMPARE(app->probe.refreshCount(), 3);
        app->push.deliverNotification({});
        QTRY_VERIFY(ShellSession::idle());
        QVERIFY(!app->login()->presentedViewController());
        QVERIFY(!app->login()->isLoginPending());

        for (const RecordedRequest &request : session.sim().requests().mid(sentBeforeLogout)) {
            QVERIFY2(request.operation != QLatin1String("Login"), "a login after logout");
            QVERIFY2(request.operation != QLatin1String("PopManyQueryMessage"), "a message fetch after logout");
        }
        QCOMPARE(setting(SettingsKeys::kPassword), QStringLiteral("<absent>"));
        QCOMPARE(setting(SettingsKeys::kCookie), QString());
        QCOMPARE(recovered.count, 0);
        QCOMPARE(announced.count, 0);
        // A fetch on its way at logout keeps its message for the user, unannounced: the service hands it out once.
        QCOMPARE(DBManager::selectUserMessageQueryByUserName(QStringLiteral("demo"), from).size(),
                 onItsWay == QLatin1String("PopManyQueryMessage") ? 1 : 0);
    }
};

VG_TEST(LogoutTest)
#include "LogoutTest.moc"
