#include "DeviceTokenUpload.h"

#include "ActivityToken.h"
#include "DeviceScreensLogging.h"
#include "HelperSettings.h"
#include "ServiceClient.h"
#include "SessionCookie.h"

#include <QJsonObject>

namespace DeviceTokenUpload {

QString tokenText(const std::optional<QString> &token)
{
    if (!token)
        return QStringLiteral(" ");
    return QStringLiteral("%1_%2_%3_%4_%5")
        .arg(*token, QStringLiteral("KVD"), QStringLiteral("brenmark"), Helper::appVersion(), QStringLiteral("PRO"));
}

void uploadDeviceToken(const std::optional<QString> &token)
{
    const QJsonObject parameters{{QStringLiteral("Token"), tokenText(token)}};
    qCDebug(lcHome) << "token upload" << parameters;
    auto activity = ActivityToken::begin();
    ServiceClient &client = ServiceClient::sharedClient();
    SessionCookie::applyStored(client);
    client.postURL(
        client.operationURL(QStringLiteral("/Server/Mobileservice.asmx/SaveAppleToken")), parameters, &client,
        [activity](const ServiceCall &, const QByteArray &) {
            activity->end();
            qCDebug(lcHome) << "success";
        },
        [activity](const ServiceCall &, const QString &error) {
            activity->end();
            qCWarning(lcHome).noquote() << QStringLiteral("Error:%1").arg(error);
        });
}

} // namespace DeviceTokenUpload
