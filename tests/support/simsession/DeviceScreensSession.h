#pragma once

#include "SimulatorSession.h"

#include "DBManager.h"
#include "HelperSettings.h"
#include "HelperViews.h"
#include "Screen.h"
#include "SettingsKeys.h"
#include "Singleton.h"
#include "TipAnimationView.h"

#include <QJsonObject>

// The simulator as the app's service, and the app's shared state as after a login of account: JSON bodies,
// the session cookie on the client and in the settings with the login names, no current device. Animations
// are off and banners and notices short.
class DeviceScreensSession : public SimulatorSession
{
public:
    explicit DeviceScreensSession(const QString &account = QStringLiteral("demo"))
        : SimulatorSession(ServiceClient::Json)
    {
        m_cookie = QStringLiteral("ASP.NET_SessionId=") + QString::fromLatin1(sim().startSession(account));
        ServiceClient::sharedClient().setHeader("Cookie", m_cookie);
        Helper::saveSettingValue(m_cookie, SettingsKeys::kCookie);
        Helper::saveSettingValue(account, SettingsKeys::kLoginName);
        Helper::saveSettingValue(account, SettingsKeys::kLoginName2);
        Singleton::shared().setLastSerialnumber(QString());
        DBManager::deleteAllMobileDevice();

        Screen::setAnimationsEnabled(false);
        using std::chrono::milliseconds;
        TipAnimationView::setTiming({milliseconds(1), milliseconds(1), milliseconds(20)});
        Helper::setNoticeTiming({milliseconds(1), milliseconds(1)});
    }

    ~DeviceScreensSession()
    {
        Singleton::shared().setLastSerialnumber(QString());
        DBManager::deleteAllMobileDevice();
    }

    QString cookie() const { return m_cookie; }

    // The "Opt" (or "opt") object of a recorded list request.
    static QJsonObject opt(const RecordedRequest &request, const QString &member = QStringLiteral("Opt"))
    {
        return request.json.toObject().value(member).toObject();
    }

private:
    QString m_cookie;
};
