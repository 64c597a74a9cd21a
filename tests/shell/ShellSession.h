#pragma once

#include "SimulatorSession.h"

#include "DeviceScreens.h"
#include "HelperSettings.h"
#include "HelperViews.h"
#include "LastingOverlays.h"
#include "Screen.h"
#include "ScreenFactory.h"
#include "ScreenTable.h"
#include "SettingsKeys.h"
#include "SettingsStore.h"
#include "Singleton.h"
#include "Texts.h"

#include <QPointer>
#include <QTest>

// A fresh installation talking to the simulator on 127.0.0.1 (port 0): the client points at it with
// no session, no login setting is stored, animations are off and notices stay up long enough to be
// seen. The tab screens are plain screens unless a test registers others; on the way out the
// registrations main makes are restored.
class ShellSession : public SimulatorSession
{
public:
    static inline const QStringList kTabScreens{ScreenName::kMainMenuVC, ScreenName::kDeviceListVC,
                                                ScreenName::kOnlineTrackVC, ScreenName::kDeviceWarningVC};

    ShellSession()
        : SimulatorSession(ServiceClient::Form)
    {
        forgetSettings();
        for (const QString &name : kTabScreens)
            ScreenFactory::registerScreen(name, [](const QVariantMap &) { return new Screen; });
        Screen::setAnimationsEnabled(false);
    }

    ~ShellSession()
    {
        Screen::setAnimationsEnabled(true);
        forgetSettings();
        for (const QString &name : kTabScreens)
            ScreenFactory::unregisterScreen(name);
        registerDeviceScreens();
    }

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

private:
    LastingOverlays m_overlays;
};
