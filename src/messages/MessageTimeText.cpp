/*
 * Turns message times into the short texts of the message tab and the bubbles. Both texts share
 * one day-age rule: age 0 gives the clock, age 1 gives a text from Texts, and other ages give a
 * date pattern.
 */
#include "MessageTimeText.h"

#include "Texts.h"

#include <QLocale>

#include <algorithm>
#include <limits>

namespace MessageTimeText {

namespace {
// Digits of these texts never follow the system's number system.
QString format(const QDateTime &time, const QString &pattern)
{
    // The C locale keeps digits Latin, and any month or day names in a pattern come out as the C
    // locale writes them.
    return QLocale::c().toString(time.toLocalTime(), pattern);
}
} // namespace

int ageInDays(const QDateTime &time, const QDateTime &now)
{
    // Positive when time is before now.
    const qint64 seconds = time.secsTo(now);
    // Clamping makes the extremes ±24855 days instead of overflowing int.
    const qint64 clamped = std::clamp<qint64>(seconds, std::numeric_limits<qint32>::min(),
                                              std::numeric_limits<qint32>::max());
    // The division truncates toward zero: 90000 s gives 1, -3600 s (an hour ahead) gives 0, and
    // -90000 s gives -1, which takes the date branch.
    return int(clamped / 86400);
}

QString clockText(const QDateTime &time)
{
    return format(time, QStringLiteral("HH:mm"));
}

QString tabText(const std::optional<QDateTime> &time, const QDateTime &now)
{
    if (!time || !time->isValid())
        return {};
    // A message 30 hours old has age 1.
    switch (ageInDays(*time, now)) {
    case 0:
        return clockText(*time);
    case 1:
        return Texts::text(QStringLiteral("message_time"));
    default:
        return format(*time, Texts::text(QStringLiteral("message_date")));
    }
}

QString bubbleText(const std::optional<QDateTime> &time, const QDateTime &now)
{
    if (!time || !time->isValid())
        return {};
    switch (ageInDays(*time, now)) {
    case 0:
        return clockText(*time);
    case 1:
        // The clock text fills the lowest %-marker, so a message 26 hours old sent at 09:05 gets
        // that text with "09:05".
        return Texts::text(QStringLiteral("message_bubble_yesterday")).arg(clockText(*time));
    default:
        return format(*time, Texts::text(QStringLiteral("message_bubble_date")));
    }
}

} // namespace MessageTimeText
