/*
 * Builds the token text and sends it in one request whose answer is only logged.
 */
#include "DeviceTokenUpload.h"

#include "DeviceScreensLogging.h"
#include "HelperSettings.h"
#include "ServiceClient.h"
#include "ServiceRequest.h"

#include <QJsonObject>

namespace DeviceTokenUpload {

QString tokenText(const std::optional<QString> &token)
{
    // Without a token, a single space goes up instead of the joined text.
    if (!token)
        return QStringLiteral(" ");
    // Joins the token, two fixed words, the app version and a last fixed word with underscores, in
    // that order.
    return QStringLiteral("%1_%2_%3_%4_%5")
        .arg(*token, QStringLiteral("KVD"), QStringLiteral("brenmark"), Helper::appVersion(), QStringLiteral("PRO"));
}

void uploadDeviceToken(const std::optional<QString> &token)
{
    const QJsonObject parameters{{QStringLiteral("Token"), tokenText(token)}};
    qCDebug(lcHome) << "token upload" << parameters;
    // The upload outlives the screen that started it.
    ServiceRequest::operation(QStringLiteral("SaveAppleToken"), parameters)
        .showsActivity()
        .keepsStale()
        .fetch(&ServiceClient::sharedClient(), [](const ServiceCall &call) {
            // Any failure kind other than None logs the error text as a warning.
            if (call.failure == ServiceCall::Failure::None)
                qCDebug(lcHome) << "success";
            else
                qCWarning(lcHome).noquote() << QStringLiteral("Error:%1").arg(call.errorText);
        });
}

} // namespace DeviceTokenUpload
