#include "AppDelegate.h"

#include "AlertBox.h"
#include "AppConfig.h"
#include "Analytics.h"
#include "CheckNetwork.h"
#include "DBManager.h"
#include "FirstPaint.h"
#include "HelperSettings.h"
#include "HelperViews.h"
#include "LoginVC.h"
#include "MediaVoicePlayer.h"
#include "MessageInbox.h"
#include "MessageReaders.h"
#include "NotificationCenter.h"
#include "PreferredLanguages.h"
#include "PushService.h"
#include "Reachability.h"
#include "RootWindow.h"
#include "Screen.h"
#include "ServiceRequest.h"
#include "SessionEpoch.h"
#include "SettingsKeys.h"
#include "SettingsStore.h"
#include "ShellLogging.h"
#include "Singleton.h"
#include "Texts.h"
#include "WebEngineModule.h"

#include <QCoreApplication>
#include <QTimer>

namespace {
const QString kReceiveRemoteNotification = QStringLiteral("ReceiveRemoteNotification");
}

AppDelegate::AppDelegate(PushService *push, QObject *parent)
    : QObject(parent)
    , m_push(push)
{
}

AppDelegate::~AppDelegate() = default;

bool AppDelegate::applicationDidFinishLaunchingWithOptions(QCoreApplication *application, const QVariantMap &)
{
    initAnalytics();
    Analytics::shared().checkUpdate();

    // The session below the screens neither draws nor plays: it gets the alert box and the audio output here.
    CheckNetwork::setAlertPresenter([](const QString &title, const QString &message, const QString &button) {
        AlertBox::present(title, message, button);
    });
    Singleton::shared().setDefaultPlayerFactory(&MediaVoicePlayer::create);
    Singleton::shared().initOthers();
    // Before any screen reads it: the phone has its language list in place when an app starts.
    if (!PreferredLanguages::store())
        qCWarning(lcShell) << "could not store the preferred languages";
    if (!DBManager::createDataBase())
        qCWarning(lcShell) << "the local database could not be opened";

    NotificationCenter::defaultCenter().addObserver(Reachability::changedNotification, this,
                                                    [this](const Notification &) { checkNetwork(); });
    scheduleNetworkCheck();

    if (!Helper::readSettingsByKey(SettingsKeys::kNotificationSwitch)
        && !Helper::saveSettingValue(QStringLiteral("1"), SettingsKeys::kNotificationSwitch))
        qCWarning(lcShell) << "could not store the push switch";

    if (m_push) {
        connect(m_push, &PushService::didRegisterForRemoteNotifications, this,
                [this, application](const QByteArray &token) {
                    applicationDidRegisterForRemoteNotificationsWithDeviceToken(application, token);
                });
        connect(m_push, &PushService::didFailToRegisterForRemoteNotifications, this,
                [this, application](const QString &error) {
                    applicationDidFailToRegisterForRemoteNotificationsWithError(application, error);
                });
        connect(m_push, &PushService::didReceiveRemoteNotification, this,
                [this, application](const QVariantMap &payload) {
                    applicationDidReceiveRemoteNotification(application, payload);
                });
        m_push->registerUserNotificationSettings(kNotificationTypes);
        m_push->registerForRemoteNotifications();
    }

    // The login screen fills its form from the secrets and may log in at once: they are in memory before it
    // shows. With the secrets file this happens before the launch returns; a keychain answers later.
    SettingsStore::instance().loadSecrets(this, [this](bool complete) {
        if (!complete)
            qCWarning(lcShell) << "some secrets could not be read; they are read again when next used";
        showLoginWindow();
    });
    return true;
}

void AppDelegate::showLoginWindow()
{
    auto *window = new RootWindow;
    window->setRootViewController(new LoginVC(QStringLiteral("LoginVC")));
    setWindow(window);
    window->makeKeyAndVisible();
    // What the login screen does not need comes once it shows: the web engine takes longer to load
    // than the whole launch.
    FirstPaint::after(window->rootViewController(), this, [] { WebEngineModule::load(); });
    Q_EMIT loginWindowShown();
}

void AppDelegate::setWindow(RootWindow *window)
{
    if (m_window.get() == window)
        return;
    m_window.reset(window);
    if (window) {
        // The launch is reported too: the window's first becameActive follows makeKeyAndVisible.
        connect(window, &RootWindow::becameActive, this,
                [this] { applicationDidBecomeActive(QCoreApplication::instance()); });
    }
}

void AppDelegate::applicationDidBecomeActive(QCoreApplication *)
{
    scheduleNetworkCheck();
    // After a logout no one is logged in again behind the login screen.
    if (isLoggedIn())
        Singleton::shared().relogin();
}

bool AppDelegate::isLoggedIn() const
{
    const Screen *root = m_window ? m_window->rootViewController() : nullptr;
    return root && root->presentedViewController();
}

void AppDelegate::initAnalytics()
{
    Analytics::shared().start(AppConfig::runtime().analyticsKey, 0, QString());
    Analytics::shared().checkUpdate();
}

void AppDelegate::scheduleNetworkCheck()
{
    // Not merged: each activation has its own check, as the launch's two checks show.
    auto *timer = new QTimer(this);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, [this, timer] {
        timer->deleteLater();
        checkNetwork();
    });
    timer->start(m_networkCheckDelay);
}

void AppDelegate::checkNetwork()
{
    CheckNetwork::isExistenceNetwork(this, [this](bool available) {
        if (available)
            return;
        Helper::showNotify(false, Texts::text(QStringLiteral("bad_netword")), m_window.get());
        qCWarning(lcShell) << "netWork is NOT OK";
    });
}

QString AppDelegate::tokenDescription(const QByteArray &token)
{
    const QByteArray hex = token.toHex();
    QString description = QStringLiteral("<");
    for (qsizetype at = 0; at < hex.size(); at += 8) {
        if (at > 0)
            description += QLatin1Char(' ');
        description += QString::fromLatin1(hex.mid(at, 8));
    }
    return description + QLatin1Char('>');
}

void AppDelegate::applicationDidRegisterForRemoteNotificationsWithDeviceToken(QCoreApplication *,
                                                                              const QByteArray &deviceToken)
{
    const QString description = tokenDescription(deviceToken);
    qCDebug(lcShell).noquote() << QStringLiteral("My token is:%1").arg(description);
    // Straight into the store: the token is not a secret and not one of Helper's durable writes.
    if (!SettingsStore::instance().save(SettingsKeys::kDeviceToken, Helper::formatToken(description)))
        qCWarning(lcShell) << "could not store the push token";
}

void AppDelegate::applicationDidFailToRegisterForRemoteNotificationsWithError(QCoreApplication *,
                                                                              const QString &error)
{
    qCWarning(lcShell).noquote() << QStringLiteral("Failed to get token, error:%1").arg(error);
}

void AppDelegate::applicationDidReceiveRemoteNotification(QCoreApplication *, const QVariantMap &userInfo)
{
    qCDebug(lcShell) << "remote notification" << userInfo;
    if (!isLoggedIn()) {
        qCDebug(lcShell) << "no user logged in: messages are not fetched";
        return;
    }
    loadQueryMessage();
}

void AppDelegate::loadQueryMessage()
{
    // Every push fetches: no answer is dropped as stale. The service hands each message out once, so an answer
    // that outlives its session is still kept for the user who fetched it, only not announced.
    const quint64 session = SessionEpoch::current();
    const std::optional<QString> loginName = Helper::readSettingsByKey(SettingsKeys::kLoginName2);
    const QJsonValue owner = loginName ? QJsonValue(*loginName) : QJsonValue(QJsonValue::Null);
    ServiceRequest::operation(QStringLiteral("PopManyQueryMessage"))
        .session(ServiceRequest::Session::Current)
        .showsActivity()
        .keepsStale()
        .fetch(this, [this, session, owner](const ServiceCall &call) {
            if (call.failure != ServiceCall::Failure::None) {
                qCWarning(lcShell).noquote() << QStringLiteral("QueryMessage%1").arg(call.errorText);
                Q_EMIT queryMessageFinished(-1);
                return;
            }
            if (session != SessionEpoch::current()) {
                qCDebug(lcShell) << "message answer after logout kept unannounced";
                storeMessages(call.responseText(), owner, false);
                Q_EMIT queryMessageFinished(-1);
                return;
            }
            storeMessages(call.responseText(), owner, true);
        });
}

void AppDelegate::storeMessages(const QString &answer, const QJsonValue &owner, bool announce)
{
    const std::optional<QList<UserMessageQuery>> messages = Tool::readUserMessageQueryFromJson(answer);
    if (!messages || messages->isEmpty()) {
        if (announce)
            Q_EMIT queryMessageFinished(0);
        return;
    }
    MessageInbox::storeFetchedMessages(*messages, owner);
    if (!announce)
        return;
    // Every message is announced, stored or not; the observers read the store, which now holds them.
    for (qsizetype i = 0; i < messages->size(); ++i)
        NotificationCenter::defaultCenter().post(kReceiveRemoteNotification);
    Q_EMIT queryMessageFinished(int(messages->size()));
}
