#include "AlertBox.h"
#include "CheckBox.h"
#include "GlossyButton.h"
#include "LoginVC.h"
#include "RootWindow.h"
#include "ScreenProbes.h"
#include "ShellSession.h"
#include "SimFault.h"
#include "TestRegistry.h"
#include "WaitingOverlay.h"

#include <QApplication>
#include <QJsonObject>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

namespace {

const QString kCookieOfRefusal = QStringLiteral("ASP.NET_SessionId=refused; path=/");

// A login screen whose on-screen keyboard the test switches on and off.
class KeyboardLoginVC : public LoginVC
{
public:
    bool keyboardShown = false;

    void setKeyboardShown(bool shown)
    {
        keyboardShown = shown;
        keyboardVisibilityChanged();
    }

protected:
    bool isOnScreenKeyboardVisible() const override { return keyboardShown; }
};

// The window of a launched app with a login screen as its root.
struct LoginWindow
{
    RootWindow window;
    LoginVC *login;

    explicit LoginWindow(LoginVC *screen = new LoginVC)
        : login(screen)
    {
        window.setRootViewController(login);
        window.makeKeyAndVisible();
        window.activateWindow();
    }

    void fill(const QString &name, const QString &password)
    {
        login->txtName()->setText(name);
        login->txtPassword()->setText(password);
    }

    bool mainInterfaceShown() const { return window.layers().size() == 2; }

    bool overlayShowing() const
    {
        const QList<WaitingOverlay *> overlays = login->findChildren<WaitingOverlay *>();
        return std::any_of(overlays.begin(), overlays.end(), [](WaitingOverlay *hud) { return hud->isShowing(); });
    }
};

AlertBox *openAlert()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *box = qobject_cast<AlertBox *>(widget); box && box->isVisible())
            return box;
    }
    return nullptr;
}

} // namespace

class LoginVCTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstAppearance()
    {
        ShellSession session;
        LoginWindow app;
        LoginVC *login = app.login;
        QCOMPARE(login->appearState(), Screen::AppearState::Appeared);
        QVERIFY(login->checkRememberPWD()->isChecked());
        QVERIFY(login->checkAutoLogin()->isChecked());
        QCOMPARE(login->txtName()->text(), QString());
        QCOMPARE(login->txtPassword()->text(), QString());
        QCOMPARE(login->txtName()->placeholderText(), Texts::text(QStringLiteral("please_input_account")));
        QCOMPARE(login->txtPassword()->placeholderText(), Texts::text(QStringLiteral("please_input_password")));
        QCOMPARE(login->btnLogin()->text(), Texts::text(QStringLiteral("login")));
        QCOMPARE(login->txtPassword()->echoMode(), QLineEdit::Password);
        QTRY_VERIFY(login->txtName()->hasFocus());
        // Once the screen has painted the fields get their clear buttons.
        QTRY_VERIFY(login->txtName()->isClearButtonEnabled() && login->txtPassword()->isClearButtonEnabled());
        QVERIFY(!login->isLoginPending());
        QVERIFY(session.sim().requestsFor(QStringLiteral("Login")).isEmpty());
    }

    void loginWritesTheSettings_data()
    {
        QTest::addColumn<bool>("remember");
        QTest::addColumn<bool>("autoLogin");
        QTest::addColumn<QString>("pushSwitch");
        QTest::addColumn<QString>("token");        // empty: none stored
        QTest::addColumn<QString>("tokenSent");    // empty: no upload

        const QString version = Helper::appVersion();
        const QString registration = QStringLiteral("ab12cd34_KVD_brenmark_%1_PRO").arg(version);
        QTest::newRow("both boxes, push on, token") << true << true << "1" << "ab12cd34" << registration;
        QTest::newRow("remember only, push on, token") << true << false << "1" << "ab12cd34" << registration;
        QTest::newRow("auto login without remember") << false << true << "1" << "ab12cd34" << registration;
        QTest::newRow("no box, push off, token") << false << false << "0" << "ab12cd34" << " ";
        QTest::newRow("push on, no token") << true << true << "1" << "" << "";
        QTest::newRow("push off, no token") << false << false << "0" << "" << "";
    }

    void loginWritesTheSettings()
    {
        QFETCH(bool, remember);
        QFETCH(bool, autoLogin);
        QFETCH(QString, pushSwitch);
        QFETCH(QString, token);
        QFETCH(QString, tokenSent);

        ShellSession session;
        Helper::saveSettingValue(pushSwitch, SettingsKeys::kNotificationSwitch);
        if (!token.isEmpty())
            Helper::saveSettingValue(token, SettingsKeys::kDeviceToken);
        LoginWindow app;
        app.login->checkAutoLogin()->setChecked(autoLogin);
        app.login->checkRememberPWD()->setChecked(remember);
        app.fill(QStringLiteral("demo"), QStringLiteral("demo123"));
        QSignalSpy finished(app.login, &LoginVC::loginFinished);

        QTest::mouseClick(app.login->btnLogin(), Qt::LeftButton);
        QVERIFY(app.overlayShowing());
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.first().first().toBool(), true);
        QVERIFY(app.mainInterfaceShown());
        QTRY_VERIFY(!app.overlayShowing());

        QCOMPARE(ShellSession::setting(SettingsKeys::kAutoLogin), autoLogin ? QStringLiteral("1") : QStringLiteral("0"));
        QCOMPARE(ShellSession::setting(SettingsKeys::kRememberPWD), remember ? QStringLiteral("1") : QStringLiteral("0"));
        QCOMPARE(ShellSession::setting(SettingsKeys::kLoginName), remember ? QStringLiteral("demo") : QString());
        QCOMPARE(ShellSession::setting(SettingsKeys::kPassword2), remember ? QStringLiteral("demo123") : QString());
        QCOMPARE(ShellSession::setting(SettingsKeys::kLoginName2), QStringLiteral("demo"));
        QCOMPARE(ShellSession::setting(SettingsKeys::kPassword), QStringLiteral("demo123"));
        QVERIFY(ShellSession::setting(SettingsKeys::kCookie).startsWith(QLatin1String("ASP.NET_SessionId=")));

        const RecordedRequest sent = session.sim().requestsFor(QStringLiteral("Login")).constFirst();
        QCOMPARE(sent.json.toObject(),
                 (QJsonObject{{QStringLiteral("LoginName"), QStringLiteral("demo")},
                              {QStringLiteral("PassWord"), QStringLiteral("demo123")},
                              {QStringLiteral("Key"), QString::fromLatin1(ServiceSimulator::kDefaultAccessKey)}}));
        QVERIFY(sent.header("Cookie").isEmpty());

        QTRY_VERIFY(ShellSession::idle());
        const QList<RecordedRequest> uploads = session.sim().requestsFor(QStringLiteral("SaveAppleToken"));
        if (tokenSent.isEmpty()) {
            QVERIFY(uploads.isEmpty());
            return;
        }
        QCOMPARE(uploads.size(), 1);
        QCOMPARE(uploads.first().json.toObject(), (QJsonObject{{QStringLiteral("Token"), tokenSent}}));
        // Sent with the new session, so the service ties the token to the account.
        QCOMPARE(QString::fromUtf8(uploads.first().header("Cookie")), ShellSession::setting(SettingsKeys::kCookie));
    }

    void refusedLogin_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("cookie");   // kCookie afterwards
        QTest::newRow("d false with a cookie") << "false" << kCookieOfRefusal;
        QTest::newRow("d 0") << "0" << "<absent>";
    }

    void refusedLogin()
    {
        QFETCH(QString, answer);
        QFETCH(QString, cookie);
        ShellSession session;
        if (answer == QLatin1String("false")) {
            session.sim().addOperation(
                QStringLiteral("Login"),
                [](const ServiceSimulator::Call &call) {
                    call.setCookies.append(kCookieOfRefusal.toUtf8());
                    return QJsonValue(false);
                },
                true);
        } else {
            session.sim().addOperation(QStringLiteral("Login"), [](const auto &) { return QJsonValue(0); }, true);
        }
        LoginWindow app;
        app.fill(QStringLiteral("demo"), QStringLiteral("wrong"));
        QSignalSpy finished(app.login, &LoginVC::loginFinished);
        app.login->clickLogin();
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.first().first().toBool(), false);

        QTRY_VERIFY(openAlert());
        AlertBox *alert = openAlert();
        QCOMPARE(alert->title(), Texts::text(QStringLiteral("login_faile")));
        QCOMPARE(alert->message(), Texts::text(QStringLiteral("user_or_pwd_error")));
        QCOMPARE(alert->buttonTexts(), QStringList{Texts::text(QStringLiteral("back"))});
        QCOMPARE(ShellSession::setting(SettingsKeys::kCookie), cookie);
        for (const QString &key : {SettingsKeys::kAutoLogin, SettingsKeys::kRememberPWD, SettingsKeys::kLoginName,
                                   SettingsKeys::kPassword2, SettingsKeys::kLoginName2, SettingsKeys::kPassword})
            QCOMPARE(ShellSession::setting(key), QStringLiteral("<absent>"));
        QVERIFY(!app.mainInterfaceShown());
        QTRY_VERIFY(!app.overlayShowing());

        alert->clickButton(0);
        QTRY_VERIFY(!openAlert());
        QCOMPARE(app.login->txtPassword()->text(), QStringLiteral("wrong"));
        QVERIFY(!app.mainInterfaceShown());
    }

    void transportFailure_data()
    {
        QTest::addColumn<SimFault>("fault");
        QTest::newRow("dropped connection") << SimFault::drop();
        QTest::newRow("time-out") << SimFault::noAnswer();
        QTest::newRow("status 500") << SimFault::status(500);
        // Only a readable "d" false refuses; an answer that cannot be read is the network's fault.
        QTest::newRow("HTML 200") << SimFault::html();
        QTest::newRow("d null") << SimFault::nullD();
        QTest::newRow("not JSON") << SimFault::nonJson();
        QTest::newRow("empty 200") << SimFault::empty();
    }

    void transportFailure()
    {
        QFETCH(SimFault, fault);
        ShellSession session;
        ServiceClient::sharedClient().setTransferTimeouts(300, 300);
        // Every try fails: the network stack sends a request again once when its connection drops.
        session.sim().scriptFault(QStringLiteral("Login"), fault);
        LoginWindow app;
        app.fill(QStringLiteral("demo"), QStringLiteral("demo123"));
        QSignalSpy finished(app.login, &LoginVC::loginFinished);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^login failed: ")));
        app.login->clickLogin();
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.first().first().toBool(), false);

        QCOMPARE(ScreenProbes::notices(app.login), QStringList{Texts::text(QStringLiteral("bad_netword"))});
        QTRY_VERIFY(!app.overlayShowing());
        QVERIFY(ShellSession::idle());
        QVERIFY(!openAlert());
        QCOMPARE(ShellSession::setting(SettingsKeys::kLoginName2), QStringLiteral("<absent>"));
        QCOMPARE(ShellSession::setting(SettingsKeys::kCookie), QStringLiteral("<absent>"));
        QVERIFY(!app.mainInterfaceShown());

        // The next try goes out and succeeds, with the normal deadline.
        session.sim().clearFaults();
        ServiceClient::sharedClient().setTransferTimeouts(ServiceClient::kTransferTimeoutMs,
                                                         ServiceClient::kTraceTransferTimeoutMs);
        app.login->clickLogin();
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.last().first().toBool(), true);
        QVERIFY(app.mainInterfaceShown());
    }

    void emptyFieldsSendNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::newRow("no name") << "" << "demo123";
        QTest::newRow("no password") << "demo" << "";
    }

    void emptyFieldsSendNothing()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        ShellSession session;
        LoginWindow app;
        app.fill(name, password);
        app.login->clickLogin();
        QCOMPARE(ScreenProbes::notices(app.login), QStringList{Texts::text(QStringLiteral("account"))});
        QVERIFY(!app.login->isLoginPending());
        QVERIFY(ShellSession::idle());
        QVERIFY(session.sim().requests().isEmpty());
    }

    void autoLoginOnEachAppearance()
    {
        ShellSession session;
        Helper::saveSettingValue(QStringLiteral("1"), SettingsKeys::kAutoLogin);
        Helper::saveSettingValue(QStringLiteral("demo"), SettingsKeys::kLoginName);
        Helper::saveSettingValue(QStringLiteral("demo123"), SettingsKeys::kPassword2);
        LoginWindow app;
        QCOMPARE(app.login->txtName()->text(), QStringLiteral("demo"));
        QVERIFY(app.login->isLoginPending());
        QTRY_VERIFY(app.mainInterfaceShown());
        QCOMPARE(session.sim().requestsFor(QStringLiteral("Login")).size(), 1);

        // Back from the main interface with automatic login still on: it logs in again by itself.
        app.window.topLayer()->dismissViewControllerAnimated(false);
        QCOMPARE(app.window.layers().size(), 1);
        QVERIFY(app.login->isLoginPending());
        QTRY_VERIFY(app.mainInterfaceShown());
        QCOMPARE(session.sim().requestsFor(QStringLiteral("Login")).size(), 2);

        // After a logout ("0"), the screen comes back filled and waits.
        Helper::saveSettingValue(QStringLiteral("0"), SettingsKeys::kAutoLogin);
        app.window.topLayer()->dismissViewControllerAnimated(false);
        QVERIFY(!app.login->isLoginPending());
        QVERIFY(!app.login->checkAutoLogin()->isChecked());
        QCOMPARE(app.login->txtPassword()->text(), QStringLiteral("demo123"));
        QCOMPARE(session.sim().requestsFor(QStringLiteral("Login")).size(), 2);
    }

    void autoLoginWithoutRememberedFieldsShowsTheNotice()
    {
        ShellSession session;
        Helper::saveSettingValue(QStringLiteral("1"), SettingsKeys::kAutoLogin);
        Helper::saveSettingValue(QString(), SettingsKeys::kLoginName);
        Helper::saveSettingValue(QString(), SettingsKeys::kPassword2);
        LoginWindow app;
        QCOMPARE(ScreenProbes::notices(app.login), QStringList{Texts::text(QStringLiteral("account"))});
        QVERIFY(session.sim().requests().isEmpty());
    }

    void aSecondSubmitIsIgnored()
    {
        ShellSession session;
        // Slow enough for a second tap and the return key to come while the first login runs.
        session.sim().scriptFault(QStringLiteral("Login"), SimFault::delay(200), 1);
        LoginWindow app;
        app.fill(QStringLiteral("demo"), QStringLiteral("demo123"));
        QSignalSpy finished(app.login, &LoginVC::loginFinished);
        app.login->clickLogin();
        app.login->clickLogin();
        app.login->DidOneExit(app.login->txtPassword());
        QVERIFY(finished.wait(10000));
        QTRY_VERIFY(ShellSession::idle());
        QCOMPARE(finished.size(), 1);
        QCOMPARE(session.sim().requestsFor(QStringLiteral("Login")).size(), 1);
        QCOMPARE(app.window.layers().size(), 2);

        // The main interface is never presented twice.
        Screen *shown = app.window.topLayer();
        app.login->toMainMenu();
        QCOMPARE(app.window.layers().size(), 2);
        QCOMPARE(app.window.topLayer(), shown);
    }

    void keyboard()
    {
        ShellSession session;
        LoginWindow app;
        LoginVC *login = app.login;
        QTRY_VERIFY(login->txtName()->hasFocus());
        QTest::keyClicks(login->txtName(), QStringLiteral("demo"));
        QTest::keyClick(login->txtName(), Qt::Key_Tab);
        QVERIFY(login->txtPassword()->hasFocus());

        // Return with the password still empty: nothing is sent, the password field waits.
        QTest::keyClick(login->txtPassword(), Qt::Key_Return);
        QVERIFY(login->txtPassword()->hasFocus());
        QTest::keyClick(login->txtName(), Qt::Key_Return);
        QVERIFY(login->txtPassword()->hasFocus());
        QVERIFY(!login->isLoginPending());
        // On a desktop nothing moves.
        QCOMPARE(login->contentView()->pos(), QPoint(0, 0));

        QTest::keyClicks(login->txtPassword(), QStringLiteral("demo123"));
        QSignalSpy finished(login, &LoginVC::loginFinished);
        QTest::keyClick(login->txtPassword(), Qt::Key_Return);
        QVERIFY(login->isLoginPending());
        QVERIFY(finished.wait(10000));
        QVERIFY(app.mainInterfaceShown());
    }

    void viewMovesOnlyForAnOnScreenKeyboard()
    {
        ShellSession session;
        auto *login = new KeyboardLoginVC;
        LoginWindow app(login);
        const QPoint rest(0, 0);
        const QPoint raised(0, LoginVC::kKeyboardOffset);

        login->textFieldDidBeginEditing(login->txtName());
        QCOMPARE(login->contentView()->pos(), rest);

        QTRY_VERIFY(login->txtName()->hasFocus());
        login->setKeyboardShown(true);
        QCOMPARE(login->contentView()->pos(), raised);
        login->clickBackground();
        QCOMPARE(login->contentView()->pos(), rest);
        QVERIFY(!login->txtName()->hasFocus());

        login->textFieldDidBeginEditing(login->txtPassword());
        QCOMPARE(login->contentView()->pos(), raised);
        login->setKeyboardShown(false);
        QCOMPARE(login->contentView()->pos(), rest);
    }

    void autoLoginBoxChecksTheRememberBox()
    {
        ShellSession session;
        LoginWindow app;
        CheckBox *remember = app.login->checkRememberPWD();
        CheckBox *autoLogin = app.login->checkAutoLogin();
        QTest::mouseClick(autoLogin, Qt::LeftButton);
        QTest::mouseClick(remember, Qt::LeftButton);
        QVERIFY(!autoLogin->isChecked());
        QVERIFY(!remember->isChecked());

        QTest::mouseClick(autoLogin, Qt::LeftButton);
        QVERIFY(autoLogin->isChecked());
        QVERIFY(remember->isChecked());
        // Unchecking remember-me afterwards is allowed.
        QTest::mouseClick(remember, Qt::LeftButton);
        QVERIFY(autoLogin->isChecked());
        QVERIFY(!remember->isChecked());
    }
};

VG_TEST(LoginVCTest)

#include "LoginVCTest.moc"
