#pragma once

#include "AppConfig.h"
#include "DBManager.h"
#include "HelperSettings.h"
#include "HelperViews.h"
#include "NetworkActivity.h"
#include "Screen.h"
#include "ServiceClient.h"
#include "ServiceSimulator.h"
#include "SettingsKeys.h"
#include "Singleton.h"
#include "TipAnimationView.h"

#include <QJsonObject>
#include <QTest>

#include <memory>

// The simulator on 127.0.0.1, port 0, and the app's shared state as after a login of account: the
// client pointed at the simulator with JSON bodies, the session cookie and the login names stored, no
// current device. Animations are off and banners and notices short.
class DeviceScreensSession
{
public:
    explicit DeviceScreensSession(const QString &account = QStringLiteral("demo"))
        : m_savedRuntime(AppConfig::runtime())
        , m_sim(std::make_unique<ServiceSimulator>())
    {
        QVERIFY(m_sim->listen());
        RuntimeConfig runtime = m_savedRuntime;
        runtime.serviceRoot = m_sim->root().toString();
        runtime.accessKey = QString::fromLatin1(ServiceSimulator::kDefaultAccessKey);
        AppConfig::setRuntime(runtime);
        ServiceClient &client = ServiceClient::sharedClient();
        client.setServiceRoot(runtime.serviceRoot);
        client.setBodyEncoding(ServiceClient::Json);
        m_cookie = QStringLiteral("ASP.NET_SessionId=") + QString::fromLatin1(m_sim->startSession(account));
        client.setHeader("Cookie", m_cookie);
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
        ServiceClient::sharedClient().setHeader("Cookie", std::nullopt);
        AppConfig::setRuntime(m_savedRuntime);
        Singleton::shared().setLastSerialnumber(QString());
        DBManager::deleteAllMobileDevice();
    }

    ServiceSimulator &sim() { return *m_sim; }
    QString cookie() const { return m_cookie; }

    // The "Opt" (or "opt") object of a recorded list request.
    static QJsonObject opt(const RecordedRequest &request, const QString &member = QStringLiteral("Opt"))
    {
        return request.json.toObject().value(member).toObject();
    }

    // True once every request the screens sent has been answered (or given up).
    static bool idle() { return NetworkActivity::shared().count() == 0; }

private:
    RuntimeConfig m_savedRuntime;
    std::unique_ptr<ServiceSimulator> m_sim;
    QString m_cookie;
};
