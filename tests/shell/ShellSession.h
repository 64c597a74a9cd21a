#pragma once

#include "AppConfig.h"
#include "DeviceScreens.h"
#include "HelperSettings.h"
#include "HelperViews.h"
#include "NetworkActivity.h"
#include "NoticeOverlay.h"
#include "Screen.h"
#include "ScreenFactory.h"
#include "ScreenTable.h"
#include "ServiceClient.h"
#include "ServiceSimulator.h"
#include "SettingsKeys.h"
#include "SettingsStore.h"
#include "Singleton.h"
#include "Texts.h"

#include <QPointer>
#include <QTest>

#include <memory>

// A fresh installation talking to the simulator on 127.0.0.1 (port 0): the client points at it with
// no session, no login setting is stored, animations are off and notices stay up long enough to be
// seen. The tab screens are plain screens unless a test registers others; on the way out the
// registrations main makes are restored.
class ShellSession
{
public:
    static inline const QStringList kTabScreens{ScreenName::kMainMenuVC, ScreenName::kDeviceListVC,
                                                ScreenName::kOnlineTrackVC, ScreenName::kDeviceWarningVC};

    ShellSession()
        : m_savedRuntime(AppConfig::runtime())
        , m_savedNotice(Helper::noticeTiming())
        , m_sim(std::make_unique<ServiceSimulator>())
    {
        QVERIFY(m_sim->listen());
        RuntimeConfig runtime = m_savedRuntime;
        runtime.serviceRoot = m_sim->root().toString();
        runtime.accessKey = QString::fromLatin1(ServiceSimulator::kDefaultAccessKey);
        AppConfig::setRuntime(runtime);
        ServiceClient &client = ServiceClient::sharedClient();
        client.setServiceRoot(runtime.serviceRoot);
        client.setBodyEncoding(ServiceClient::Form);
        client.setHeader("Cookie", std::nullopt);
        forgetSettings();
        for (const QString &name : kTabScreens)
            ScreenFactory::registerScreen(name, [](const QVariantMap &) { return new Screen; });
        Screen::setAnimationsEnabled(false);
        Helper::setNoticeTiming({std::chrono::milliseconds(60000), std::chrono::milliseconds(1)});
    }

    ~ShellSession()
    {
        ServiceClient::sharedClient().setHeader("Cookie", std::nullopt);
        ServiceClient::sharedClient().setTransferTimeouts(ServiceClient::kTransferTimeoutMs,
                                                          ServiceClient::kTraceTransferTimeoutMs);
        AppConfig::setRuntime(m_savedRuntime);
        Helper::setNoticeTiming(m_savedNotice);
        Screen::setAnimationsEnabled(true);
        forgetSettings();
        for (const QString &name : kTabScreens)
            ScreenFactory::unregisterScreen(name);
        registerDeviceScreens();
    }

    ServiceSimulator &sim() { return *m_sim; }

    static void forgetSettings()
    {
        for (const QString &key : {SettingsKeys::kAutoLogin, SettingsKeys::kRememberPWD, SettingsKeys::kLoginName,
                                   SettingsKeys::kPassword2, SettingsKeys::kLoginName2, SettingsKeys::kPassword,
                                   SettingsKeys::kCookie, SettingsKeys::kNotificationSwitch, SettingsKeys::kDeviceToken})
            SettingsStore::instance().remove(key);
    }

    static QString setting(const QString &key)
    {
        return Helper::readSettingsByKey(key).value_or(QStringLiteral("<absent>"));
    }

    // True once every request that switched the activity indicator on has been answered.
    static bool idle() { return NetworkActivity::shared().count() == 0; }

    // The texts of the notices showing in view.
    static QStringList notices(QWidget *view)
    {
        QStringList texts;
        for (const NoticeOverlay *notice : view->findChildren<NoticeOverlay *>())
            texts.append(notice->text());
        return texts;
    }

private:
    RuntimeConfig m_savedRuntime;
    Helper::NoticeTiming m_savedNotice;
    std::unique_ptr<ServiceSimulator> m_sim;
};
