/*
 * Turns the service's date texts into UTC times: both readers take a leading integer with
 * leadingInteger and pass whole seconds to fromSeconds, differing in where the number stands and
 * whether it is milliseconds.
 */
#include "ServiceDates.h"

#include <QLoggingCategory>

#include <charconv>

// Only warnings and above show by default, so the debug lines of getDateString need this category
// enabled.
Q_LOGGING_CATEGORY(lcDates, "vg.dates", QtWarningMsg)

namespace {

// The leading decimal integer of text (optional "-" or "+"); 0 when there is none. 64-bit, saturating.
qint64 leadingInteger(QStringView text)
{
    // Takes an optional first sign and the digits after it, stopping at any other character:
    // "1389189000000+0800" yields "1389189000000".
    QByteArray digits;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool sign = digits.isEmpty() && (u == u'-' || u == u'+');
        if (!sign && (u < u'0' || u > u'9'))
            break;
        digits.append(char(u));
    }
    // from_chars rejects "+", so it is stepped over; a lone sign or no digits at all gives 0.
    const char *begin = digits.constData() + (digits.startsWith('+') ? 1 : 0);
    qint64 result = 0;
    const auto [end, error] = std::from_chars(begin, digits.constData() + digits.size(), result);
    if (error == std::errc::result_out_of_range)
        return digits.startsWith('-') ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    return error == std::errc() ? result : 0;
}

QDateTime fromSeconds(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
}

} // namespace

namespace Tool {

std::optional<QDateTime> getDateFromStringSince1970(const QString &text)
{
    if (text.size() < 7)
        return std::nullopt;
    // Skips the six-character prefix by position and drops the last character; a text of exactly
    // seven characters leaves nothing and gives the epoch.
    const QStringView digits = QStringView(text).sliced(6, text.size() - 7);
    return fromSeconds(leadingInteger(digits) / 1000);
}

} // namespace Tool

namespace Helper {

std::optional<QDateTime> getDateString(const QString &text)
{
    const qsizetype open = text.lastIndexOf(QLatin1Char('('));
    const qsizetype close = text.lastIndexOf(QLatin1Char(')'));
    if (open < 0 || close < 0 || open > close)
        return std::nullopt;
    const QStringView inner = QStringView(text).sliced(open + 1, close - open - 1);
    if (inner.isEmpty())
        return std::nullopt;
    const qint64 number = leadingInteger(inner);
    if (inner.size() >= 13) {
        const QDateTime date = fromSeconds(number / 1000);
        qCDebug(lcDates) << "time1=" << date;
        return date;
    }
    const QDateTime date = fromSeconds(number);
    qCDebug(lcDates) << "time=" << date;
    return date;
}

} // namespace Helper
