#pragma once

#include "Screen.h"

#include <QPointer>
#include <QPropertyAnimation>

#include <optional>

class CheckBox;
class GlossyButton;
class QLabel;
class QLineEdit;
class WaitingOverlay;
struct ServiceCall;

// The first screen and the window's root: account name, password, the remember-me and auto-login boxes
// and the login button. A login accepted by the service stores the credentials and the box states,
// registers the push token and presents the main interface over this screen; logout dismisses it again.
class LoginVC : public Screen
{
    Q_OBJECT
public:
    // The view's offset while an on-screen keyboard is up, and its slide, in ms.
    static constexpr int kKeyboardOffset = -196;
    static constexpr int kKeyboardSlideMs = 300;

    explicit LoginVC(const QString &nibName = QStringLiteral("LoginVC"), QWidget *parent = nullptr);
    ~LoginVC() override;

    // The fields of the layout.
    GlossyButton *btnLogin() const { return m_btnLogin; }
    QLineEdit *txtName() const { return m_txtName; }
    QLineEdit *txtPassword() const { return m_txtPassword; }
    QLabel *bgImg() const { return m_bgImg; }
    CheckBox *checkRememberPWD() const { return m_checkRememberPWD; }
    CheckBox *checkAutoLogin() const { return m_checkAutoLogin; }
    // What moves out of the keyboard's way: everything but the overlays.
    QWidget *contentView() const { return m_view; }

    // Fills the form from the settings; with "kAutoLogin" = "1" logs in at once.
    void initControls();
    void checkAutoLoginChangedState(CheckBox *box);

    void textFieldDidBeginEditing(QLineEdit *field);
    void closeKeyboard();
    void clickBackground();
    // The return key of a field.
    void DidOneExit(QLineEdit *field);

    // Validates the form and sends "Login"; ignored while a login is under way.
    void clickLogin();
    bool isLoginPending() const { return m_loginPending; }
    // Registers the push token with the service ("SaveAppleToken"); none sends the single blank.
    void uploadDeviceToken(const std::optional<QString> &token);
    // Builds the main interface and presents it over this screen, unless it is already presented.
    void toMainMenu();

    static QString getUuID();
    // Upright portrait only.
    static bool shouldAutorotateToInterfaceOrientation(Qt::ScreenOrientation orientation);

Q_SIGNALS:
    // Every login that went out ends here: accepted by the service or not (transport failures included).
    void loginFinished(bool accepted);

protected:
    void viewDidAppear(bool animated) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

    // Whether an on-screen keyboard is shown; on a desktop it never is.
    virtual bool isOnScreenKeyboardVisible() const;
    // Follows the on-screen keyboard: the view moves up while it shows and back when it goes.
    void keyboardVisibilityChanged();

private:
    void buildView();
    void loginAnswered(const ServiceCall &call, bool accepted, const QString &loginName, const QString &password);
    void loginFailed(const QString &error);
    void endWaiting();
    void moveView(int y);
    QLineEdit *makeField(const QString &picture);

    QString m_nibName;
    QWidget *m_view;
    QLabel *m_bgImg;
    QLineEdit *m_txtName;
    QLineEdit *m_txtPassword;
    GlossyButton *m_btnLogin;
    CheckBox *m_checkRememberPWD;
    CheckBox *m_checkAutoLogin;
    QPointer<WaitingOverlay> m_hud;
    QPropertyAnimation m_slide;
    bool m_loginPending = false;
};
