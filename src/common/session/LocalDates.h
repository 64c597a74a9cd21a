#pragma once

#include <QByteArrayView>
#include <QDateTime>
#include <QString>

#include <optional>

// Dates as the local texts the application shows, stores and sends. They are written and read with the
// C locale in the local time zone, so no system locale can change their digits.
namespace LocalDates {

inline constexpr const char *kLocalPattern = "MM/dd/yyyy HH:mm:ss";   // settings and requests
inline constexpr const char *kStorePattern = "yyyy/MM/dd HH:mm:ss";   // the local database
inline constexpr const char *kShownPattern = "yyyy-MM-dd HH:mm:ss";   // service dates shown as they came

// The date in the local zone written with a pattern of the fields yyyy MM dd HH mm ss and separators.
QString format(const QDateTime &date, const char *pattern);
// Reads text written with such a pattern: every field exactly as wide as in the pattern, ASCII digits only,
// separators as given. None when it does not match or names no valid local date (nor a time the clocks skip);
// a time of the hour repeated when clocks go back reads as its first pass, the earlier of its two instants.
std::optional<QDateTime> parse(QStringView text, const char *pattern);
std::optional<QDateTime> parse(QByteArrayView utf8, const char *pattern);
// The fields of such a text read as if they were UTC: milliseconds since 1970, without any zone.
std::optional<qint64> parseFields(QByteArrayView utf8, const char *pattern);

// A text the service sends where a date may stand, for the screen: a service date ("/Date(ms)/",
// "/Date(ms+hhmm)/", "/Date(ms-hhmm)/") as a local kShownPattern text, any other text as it came.
QString shownText(const QString &text);

} // namespace LocalDates

namespace Tool {

// "MM/dd/yyyy HH:mm:ss" in the local zone, read as LocalDates::parse reads; none when the text does not match.
std::optional<QDateTime> dateFromString(const QString &text);
// The date as "MM/dd/yyyy HH:mm:ss" in the local zone; none for no date.
std::optional<QString> stringFromDate(const std::optional<QDateTime> &date);

// The replay window of a device: the stored texts when non-blank, else (not stored) the present and six hours
// before it as its text reads back. A stored text is handed out as it is, even when it does not match the
// pattern.
QString readStartTime4Device(const QString &serialNumber, const QDateTime &now = QDateTime::currentDateTime());
QString readEndTime4Device(const QString &serialNumber, const QDateTime &now = QDateTime::currentDateTime());
// Stores the window's ends as local texts; false when the date is invalid or the write failed.
bool saveStartTime(const QDateTime &date, const QString &serialNumber);
bool saveEndTime(const QDateTime &date, const QString &serialNumber);

} // namespace Tool
