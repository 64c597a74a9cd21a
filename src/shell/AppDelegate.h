#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QJsonValue>
#include <QVariantMap>

#include <chrono>
#include <memory>

class PushService;
class QCoreApplication;
class RootWindow;

// The object told of the application's life: the launch, each activation, the push token and remote
// notifications. It brings the shared services up in a fixed order, owns the one window (its root is the
// login screen) and fetches the waiting messages when a notification arrives.
class AppDelegate : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kNetworkCheckDelay{2500};
    // Badge, sound and alert.
    static constexpr int kNotificationTypes = 7;

    // push is not owned and must outlive the delegate.
    explicit AppDelegate(PushService *push, QObject *parent = nullptr);
    ~AppDelegate() override;

    // Brings the services up, then shows the window with the login screen once the secrets are in memory
    // (loginWindowShown): before it returns when the secrets file answers at once, later when a keychain does.
    bool applicationDidFinishLaunchingWithOptions(QCoreApplication *application, const QVariantMap &launchOptions);
    void applicationDidBecomeActive(QCoreApplication *application);
    void applicationDidRegisterForRemoteNotificationsWithDeviceToken(QCoreApplication *application,
                                                                     const QByteArray &deviceToken);
    void applicationDidFailToRegisterForRemoteNotificationsWithError(QCoreApplication *application,
                                                                     const QString &error);
    void applicationDidReceiveRemoteNotification(QCoreApplication *application, const QVariantMap &userInfo);

    void initAnalytics();
    // The failure notice "bad_netword" over the window when no network is found.
    void checkNetwork();
    // Fetches the waiting messages, stores them and announces each with "ReceiveRemoteNotification".
    void loadQueryMessage();

    RootWindow *window() const { return m_window.get(); }
    // The main interface stands over the login screen: a user is logged in.
    bool isLoggedIn() const;
    void setWindow(RootWindow *window);

    // The platform's description of token bytes: "<" groups of 8 hex digits separated by blanks ">".
    static QString tokenDescription(const QByteArray &token);

    // Tests shorten the wait before a network check.
    void setNetworkCheckDelay(std::chrono::milliseconds delay) { m_networkCheckDelay = delay; }

Q_SIGNALS:
    // The launch's window with the login screen is showing.
    void loginWindowShown();
    // A message fetch ended: the number of messages the answer held, or -1 when it failed or its answer
    // came after a logout (its messages are then kept for the user who fetched them, unannounced).
    void queryMessageFinished(int count);

private:
    void showLoginWindow();
    void scheduleNetworkCheck();

    QPointer<PushService> m_push;
    std::unique_ptr<RootWindow> m_window;
    std::chrono::milliseconds m_networkCheckDelay = kNetworkCheckDelay;
};
