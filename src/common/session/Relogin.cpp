#include "Relogin.h"

#include "AccountReaders.h"
#include "AppConfig.h"
#include "HelperSettings.h"
#include "NotificationCenter.h"
#include "ServiceClient.h"
#include "ServiceRequest.h"
#include "SessionCookie.h"
#include "SessionEpoch.h"
#include "SettingsKeys.h"

#include <QJsonObject>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcRelogin, "vg.session", QtWarningMsg)

Relogin::Relogin(QObject *parent)
    : QObject(parent)
{
}

bool Relogin::start()
{
    const std::optional<QString> loginName = Helper::readSettingsByKey(SettingsKeys::kLoginName2);
    const std::optional<QString> password = Helper::readSettingsByKey(SettingsKeys::kPassword);
    if (!Helper::isNOTStringNullOrWhitespace(loginName) || !Helper::isNOTStringNullOrWhitespace(password))
        return false;

    const QJsonObject parameters{{QStringLiteral("LoginName"), *loginName},
                                 {QStringLiteral("PassWord"), *password},
                                 {QStringLiteral("Key"), AppConfig::runtime().accessKey}};
    const Sent sent{m_loginGeneration, ++m_sentCount, SessionEpoch::current(), *loginName};
    // Its own sequence rule decides which answer applies, so no answer is dropped as stale here.
    ServiceRequest::operation(QStringLiteral("Login"), parameters)
        .session(ServiceRequest::Session::Current)
        .keepsStale()
        .fetch(this, [this, sent](const ServiceCall &call) {
            if (call.failure != ServiceCall::Failure::None) {
                qCWarning(lcRelogin).noquote() << QStringLiteral("error:%1").arg(call.errorText);
                Q_EMIT finished(false);
                return;
            }
            answered(call, sent);
        });
    return true;
}

void Relogin::answered(const ServiceCall &call, const Sent &sent)
{
    if (!Tool::readLoginResultFromJson(call.responseText())) {
        Q_EMIT finished(false);
        return;
    }
    if (isStale(sent)) {
        qCDebug(lcRelogin) << "stale relogin answer ignored";
        Q_EMIT finished(false);
        return;
    }
    m_appliedSequence = sent.sequence;
    SessionCookie::capture(call, ServiceClient::sharedClient());
    NotificationCenter::defaultCenter().post(QStringLiteral("notice_recover_from"));
    Q_EMIT finished(true);
}

bool Relogin::isStale(const Sent &sent) const
{
    // A logout, a login of the login screen, a change of user or a newer relogin applied since the request
    // went out: its cookie would log the user in again or replace the newer session.
    return sent.sessionEpoch != SessionEpoch::current() || sent.generation != m_loginGeneration
        || sent.sequence < m_appliedSequence
        || Helper::readSettingsByKey(SettingsKeys::kLoginName2) != sent.loginName;
}
