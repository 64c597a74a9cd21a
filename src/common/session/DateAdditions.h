#pragma once

#include <QDateTime>
#include <QString>
#include <QTimeZone>

// A date broken down into its calendar fields; weekday 1 is Sunday, 7 Saturday.
struct DateInformation
{
    qint64 day = 0;
    qint64 month = 0;
    qint64 year = 0;
    qint64 weekday = 0;
    qint64 minute = 0;
    qint64 hour = 0;
    qint64 second = 0;
};

// Calendar arithmetic and day tests on dates, in the Gregorian calendar and the local zone unless a zone is
// given. "now" parameters default to the current time; tests pass their own.
namespace DateAdditions {

enum Unit { Seconds = 0, Minutes, Hours, Days, Weeks, Months, Years };

// Whole seconds since 1970, the fraction dropped toward zero.
qint64 unixTimestampFromDate(const QDateTime &date);
qint64 unixTimestampNow();

// The date plus amount units (Unit); any other unit leaves the date unchanged.
QDateTime date(const QDateTime &date, qint64 amount, int unit);

// The same clock time on the day before now (the first of a month gives the last of the month before).
QDateTime yesterday(const QDateTime &now = QDateTime::currentDateTime());
// 00:00 on the first day of now's month.
QDateTime month(const QDateTime &now = QDateTime::currentDateTime());

QDateTime monthDate(const QDateTime &date);
int weekday(const QDateTime &date);
QDateTime timelessDate(const QDateTime &date);
QDateTime monthlessDate(const QDateTime &date);
bool isSameDay(const QDateTime &date, const QDateTime &other);
// Months between the first days of the two months, never negative.
int monthsBetweenDate(const QDateTime &date, const QDateTime &other);
// Whole days of elapsed time between the two, never negative.
qint64 daysBetweenDate(const QDateTime &date, const QDateTime &other);
bool isToday(const QDateTime &date, const QDateTime &now = QDateTime::currentDateTime());
QDateTime dateByAddingDays(const QDateTime &date, qint64 days);
// The day of datePart at the hour and minute of timePart; seconds are dropped.
QDateTime dateWithDatePart(const QDateTime &datePart, const QDateTime &timePart);

// The month's full name in the application's language.
QString monthString(const QDateTime &date);
QString yearString(const QDateTime &date);

DateInformation dateInformation(const QDateTime &date);
DateInformation dateInformationWithTimeZone(const QDateTime &date, const QTimeZone &zone);
// Built from year, month, day, hour, minute and second; the weekday is ignored. Invalid when the fields are.
QDateTime dateFromDateInformation(const DateInformation &information);
QDateTime dateFromDateInformation(const DateInformation &information, const QTimeZone &zone);
// "month day year hour:minute:second" as plain numbers.
QString dateInformationDescriptionWithInformation(const DateInformation &information);

} // namespace DateAdditions
