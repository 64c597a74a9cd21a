/*
 * Drives the application delegate through whole launches and checks what each one leaves behind:
 * analytics signals, stored settings, message database tables, push registration, the login screen
 * and the network checks run at launch and on each activation. Every test first builds its own
 * ShellSession, then a LaunchedApp, so any setting saved in between is what that launch reads.
 * Push tests feed tokens and notifications through app.push. They observe the resulting fetch
 * through the sim's recorded requests, the queryMessageFinished signal and PostCounter counts of
 * posted notices. Most tests end by asserting ShellSession::idle() or an empty request list, so a
 * launch that sends an unexpected service call fails.
 */
#include "AppDelegate.h"
#include "Analytics.h"
#include "AppPaths.h"
#include "CheckBox.h"
#include "CheckNetwork.h"
#include "DBManager.h"
#include "FakeReachability.h"
#include "FakeSecretStore.h"
#include "LaunchedApp.h"
#include "LoginVC.h"
#include "Logout.h"
#include "MediaVoicePlayer.h"
#include "MessageOperations.h"
#include "NotificationCenter.h"
#include "RootWindow.h"
#include "ScreenProbes.h"
#include "ShellSession.h"
#include "SimFault.h"
#include "TestRegistry.h"
#include "Texts.h"

#include <QDir>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

// Each private slot is one test function; a slot ending in _data supplies the rows for the test
// function of the same name, fetched there with QFETCH.
class AppDelegateTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row pairs the stored notification switch with the value expected after launch. An empty
    // storedSwitch saves nothing, so the first-launch row expects the launch to write "1" itself.
    // A stored "0" must survive the launch unchanged.
    void launch_data()
    {
        QTest::addColumn<QString>("storedSwitch");
        QTest::addColumn<QString>("switchAfter");
        QTest::newRow("first launch") << "" << "1";
        QTest::newRow("push switched off before") << "0" << "0";
    }

    void launch()
    {
        QFETCH(QString, storedSwitch);
        QFETCH(QString, switchAfter);
        ShellSession session;
        // Only a non-empty row value is saved, so in the first-launch row the key is absent when
        // the app starts.
        if (!storedSwitch.isEmpty())
            Helper::saveSettingValue(storedSwitch, SettingsKeys::kNotificationSwitch);
        // Both spies are attached before LaunchedApp is built because the launch emits these
        // signals during construction. Attached afterwards, they would count zero.
        QSignalSpy started(&Analytics::shared(), &Analytics::started);
        QSignalSpy updateChecks(&Analytics::shared(), &Analytics::updateChecked);
        // Resetting the stored network kind to 0 means only the launch's own checks can turn it
        // into WiFi, which is asserted further down.
        Singleton::shared().setCurrentNetworkContional(0);

        LaunchedApp app;
        QVERIFY(app.delegate.window());
        // This spy is attached after construction returns, so the single activation it counts
        // arrives asynchronously after the launch, hence the QTRY wait below.
        QSignalSpy active(app.window(), &RootWindow::becameActive);

        QCOMPARE(started.size(), 1);
        QCOMPARE(updateChecks.size(), 2);
        QCOMPARE(ShellSession::setting(SettingsKeys::kNotificationSwitch), switchAfter);
        QVERIFY(QDir(Singleton::shared().messagePath()).exists());
        // Each of the three message tables must exist after launch. The table name is passed as
        // the failure text, so a missing table is named in the report.
        for (const char *table : {"UserMessageQuery", "MobileDeviceDB", "UserMessageList"})
            QVERIFY2(DBManager::isTableExist(QString::fromLatin1(table)), table);
        QCOMPARE(app.push.registrationCount(), 1);
        // Registration must ask for badge, sound and alert together, combined as one flag value.
        QCOMPARE(app.push.notificationTypes(), PushService::Badge | PushService::Sound | PushService::Alert);

        LoginVC *login = app.login();
        QVERIFY(login);
        QCOMPARE(app.window()->size(), QSize(320, 568));
        QCOMPARE(login->appearState(), Screen::AppearState::Appeared);
        QVERIFY(login->checkRememberPWD()->isChecked());
        QVERIFY(login->checkAutoLogin()->isChecked());

        // The launch counts as an activation: with the one of launch, two network checks run.
        QTRY_COMPARE(active.size(), 1);
        QTRY_COMPARE(app.probe.refreshCount(), 2);
        // The session knows the kind the checks saw.
        QTRY_COMPARE(Singleton::shared().CurrentNetworkContional(), int(Reachability::WiFi));
        // The phone's language list is in place before any screen reads it.
        QCOMPARE(ShellSession::setting(SettingsKeys::kAppleLanguages),
                 Texts::language() == QLatin1String("zh_CN") ? QStringLiteral("zh-Hans") : QStringLiteral("en"));
        // With WiFi seen and no login name saved, the launch shows no notice, leaves nothing
        // pending and sends no request to the sim.
        QVERIFY(ScreenProbes::notices(app.window()).isEmpty());
        QVERIFY(ShellSession::idle());
        QVERIFY(session.sim().requests().isEmpty());
    }

    // The login screen shows once the secrets are in memory (a keychain answers late) and fills its form from them.
    void loginWindowWaitsForTheSecrets()
    {
        ShellSession session;
        // The raw pointer is kept so the test can drive the store. Ownership passes to the
        // SettingsStore through the unique_ptr built below.
        auto *secrets = new FakeSecretStore;
        secrets->setValue(SettingsKeys::kPassword2, QStringLiteral("remembered"));
        // With answers held, every secret read stays pending until answerAll() releases them.
        secrets->setHoldAnswers(true);
        SettingsStore::setInstance(
            std::make_unique<SettingsStore>(AppPaths::configDir(), std::unique_ptr<SecretStore>(secrets)));
        // Resets the settings store on every exit from the test, including the early return of a
        // failed check. Without it, later tests would keep this secret store.
        const auto restore = qScopeGuard([] { SettingsStore::reset(); });

        LaunchedApp app;
        QSignalSpy shown(&app.delegate, &AppDelegate::loginWindowShown);
        // No window exists yet: the delegate is still waiting on the three held secret reads.
        QVERIFY(!app.window());
        QCOMPARE(secrets->heldCalls(), 3);
        // Releasing the answers finishes the launch at once. The shown signal and the login screen
        // are checked right after, without any wait.
        secrets->answerAll();
        QCOMPARE(shown.size(), 1);
        QVERIFY(app.login());
        QCOMPARE(app.login()->appearState(), Screen::AppearState::Appeared);
        QCOMPARE(app.login()->txtPassword()->text(), QStringLiteral("remembered"));
        // Three reads in all, the same as the held calls, so nothing was read again after the
        // answers came.
        QCOMPARE(secrets->readCount(), 3);
    }

    void noNetworkShowsTheNoticeAtEachCheck()
    {
        ShellSession session;
        // The warning is expected twice, once for each of the two network checks. An unexpected
        // extra warning would be reported.
        QTest::ignoreMessage(QtWarningMsg, "netWork is NOT OK");
        QTest::ignoreMessage(QtWarningMsg, "netWork is NOT OK");
        // Launching with Reachability::None makes both checks fail, and each one posts the
        // bad-network notice.
        LaunchedApp app(Reachability::None);
        const QString badNetwork = Texts::text(QStringLiteral("bad_netword"));
        // The key is spelled as Texts stores it. The notice text must appear once per failed
        // check.
        QTRY_COMPARE(ScreenProbes::notices(app.window()), (QStringList{badNetwork, badNetwork}));
        QCOMPARE(app.probe.refreshCount(), 2);
    }

    // The session neither draws nor plays: the launch hands it the alert box and the audio output.
    void launchHandsTheSessionItsAlertAndPlayer()
    {
        ShellSession session;
        LaunchedApp app;
        // Passing lost reachability straight to CheckNetwork makes it raise an alert through the
        // alert box the launch supplied. Exactly one alert is expected, with the error title, the
        // bad-network message and a single OK button.
        FakeReachability lost(Reachability::None);
        CheckNetwork::reachabilityChanged(&lost);
        const QList<AlertBox *> alerts = ScreenProbes::openAlerts();
        QCOMPARE(alerts.size(), 1);
        QCOMPARE(alerts.first()->title(), Texts::text(QStringLiteral("error_tip")));
        QCOMPARE(alerts.first()->message(), Texts::text(QStringLiteral("bad_netword")));
        QCOMPARE(alerts.first()->buttonTexts(), QStringList{Texts::text(QStringLiteral("ok"))});
        // Closes the alert so none stays open afterwards.
        ScreenProbes::closeAlerts();

        // With the player factory set to null, createPlayer must behave like
        // MediaVoicePlayer::create on the same input. It must give a MediaVoicePlayer exactly when
        // create succeeds, and report the same error text either way.
        Singleton::shared().setPlayerFactory(nullptr);
        QString madeError;
        std::unique_ptr<VoicePlayer> made = MediaVoicePlayer::create("RIFF", &madeError);
        QString error;
        VoicePlayer *player = Singleton::shared().createPlayer("RIFF", &error);
        QCOMPARE(bool(qobject_cast<MediaVoicePlayer *>(player)), bool(made));
        QCOMPARE(error, madeError);
        // Clears the player the session holds after the comparison.
        Singleton::shared().setPlayer(nullptr);
    }

    // Relogin on activation runs only while a user is logged in: never at the launch, never after a logout.
    void activationReloginsOnlyWhileLoggedIn()
    {
        ShellSession session;
        // Saved credentials make a relogin possible. The absence of any Login request after launch
        // therefore shows that the launch itself does not log in.
        Helper::saveSettingValue(QStringLiteral("demo"), SettingsKeys::kLoginName2);
        Helper::saveSettingValue(QStringLiteral("demo123"), SettingsKeys::kPassword);
        // Counts posts of notice_recover_from. Each relogin is expected to post it once.
        PostCounter recovered(QStringLiteral("notice_recover_from"));
        LaunchedApp app;
        QTRY_COMPARE(app.probe.refreshCount(), 2);
        QVERIFY(ShellSession::idle());
        QVERIFY(session.sim().requestsFor(QStringLiteral("Login")).isEmpty());
        QVERIFY(!app.login()->isLoginPending());

        // Back from hidden while logged in: one relogin, and one more check.
        Screen *main = app.enterMainInterface();
        app.reactivate();
        QTRY_COMPARE(recovered.count, 1);
        QCOMPARE(session.sim().requestsFor(QStringLiteral("Login")).size(), 1);
        // The relogin stores the new session cookie in settings.
        QVERIFY(ShellSession::setting(SettingsKeys::kCookie).startsWith(QLatin1String("ASP.NET_SessionId=")));
        QTRY_COMPARE(app.probe.refreshCount(), 3);

        // Logged out: the check runs, the relogin does not.
        main->dismissViewControllerAnimated(false);
        // Waiting until login has no presented screen makes sure the dismissal is finished before
        // the next activation.
        QTRY_VERIFY(!app.login()->presentedViewController());
        app.reactivate();
        QTRY_COMPARE(app.probe.refreshCount(), 4);
        QVERIFY(ShellSession::idle());
        QCOMPARE(session.sim().requestsFor(QStringLiteral("Login")).size(), 1);
        QCOMPARE(recovered.count, 1);
    }

    // A session that ended without a logout leaves "kPassword"; the next launch keeps it only when remembered.
    void launchKeepsTheSessionPasswordOnlyWhenRemembered_data()
    {
        // passwordAfter uses "<absent>" as a marker for a missing key. The test substitutes it
        // with value_or; it is never stored.
        QTest::addColumn<QString>("remember");
        QTest::addColumn<QString>("passwordAfter");
        QTest::newRow("remember-me on") << "1" << "demo123";
        QTest::newRow("remember-me off") << "0" << "<absent>";
    }

    void launchKeepsTheSessionPasswordOnlyWhenRemembered()
    {
        QFETCH(QString, remember);
        QFETCH(QString, passwordAfter);
        ShellSession session;
        Helper::saveSettingValue(remember, SettingsKeys::kRememberPWD);
        // Auto-login is off so the launch cannot log in with the saved password. The test then
        // expects no request at all.
        Helper::saveSettingValue(QStringLiteral("0"), SettingsKeys::kAutoLogin);
        Helper::saveSettingValue(QStringLiteral("demo"), SettingsKeys::kLoginName2);
        Helper::saveSettingValue(QStringLiteral("demo123"), SettingsKeys::kPassword);
        LaunchedApp app;
        QTRY_COMPARE(app.probe.refreshCount(), 2);
        // value_or turns a missing key into the marker. The remember-me-off row therefore passes
        // only if the launch removed kPassword.
        QCOMPARE(Helper::readSettingsByKey(SettingsKeys::kPassword).value_or(QStringLiteral("<absent>")), passwordAfter);
        QVERIFY(ShellSession::idle());
        QVERIFY(session.sim().requests().isEmpty());
    }

    void pushToken()
    {
        ShellSession session;
        LaunchedApp app;
        const QByteArray token = QByteArray::fromHex("00112233445566778899aabbccddeeff0123456789abcdeffedcba9876543210");
        // The description prints the bytes as lowercase hex in groups of four bytes, separated by
        // spaces, inside angle brackets. The 32-byte token gives eight groups; the 5-byte one
        // gives a full group plus a lone 0e.
        QCOMPARE(AppDelegate::tokenDescription(token),
                 QStringLiteral("<00112233 44556677 8899aabb ccddeeff 01234567 89abcdef fedcba98 76543210>"));
        QCOMPARE(AppDelegate::tokenDescription(QByteArray::fromHex("0a0b0c0d0e")), QStringLiteral("<0a0b0c0d 0e>"));

        app.push.deliverToken(token);
        // The stored form is plain hex with no spaces or brackets, unlike the description.
        QCOMPARE(ShellSession::setting(SettingsKeys::kDeviceToken), QString::fromLatin1(token.toHex()));

        // A refused registration keeps the token there is.
        QTest::ignoreMessage(QtWarningMsg, "Failed to get token, error:no endpoint");
        // A failed registration logs the error text and leaves the stored token as it was.
        app.push.failRegistration(QStringLiteral("no endpoint"));
        QCOMPARE(ShellSession::setting(SettingsKeys::kDeviceToken), QString::fromLatin1(token.toHex()));
    }

    void remoteNotificationStoresAndAnnouncesEachMessage_data()
    {
        // With firstAlreadyStored, the first queued id is already in the database before the push,
        // so the store refuses it. All three messages must still be counted and announced.
        QTest::addColumn<bool>("firstAlreadyStored");
        QTest::newRow("three new messages") << false;
        QTest::newRow("the store refuses the first") << true;
    }

    void remoteNotificationStoresAndAnnouncesEachMessage()
    {
        QFETCH(bool, firstAlreadyStored);
        ShellSession session;
        // Starts a sim session for admin and sends its cookie on every client call, so the fetch
        // can later be checked to carry it.
        const QString cookie = QStringLiteral("ASP.NET_SessionId=") + QString::fromLatin1(session.sim().startSession(QStringLiteral("admin")));
        ServiceClient::sharedClient().setHeader("Cookie", cookie);
        Helper::saveSettingValue(QStringLiteral("admin"), SettingsKeys::kLoginName2);
        LaunchedApp app;
        app.enterMainInterface();

        QStringList ids;
        // Queues three messages from dealer for admin. ids keeps their ids in queue order, so
        // ids.last() is the last one queued.
        for (int n = 1; n <= 3; ++n)
            ids << MessageOperations::queueMessage(session.sim(), QStringLiteral("admin"), QStringLiteral("dealer"), 3,
                                                   QStringLiteral("message %1").arg(n));
        if (firstAlreadyStored) {
            UserMessageQuery stored;
            stored.id_ = ids.first();
            stored.userName = QStringLiteral("admin");
            stored.from = QStringLiteral("dealer");
            stored.to = QStringLiteral("admin");
            stored.context = QStringLiteral("kept");
            QVERIFY(DBManager::saveOrUpdataUserMessageQuery(stored));
            // The refusal is logged with the message id. The regular expression matches it
            // anywhere in the warning.
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("refused message ") + ids.first()));
        }
        PostCounter announced(QStringLiteral("ReceiveRemoteNotification"));
        QSignalSpy finished(&app.delegate, &AppDelegate::queryMessageFinished);

        app.push.deliverNotification({{QStringLiteral("aps"), QVariantMap{{QStringLiteral("alert"), QStringLiteral("new")}}}});
        QVERIFY(finished.wait(10000));
        // The signal's first argument is the number of messages handled, 3 here. A failed or
        // abandoned fetch reports -1 instead.
        QCOMPARE(finished.first().first().toInt(), 3);
        QCOMPARE(announced.count, 3);
        QVERIFY(ShellSession::idle());

        // The fetch must carry the cookie set on the shared client.
        const RecordedRequest fetch = session.sim().requestsFor(QStringLiteral("PopManyQueryMessage")).constFirst();
        QCOMPARE(QString::fromUtf8(fetch.header("Cookie")), cookie);
        const QList<UserMessageQuery> stored =
            DBManager::selectUserMessageQueryByUserName(QStringLiteral("admin"), QStringLiteral("dealer"));
        QCOMPARE(stored.size(), 3);
        QStringList storedIds;
        for (const UserMessageQuery &message : stored) {
            storedIds << message.id_.toString();
            QCOMPARE(message.userName.toString(), QStringLiteral("admin"));
        }
        storedIds.sort();
        QStringList expected = ids;
        expected.sort();
        // Both lists are sorted before comparing, because the order of the database selection is
        // not what is under test.
        QCOMPARE(storedIds, expected);
        const QList<UserMessageList> conversations = DBManager::selectUserMessageListByUserName(QStringLiteral("admin"));
        QCOMPARE(conversations.size(), 1);
        QCOMPARE(conversations.first().from.toString(), QStringLiteral("dealer"));
        // Admin has one conversation row for the sender, and its id is that of the last message
        // queued.
        QCOMPARE(conversations.first().id_.toString(), ids.last());

        // Deletes the rows this test created so they are not left for later tests.
        for (const QString &id : ids)
            DBManager::deleteUserMessageQueryByid(id);
        DBManager::deleteUserMessageListByFrom(QStringLiteral("dealer"));
    }

    void failedFetchIsOnlyLogged()
    {
        ShellSession session;
        // The message fetch is scripted to answer with HTTP status 500.
        session.sim().scriptFault(QStringLiteral("PopManyQueryMessage"), SimFault::status(500));
        LaunchedApp app;
        app.enterMainInterface();
        PostCounter announced(QStringLiteral("ReceiveRemoteNotification"));
        QSignalSpy finished(&app.delegate, &AppDelegate::queryMessageFinished);
        // The failure is only logged, with a warning starting with QueryMessage. Nothing is
        // announced and no notice reaches the window.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^QueryMessage")));
        app.push.deliverNotification({});
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.first().first().toInt(), -1);
        QCOMPARE(announced.count, 0);
        QVERIFY(ShellSession::idle());
        QVERIFY(ScreenProbes::notices(app.window()).isEmpty());
    }

    // A push on the login screen fetches nothing under the account that logged out; once logged in it does.
    void pushFetchesOnlyWhileLoggedIn()
    {
        ShellSession session;
        LaunchedApp app;
        QTRY_COMPARE(app.probe.refreshCount(), 2);
        QSignalSpy finished(&app.delegate, &AppDelegate::queryMessageFinished);
        // On the login screen the push sends nothing: the session is idle right after it, and in
        // the end only one fetch is recorded.
        app.push.deliverNotification({});
        QVERIFY(ShellSession::idle());

        app.enterMainInterface();
        app.push.deliverNotification({});
        QVERIFY(finished.wait(10000));
        // finished fired once, for the push that came after login.
        QCOMPARE(finished.size(), 1);
        QCOMPARE(session.sim().requestsFor(QStringLiteral("PopManyQueryMessage")).size(), 1);
    }

    // A message fetch still on its way at logout stores and announces nothing, not even when another user
    // logged in before its answer came.
    void pushFetchOnItsWayAtLogoutChangesNothing_data()
    {
        QTest::addColumn<QString>("userAfterwards");   // empty: nobody logs in again
        QTest::newRow("logged out") << QString();
        QTest::newRow("another user logged in meanwhile") << QStringLiteral("dealer");
    }

    // The service hands each message out once: an answer after logout is kept for the user who fetched it,
    // unannounced, and never for whoever is stored now.
    void pushFetchOnItsWayAtLogoutChangesNothing()
    {
        QFETCH(QString, userAfterwards);
        ShellSession session;
        const QString from = QStringLiteral("app-delegate-test-sender");
        QString id;
        // Runs on every exit. It captures id by reference, so it deletes the id assigned later
        // even when a check fails before the end.
        const auto forgetMessages = qScopeGuard([&] {
            DBManager::deleteUserMessageQueryByid(id);   // kept for "admin", whoever is stored now
            DBManager::deleteUserMessageListByFrom(from);
        });
        ServiceClient::sharedClient().setHeader(
            "Cookie", QStringLiteral("ASP.NET_SessionId=") + QString::fromLatin1(session.sim().startSession(QStringLiteral("admin"))));
        Helper::saveSettingValue(QStringLiteral("admin"), SettingsKeys::kLoginName2);
        LaunchedApp app;
        Screen *main = app.enterMainInterface();
        id = MessageOperations::queueMessage(session.sim(), QStringLiteral("admin"), from, 3, QStringLiteral("on its way"));
        // Delays the fetch so the logout below happens while its request is still outstanding.
        session.sim().scriptFault(QStringLiteral("PopManyQueryMessage"), SimFault::delay(300), 1);
        PostCounter announced(QStringLiteral("ReceiveRemoteNotification"));
        QSignalSpy finished(&app.delegate, &AppDelegate::queryMessageFinished);

        app.push.deliverNotification({});
        // Waits until the fetch has reached the sim before logging out, so the logout really
        // overlaps a request in flight.
        QTRY_COMPARE(session.sim().requestsFor(QStringLiteral("PopManyQueryMessage")).size(), 1);
        Logout::run(main);
        QVERIFY(!app.login()->presentedViewController());
        if (!userAfterwards.isEmpty()) {
            // In the second row a different user logs in before the delayed answer arrives.
            Helper::saveSettingValue(userAfterwards, SettingsKeys::kLoginName2);
            app.enterMainInterface();
        }

        QVERIFY(finished.wait(10000));
        // The late answer reports -1 and announces nothing. The message is stored once under
        // admin, the user who fetched it, and never under the user stored now.
        QCOMPARE(finished.first().first().toInt(), -1);
        QCOMPARE(announced.count, 0);
        QCOMPARE(DBManager::selectUserMessageQueryByUserName(QStringLiteral("admin"), from).size(), 1);
        if (!userAfterwards.isEmpty())
            QVERIFY(DBManager::selectUserMessageQueryByUserName(userAfterwards, from).isEmpty());
        QTRY_VERIFY(ShellSession::idle());
    }
};

VG_TEST(AppDelegateTest)

#include "AppDelegateTest.moc"
