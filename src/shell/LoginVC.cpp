/*
 * Runs the login screen: a 320 by 568 form of name and password fields, remember-me and auto-login
 * boxes and a login button over a background picture. The boxes and fields are filled from the
 * settings each time the screen appears, which may start a login at once. clickLogin sends the
 * credentials, and loginAnswered or loginFailed end the waiting overlay. On success the settings
 * are written, the push token is uploaded and the main interface is presented. The form slides up
 * by a fixed offset while the on-screen keyboard is up for one of the fields.
 */
#include "LoginVC.h"

#include "AccountReaders.h"
#include "AlertBox.h"
#include "AppConfig.h"
#include "CheckBox.h"
#include "DeviceTokenUpload.h"
#include "FirstPaint.h"
#include "GlossyButton.h"
#include "HelperSettings.h"
#include "HelperViews.h"
#include "Images.h"
#include "MainInterface.h"
#include "NavViewController.h"
#include "ServiceClient.h"
#include "ServiceRequest.h"
#include "SessionCookie.h"
#include "SettingsKeys.h"
#include "SettingsStore.h"
#include "ShellLogging.h"
#include "Singleton.h"
#include "Texts.h"
#include "ValueKinds.h"
#include "WaitingOverlay.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>
#include <QUuid>

namespace {

// The form's design size; the form's height never drops below it.
constexpr QSize kViewSize(320, 568);
const QColor kLoginBlue(29, 187, 254);

QString boxState(const CheckBox *box)
{
    // Boxes are stored as "1" or "0", the values checkedBySetting and initControls read back.
    return box->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
}

void store(const QString &value, const QString &key)
{
    // A failed write is only logged, and the login goes on.
    if (!Helper::saveSettingValue(value, key))
        qCWarning(lcShell).noquote() << "could not store the setting" << key;
}

// A box is checked when its setting is blank, otherwise exactly when it is "1".
bool checkedBySetting(const QString &key)
{
    const std::optional<QString> value = Helper::readSettingsByKey(key);
    // The dereference is reached only for a value that is not blank. Unset or blank checks the
    // box, "1" checks it, and "0" or anything else clears it.
    return !Helper::isNOTStringNullOrWhitespace(value) || *value == QLatin1String("1");
}

QString settingOrEmpty(const QString &key)
{
    const std::optional<QString> value = Helper::readSettingsByKey(key);
    // A blank or whitespace setting gives an empty text.
    return Helper::isNOTStringNullOrWhitespace(value) ? *value : QString();
}

} // namespace

LoginVC::LoginVC(const QString &nibName, QWidget *parent)
    : Screen(parent)
    , m_nibName(nibName)
    , m_view(new QWidget(this))
    , m_bgImg(new QLabel(m_view))
    , m_txtName(makeField(QStringLiteral("login_account")))
    , m_txtPassword(makeField(QStringLiteral("login_password")))
    , m_btnLogin(new GlossyButton(m_view))
    , m_checkRememberPWD(new CheckBox(CheckBox::Labelled, true))
    , m_checkAutoLogin(new CheckBox(CheckBox::Labelled, true))
    , m_slide(m_view, "pos")
{
    setObjectName(nibName);
    buildView();
    // The clear buttons' icon comes from the style's icon lookup, a good part of the launch: they follow
    // the first paint.
    FirstPaint::after(this, this, [this] {
        m_txtName->setClearButtonEnabled(true);
        m_txtPassword->setClearButtonEnabled(true);
    });
    m_slide.setDuration(kKeyboardSlideMs);
    m_slide.setEasingCurve(QEasingCurve::InOutQuad);
    // Every keyboard show or hide reaches keyboardVisibilityChanged.
    connect(QGuiApplication::inputMethod(), &QInputMethod::visibleChanged, this,
            &LoginVC::keyboardVisibilityChanged);
}

LoginVC::~LoginVC() = default;

QLineEdit *LoginVC::makeField(const QString &picture)
{
    auto *field = new QLineEdit(m_view);
    // Each field shows its picture at its leading edge.
    field->addAction(QIcon(Images::image(picture, QSize(40, 40))), QLineEdit::LeadingPosition);
    field->setStyleSheet(QStringLiteral(
        "QLineEdit { background: rgba(255, 255, 255, 235); border: 1px solid rgba(255, 255, 255, 140);"
        " border-radius: 6px; padding: 0 6px; font-size: 16px; color: #222; }"
        "QLineEdit:focus { border: 2px solid rgb(29, 187, 254); }"));
    // The filter lets a focus-in on either field move the form up.
    field->installEventFilter(this);
    // Return in a field goes to DidOneExit with that field.
    connect(field, &QLineEdit::returnPressed, this, [this, field] { DidOneExit(field); });
    return field;
}

void LoginVC::buildView()
{
    m_view->setGeometry(QRect(QPoint(0, 0), kViewSize));

    // The remember-me box first, as its frame is given; the auto-login box is added before it.
    m_checkRememberPWD->setGeometry(40, 343, 135, 50);
    m_checkRememberPWD->setText(Texts::text(QStringLiteral("remember_me")));
    m_bgImg->setGeometry(0, 0, 320, 568);
    // Drawn for the screen's density: the picture fills the window, and drawing it twice as dense as the
    // screen is a good part of the launch.
    const qreal density = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->devicePixelRatio() : 1.0;
    m_bgImg->setPixmap(Images::image(QStringLiteral("login_background"), kViewSize * density));
    m_bgImg->setScaledContents(true);
    // Lowered so every other control lies above the picture.
    m_bgImg->lower();
    m_checkAutoLogin->setGeometry(172, 343, 120, 50);
    m_checkAutoLogin->setText(Texts::text(QStringLiteral("auto_login")));
    // Checking auto-login also checks remember-me; unchecking it leaves remember-me as it is.
    connect(m_checkAutoLogin, &CheckBox::toggled, this, [this] { checkAutoLoginChangedState(m_checkAutoLogin); });
    m_checkAutoLogin->setParent(m_view);
    m_checkRememberPWD->setParent(m_view);

    auto *appName = new QLabel(m_view);
    appName->setTextFormat(Qt::PlainText);
    appName->setAlignment(Qt::AlignCenter);
    appName->setText(AppConfig::info(QStringLiteral("CFBundleDisplayName")));
    appName->setGeometry(0, 178, 320, 34);
    appName->setStyleSheet(QStringLiteral("color: white; font-size: 24px; font-weight: bold;"));

    m_txtName->setGeometry(35, 232, 250, 42);
    m_txtName->setObjectName(QStringLiteral("txtName"));
    m_txtPassword->setGeometry(35, 286, 250, 42);
    m_txtPassword->setObjectName(QStringLiteral("txtPassword"));
    m_txtPassword->setEchoMode(QLineEdit::Password);

    m_btnLogin->setObjectName(QStringLiteral("btnLogin"));
    m_btnLogin->setGeometry(35, 408, 250, 44);
    m_btnLogin->setTitleColor(Qt::black);
    m_btnLogin->setBorderWidth(0.5);
    m_btnLogin->setCornerRadius(4.0);
    m_btnLogin->setStrokeType(4);
    m_btnLogin->setBorderColor(kLoginBlue);
    m_btnLogin->setTintColor(kLoginBlue);
    QFont titleFont = m_btnLogin->font();
    titleFont.setPixelSize(16);
    m_btnLogin->setFont(titleFont);
    m_btnLogin->setText(Texts::text(QStringLiteral("login")));
    connect(m_btnLogin, &GlossyButton::clicked, this, &LoginVC::clickLogin);

    auto *version = new QLabel(m_view);
    version->setTextFormat(Qt::PlainText);
    version->setAlignment(Qt::AlignCenter);
    version->setText(QStringLiteral("v") + Helper::appVersion());
    version->setGeometry(0, 532, 320, 20);
    version->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 150); font-size: 11px;"));

    setTabOrder(m_txtName, m_txtPassword);
    setTabOrder(m_txtPassword, m_checkRememberPWD);
    setTabOrder(m_checkRememberPWD, m_checkAutoLogin);
    setTabOrder(m_checkAutoLogin, m_btnLogin);
}

void LoginVC::viewDidAppear(bool animated)
{
    Screen::viewDidAppear(animated);
    // Refilled from the settings on every appearance, so the form shows the stored values each
    // time.
    initControls();
    m_txtName->setPlaceholderText(Texts::text(QStringLiteral("please_input_account")));
    m_txtPassword->setPlaceholderText(Texts::text(QStringLiteral("please_input_password")));
    // A login already under way, such as an auto-login just started, leaves the focus alone.
    if (!m_loginPending)
        m_txtName->setFocus(Qt::OtherFocusReason);
}

void LoginVC::initControls()
{
    m_checkAutoLogin->setChecked(checkedBySetting(SettingsKeys::kAutoLogin));
    m_checkRememberPWD->setChecked(checkedBySetting(SettingsKeys::kRememberPWD));
    m_txtName->setText(settingOrEmpty(SettingsKeys::kLoginName));
    m_txtPassword->setText(settingOrEmpty(SettingsKeys::kPassword2));
    // A session that ended without a logout leaves its password behind; it stays only when remembered.
    if (!m_checkRememberPWD->isChecked() && !SettingsStore::instance().remove(SettingsKeys::kPassword))
        qCWarning(lcShell) << "the leftover session password could not be removed";
    // Auto-login reads the stored value, not the box. An unset setting checks the box but starts
    // no login; only "1" does.
    if (Helper::readSettingsByKey(SettingsKeys::kAutoLogin) == QStringLiteral("1"))
        clickLogin();
}

void LoginVC::checkAutoLoginChangedState(CheckBox *box)
{
    if (box && box->isChecked())
        m_checkRememberPWD->setChecked(true);
}

bool LoginVC::isOnScreenKeyboardVisible() const
{
    return QGuiApplication::inputMethod()->isVisible();
}

void LoginVC::textFieldDidBeginEditing(QLineEdit *)
{
    // A focus-in moves the form only when the keyboard is already up; otherwise
    // keyboardVisibilityChanged moves it when the keyboard appears.
    if (isOnScreenKeyboardVisible())
        moveView(kKeyboardOffset);
}

void LoginVC::keyboardVisibilityChanged()
{
    const bool editing = m_txtName->hasFocus() || m_txtPassword->hasFocus();
    // Keyboard up while a field has focus slides the form up, keyboard down slides it back, and
    // keyboard up with neither field focused moves nothing.
    if (isOnScreenKeyboardVisible() && editing)
        moveView(kKeyboardOffset);
    else if (!isOnScreenKeyboardVisible())
        moveView(0);
}

void LoginVC::closeKeyboard()
{
    QGuiApplication::inputMethod()->hide();
    moveView(0);
}

void LoginVC::moveView(int y)
{
    const QPoint target(0, y);
    // Stopping first lets a reversed slide start from where the form stands now.
    m_slide.stop();
    if (m_view->pos() == target)
        return;
    // With animations off, the form jumps straight to its place.
    if (!Screen::animationsEnabled()) {
        m_view->move(target);
        return;
    }
    m_slide.setStartValue(m_view->pos());
    m_slide.setEndValue(target);
    m_slide.start();
}

void LoginVC::clickBackground()
{
    m_txtName->clearFocus();
    m_txtPassword->clearFocus();
    closeKeyboard();
}

void LoginVC::DidOneExit(QLineEdit *field)
{
    // Both fields filled, or an on-screen keyboard up, ends editing, and only both filled starts
    // the login. Otherwise the empty field gets focus, the name field first when both are empty.
    const bool complete = !m_txtPassword->text().isEmpty() && !m_txtName->text().isEmpty();
    if (complete || isOnScreenKeyboardVisible()) {
        field->clearFocus();
        closeKeyboard();
        if (complete)
            clickLogin();
        return;
    }
    // On a desktop the return key takes the user on to the field still to fill.
    (m_txtName->text().isEmpty() ? m_txtName : m_txtPassword)->setFocus(Qt::OtherFocusReason);
}

void LoginVC::mousePressEvent(QMouseEvent *event)
{
    // A press that reaches the screen itself, outside the fields and controls, ends editing.
    clickBackground();
    event->accept();
}

bool LoginVC::eventFilter(QObject *watched, QEvent *event)
{
    // The event always goes on to the base filter; this filter only watches.
    if (event->type() == QEvent::FocusIn && (watched == m_txtName || watched == m_txtPassword))
        textFieldDidBeginEditing(static_cast<QLineEdit *>(watched));
    return Screen::eventFilter(watched, event);
}

void LoginVC::resizeEvent(QResizeEvent *event)
{
    Screen::resizeEvent(event);
    // Width follows the screen, and height is at least 568, so in a 480-high window the form runs
    // past the bottom edge.
    m_view->resize(width(), qMax(height(), kViewSize.height()));
}

void LoginVC::clickLogin()
{
    // One login at a time: a second tap, return key or appearance while one is under way is ignored.
    if (m_loginPending)
        return;
    const QString loginName = m_txtName->text();
    const QString password = m_txtPassword->text();
    // Either field empty shows the account notice and sends nothing.
    if (loginName.isEmpty() || password.isEmpty()) {
        Helper::showNotify(false, Texts::text(QStringLiteral("account")), this);
        return;
    }

    // Set before the request, and cleared only by endWaiting.
    m_loginPending = true;
    m_hud = new WaitingOverlay;
    Helper::showHUD(Texts::text(QStringLiteral("logining")), this, m_hud);

    // The configured access key goes along with the credentials.
    const QJsonObject parameters{{QStringLiteral("LoginName"), loginName},
                                 {QStringLiteral("PassWord"), password},
                                 {QStringLiteral("Key"), AppConfig::runtime().accessKey}};
    ServiceRequest::operation(QStringLiteral("Login"), parameters)
        .session(ServiceRequest::Session::Current)
        .showsActivity()
        .read(this, &Tool::readLoginAnswerFromJson, [this, loginName, password](const auto &result) {
            // A readable answer goes to loginAnswered with the acceptance it holds; anything else
            // goes to loginFailed with the call's error text.
            if (result.ok())
                loginAnswered(result.call, *result.value, loginName, password);
            else
                loginFailed(result.call.errorText);
        });
}

void LoginVC::endWaiting()
{
    m_loginPending = false;
    // The overlay deletes itself once its hide animation ends.
    if (m_hud) {
        WaitingOverlay *hud = m_hud;
        connect(hud, &WaitingOverlay::wasHidden, hud, &QObject::deleteLater);
        hud->hideAnimated(true);
    }
}

void LoginVC::loginAnswered(const ServiceCall &call, bool accepted, const QString &loginName, const QString &password)
{
    endWaiting();
    ServiceClient &client = ServiceClient::sharedClient();
    // Before the answer is judged: a refusing answer's cookie is taken over too.
    SessionCookie::capture(call, client);
    Singleton::shared().loginFinished();

    if (!accepted) {
        // A refusal leaves the form as it is and reports false.
        AlertBox::present(Texts::text(QStringLiteral("login_faile")), Texts::text(QStringLiteral("user_or_pwd_error")),
                          Texts::text(QStringLiteral("back")), {}, {}, window());
        Q_EMIT loginFinished(false);
        return;
    }

    // The credentials that were sent: the overlay kept the form from changing meanwhile.
    const bool remember = m_checkRememberPWD->isChecked();
    // Both box states are stored. The name and password2 entries keep the credentials only when
    // remember-me is on and are emptied otherwise, so with it off the form comes back empty. The
    // name2 and password entries always hold this login's credentials.
    store(boxState(m_checkAutoLogin), SettingsKeys::kAutoLogin);
    store(boxState(m_checkRememberPWD), SettingsKeys::kRememberPWD);
    store(remember ? loginName : QString(), SettingsKeys::kLoginName);
    store(remember ? password : QString(), SettingsKeys::kPassword2);
    store(loginName, SettingsKeys::kLoginName2);
    store(password, SettingsKeys::kPassword);

    const std::optional<QString> pushSwitch = Helper::readSettingsByKey(SettingsKeys::kNotificationSwitch);
    // Push is wanted only when the switch setting exists and starts with a non-zero number: "1"
    // wants it, while "0" or unset does not.
    const bool pushWanted = pushSwitch && ValueKinds::leadingNumber(*pushSwitch) != 0;
    const std::optional<QString> token = Helper::readSettingsByKey(SettingsKeys::kDeviceToken);
    // With a stored token, a blank is sent when push is not wanted, which stops pushes; without a
    // stored token nothing is sent.
    if (Helper::isNOTStringNullOrWhitespace(token))
        uploadDeviceToken(pushWanted ? token : std::nullopt);

    // Listeners hear of success before the main interface is presented.
    Q_EMIT loginFinished(true);
    toMainMenu();
}

void LoginVC::loginFailed(const QString &error)
{
    endWaiting();
    Helper::showNotify(false, Texts::text(QStringLiteral("bad_netword")), this);
    qCWarning(lcShell).noquote() << "login failed:" << error;
    Q_EMIT loginFinished(false);
}

void LoginVC::uploadDeviceToken(const std::optional<QString> &token)
{
    // The answer is not awaited: the main interface comes at once.
    DeviceTokenUpload::uploadDeviceToken(token);
}

void LoginVC::toMainMenu()
{
    // The main interface is presented only once; a second success while it is up only logs.
    if (presentedViewController()) {
        qCDebug(lcShell) << "the main interface is already presented";
        return;
    }
    presentViewController(MainInterface::create(), true);
}

QString LoginVC::getUuID()
{
    // An upper-case UUID without braces: 36 characters with hyphens.
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

bool LoginVC::shouldAutorotateToInterfaceOrientation(Qt::ScreenOrientation orientation)
{
    // Only portrait is allowed.
    return orientation == Qt::PortraitOrientation;
}
