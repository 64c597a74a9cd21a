#include "LocalDates.h"

#include "HelperSettings.h"
#include "ServiceDates.h"
#include "SettingsKeys.h"

#include <QLocale>
#include <QRegularExpression>

namespace {

constexpr qint64 kDefaultWindowSeconds = 6 * 60 * 60;
constexpr qint64 kDayMs = 24 * 60 * 60 * 1000;

struct Fields
{
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;

    int *field(char letter)
    {
        switch (letter) {
        case 'y': return &year;
        case 'M': return &month;
        case 'd': return &day;
        case 'H': return &hour;
        case 'm': return &minute;
        case 's': return &second;
        default: return nullptr;
        }
    }
};

// Walks the pattern and the text side by side; a field letter takes one ASCII digit of the text. None when
// the text does not match or names no valid date and time.
template<typename Char>
std::optional<std::pair<QDate, QTime>> parseFixed(const Char *text, qsizetype size, const char *pattern)
{
    Fields fields;
    qsizetype i = 0;
    for (const char *p = pattern; *p; ++p, ++i) {
        if (i >= size)
            return std::nullopt;
        const auto c = static_cast<char16_t>(text[i]);
        if (int *field = fields.field(*p)) {
            if (c < u'0' || c > u'9')
                return std::nullopt;
            *field = *field * 10 + int(c - u'0');
        } else if (c != static_cast<char16_t>(static_cast<unsigned char>(*p))) {
            return std::nullopt;
        }
    }
    if (i != size || !QTime::isValid(fields.hour, fields.minute, fields.second))
        return std::nullopt;
    const QDate date(fields.year, fields.month, fields.day);
    if (!date.isValid())
        return std::nullopt;
    return std::pair(date, QTime(fields.hour, fields.minute, fields.second));
}

// The instant a local date and time names; none in the hour skipped when clocks go forward. In the hour
// repeated when they go back it names two, and the C library answers with either, after the offset it used
// last; this takes the earlier (the offset in effect before the change, Qt's default from 6.7 on), so a text
// reads the same whatever was read before it.
std::optional<QDateTime> localInstant(QDate day, QTime time)
{
    const QDateTime picked(day, time);
    if (!picked.isValid())
        return std::nullopt;
    const qint64 pickedMs = picked.toMSecsSinceEpoch();
    const qint64 wallMs = QDateTime(day, time, Qt::UTC).toMSecsSinceEpoch();
    // Offsets change months apart: a day before, the offset is the one before any change near the text.
    const int before = QDateTime::fromMSecsSinceEpoch(pickedMs - kDayMs).offsetFromUtc();
    const qint64 earlierMs = wallMs - before * 1000LL;
    if (earlierMs < pickedMs && QDateTime::fromMSecsSinceEpoch(earlierMs).offsetFromUtc() == before)
        return QDateTime::fromMSecsSinceEpoch(earlierMs);
    return picked;
}

template<typename Char>
std::optional<QDateTime> parseLocal(const Char *text, qsizetype size, const char *pattern)
{
    const auto fields = parseFixed(text, size, pattern);
    if (!fields)
        return std::nullopt;
    return localInstant(fields->first, fields->second);
}

void appendDigits(QString &out, int value, int width)
{
    char digits[8];
    for (int i = width - 1; i >= 0; --i) {
        digits[i] = char('0' + value % 10);
        value /= 10;
    }
    out.append(QLatin1String(digits, width));
}

std::optional<QString> storedWindowEnd(const QString &key)
{
    std::optional<QString> stored = Helper::readSettingsByKey(key);
    if (Helper::isNOTStringNullOrWhitespace(stored))
        return stored;
    return std::nullopt;
}

} // namespace

namespace LocalDates {

QString format(const QDateTime &date, const char *pattern)
{
    if (!date.isValid())
        return {};
    const QDateTime local = date.toLocalTime();
    const QDate day = local.date();
    const QTime time = local.time();
    if (day.year() < 1 || day.year() > 9999)
        return QLocale::c().toString(local, QLatin1String(pattern));
    Fields fields{day.year(), day.month(), day.day(), time.hour(), time.minute(), time.second()};
    QString out;
    out.reserve(qsizetype(qstrlen(pattern)));
    for (const char *p = pattern; *p;) {
        int *field = fields.field(*p);
        if (!field) {
            out.append(QLatin1Char(*p++));
            continue;
        }
        int width = 0;
        for (const char letter = *p; *p == letter; ++p)
            ++width;
        appendDigits(out, *field, width);
    }
    return out;
}

std::optional<QDateTime> parse(QStringView text, const char *pattern)
{
    return parseLocal(text.utf16(), text.size(), pattern);
}

std::optional<QDateTime> parse(QByteArrayView utf8, const char *pattern)
{
    return parseLocal(reinterpret_cast<const unsigned char *>(utf8.data()), utf8.size(), pattern);
}

std::optional<qint64> parseFields(QByteArrayView utf8, const char *pattern)
{
    const auto fields = parseFixed(reinterpret_cast<const unsigned char *>(utf8.data()), utf8.size(), pattern);
    if (!fields)
        return std::nullopt;
    constexpr qint64 kEpochDay = 2440588;   // Julian day of 1970-01-01
    return (fields->first.toJulianDay() - kEpochDay) * 86'400'000 + fields->second.msecsSinceStartOfDay();
}

QString shownText(const QString &text)
{
    // The zone only says where the date was written: the milliseconds alone name the instant.
    static const QRegularExpression serviceDate(QStringLiteral("^/Date\\(-?[0-9]+([+-][0-9]{4})?\\)/$"));
    if (!serviceDate.match(text).hasMatch())
        return text;
    const std::optional<QDateTime> date = Tool::getDateFromStringSince1970(text);
    const QString shown = date ? format(*date, kShownPattern) : QString();
    return shown.isEmpty() ? text : shown;
}

} // namespace LocalDates

namespace Tool {

std::optional<QDateTime> dateFromString(const QString &text)
{
    return LocalDates::parse(QStringView(text), LocalDates::kLocalPattern);
}

std::optional<QString> stringFromDate(const std::optional<QDateTime> &date)
{
    if (!date || !date->isValid())
        return std::nullopt;
    return LocalDates::format(*date, LocalDates::kLocalPattern);
}

QString readStartTime4Device(const QString &serialNumber, const QDateTime &now)
{
    if (std::optional<QString> stored = storedWindowEnd(SettingsKeys::startTimeKey(serialNumber)))
        return *stored;
    // Six hours before the default end as its text reads back: in the second pass of a repeated hour that
    // text names the first, and a start six hours before the present would leave a window of five.
    const std::optional<QDateTime> end = dateFromString(LocalDates::format(now, LocalDates::kLocalPattern));
    return LocalDates::format(end.value_or(now).addSecs(-kDefaultWindowSeconds), LocalDates::kLocalPattern);
}

QString readEndTime4Device(const QString &serialNumber, const QDateTime &now)
{
    if (std::optional<QString> stored = storedWindowEnd(SettingsKeys::endTimeKey(serialNumber)))
        return *stored;
    return LocalDates::format(now, LocalDates::kLocalPattern);
}

bool saveStartTime(const QDateTime &date, const QString &serialNumber)
{
    if (!date.isValid())
        return false;
    return Helper::saveSettingValue(LocalDates::format(date, LocalDates::kLocalPattern),
                                    SettingsKeys::startTimeKey(serialNumber));
}

bool saveEndTime(const QDateTime &date, const QString &serialNumber)
{
    if (!date.isValid())
        return false;
    return Helper::saveSettingValue(LocalDates::format(date, LocalDates::kLocalPattern),
                                    SettingsKeys::endTimeKey(serialNumber));
}

} // namespace Tool
