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
    qsizetype i = 0;
    while (i < text.size() && (text.at(i) == QLatin1Char(' ') || text.at(i) == QLatin1Char('\t')))
        ++i;
    if (i == text.size())
        return 0;
    bool negative = false;
    if (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))
        negative = text.at(i++) == QLatin1Char('-');
    qint64 value = 0;
    qsizetype digits = 0;
    for (; i < text.size() && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9'); ++i, ++digits) {
        value = value * 10 + (text.at(i).unicode() - '0');
        if (value > kMaxRadius)
            return std::nullopt;
    }
    if (digits == 0 || negative || value < 1)
        return std::nullopt;
    return int(value);
}

} // namespace GeofenceCommand
