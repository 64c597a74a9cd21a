/*
 * Sends the fence command and turns its outcome into a log line on failure, then the optional
 * callback, then the alert, in that order. It also parses a typed radius.
 */
#include "GeofenceCommand.h"

#include "AlertBox.h"
#include "TrackingLogging.h"
#include "TrackingRequests.h"
#include "Texts.h"

#include <QCoreApplication>

namespace GeofenceCommand {

void send(bool arm, const QString &serialNumber, int width, std::function<void(bool)> done)
{
    TrackingRequests::fence(arm, serialNumber, width)
        .command(QCoreApplication::instance(), [done = std::move(done)](bool succeeded, const ServiceCall &call) {
            if (!succeeded)
                qCDebug(lcTracking) << "fence command failed:" << call.errorText;
            if (done)
                done(succeeded);
            AlertBox::present(Texts::text(QStringLiteral("prompt")),
                              succeeded ? Texts::text(QStringLiteral("success")) : Texts::text(QStringLiteral("failure")),
                              Texts::text(QStringLiteral("done")));
        });
}

std::optional<int> radiusFromText(const QString &text)
{
    // Always the C locale, surrounding blanks ignored; beyond the range of int it fails.
    bool ok = false;
    const int value = text.toInt(&ok);
    // "1.5" or "abc" fail toInt; 0 and negative numbers fail the lower bound.
    if (!ok || value < 1)
        return std::nullopt;
    return value;
}

} // namespace GeofenceCommand
