/*
 * Implements the date helpers on QDateTime. Calendar work converts the date to local time and uses
 * its calendar date, while the second, minute and hour units add elapsed time to the date as
 * given. breakDown and assemble convert between QDateTime and the qint64 fields of
 * DateInformation, and assemble refuses any field outside int before Qt sees it.
 */
#include "DateAdditions.h"

#include "Texts.h"

#include <QLocale>

namespace {

DateInformation breakDown(const QDateTime &date)
{
    const QDate day = date.date();
    const QTime time = date.time();
    // Qt numbers Monday 1 to Sunday 7; % 7 + 1 moves Sunday to 1 (7 % 7 + 1), Monday to 2 and
    // Saturday to 7.
    return DateInformation{day.day(), day.month(), day.year(), day.dayOfWeek() % 7 + 1,
                           time.minute(), time.hour(), time.second()};
}

bool fitsInt(qint64 value)
{
    return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
}

// The fields as a local date and time; invalid when one is out of range.
std::pair<QDate, QTime> assemble(const DateInformation &information)
{
    const DateInformation &i = information;
    // Any out-of-int field gives a default QDate and QTime, both invalid, which the callers test.
    if (!fitsInt(i.year) || !fitsInt(i.month) || !fitsInt(i.day) || !fitsInt(i.hour) || !fitsInt(i.minute)
        || !fitsInt(i.second))
        return {};
    return {QDate(int(i.year), int(i.month), int(i.day)), QTime(int(i.hour), int(i.minute), int(i.second))};
}

} // namespace

namespace DateAdditions {

qint64 unixTimestampFromDate(const QDateTime &date)
{
    // Division truncates toward zero, as dropping the fraction of a negative time does.
    return date.toMSecsSinceEpoch() / 1000;
}

qint64 unixTimestampNow()
{
    return unixTimestampFromDate(QDateTime::currentDateTime());
}

QDateTime date(const QDateTime &date, qint64 amount, int unit)
{
    // Calendar units count in the local calendar, so a day keeps its clock time across a DST change.
    const QDateTime local = date.toLocalTime();
    switch (unit) {
    // Elapsed-time units work on the original date, so across a DST change the local clock reading
    // moves by the offset difference as well.
    case Seconds: return date.addSecs(amount);
    case Minutes: return date.addSecs(amount * 60);
    case Hours: return date.addSecs(amount * 3600);
    case Days: return local.addDays(amount);
    case Weeks: return local.addDays(amount * 7);
    // Qt clamps to the month's last valid day, so January 31 plus one month gives the last day of
    // February; an amount outside int gives an invalid date.
    case Months: return fitsInt(amount) ? local.addMonths(int(amount)) : QDateTime();
    case Years: return fitsInt(amount) ? local.addYears(int(amount)) : QDateTime();
    // An unknown unit returns the date as passed, not converted to local time.
    default: return date;
    }
}

QDateTime yesterday(const QDateTime &now)
{
    return now.toLocalTime().addDays(-1);
}

QDateTime month(const QDateTime &now)
{
    return monthDate(now);
}

QDateTime monthDate(const QDateTime &date)
{
    const QDate day = date.toLocalTime().date();
    // startOfDay gives local midnight of the first day of that month.
    return QDate(day.year(), day.month(), 1).startOfDay();
}

int weekday(const QDateTime &date)
{
    return date.toLocalTime().date().dayOfWeek() % 7 + 1;
}

QDateTime timelessDate(const QDateTime &date)
{
    return date.toLocalTime().date().startOfDay();
}

QDateTime monthlessDate(const QDateTime &date)
{
    return monthDate(date);
}

bool isSameDay(const QDateTime &date, const QDateTime &other)
{
    return date.toLocalTime().date() == other.toLocalTime().date();
}

int monthsBetweenDate(const QDateTime &date, const QDateTime &other)
{
    const QDate a = date.toLocalTime().date();
    const QDate b = other.toLocalTime().date();
    // Counts month indices only, ignoring days: January 31 and February 1 of one year give 1, and
    // two dates in the same month give 0.
    const qint64 months = (qint64(a.year()) * 12 + a.month()) - (qint64(b.year()) * 12 + b.month());
    return int(qAbs(months));
}

qint64 daysBetweenDate(const QDateTime &date, const QDateTime &other)
{
    // Elapsed seconds divided by 86400 and truncated: 23 hours apart gives 0, and across a DST
    // change a calendar day can be 23 or 25 hours.
    return qAbs(date.secsTo(other)) / 86400;
}

bool isToday(const QDateTime &date, const QDateTime &now)
{
    return isSameDay(date, now);
}

QDateTime dateByAddingDays(const QDateTime &date, qint64 days)
{
    return date.toLocalTime().addDays(days);
}

QDateTime dateWithDatePart(const QDateTime &datePart, const QDateTime &timePart)
{
    const QTime time = timePart.toLocalTime().time();
    // Only hour and minute are taken from timePart, so seconds and milliseconds become zero;
    // datePart's own time is ignored.
    return QDateTime(datePart.toLocalTime().date(), QTime(time.hour(), time.minute()));
}

QString monthString(const QDateTime &date)
{
    return QLocale(Texts::language()).toString(date.toLocalTime(), QStringLiteral("MMMM"));
}

QString yearString(const QDateTime &date)
{
    // The C locale keeps the year in ASCII digits whatever the application's language.
    return QLocale::c().toString(date.toLocalTime(), QStringLiteral("yyyy"));
}

DateInformation dateInformation(const QDateTime &date)
{
    // breakDown reads the fields as they are stored in the date it receives, so the date is made
    // local first.
    return breakDown(date.toLocalTime());
}

DateInformation dateInformationWithTimeZone(const QDateTime &date, const QTimeZone &zone)
{
    return breakDown(date.toTimeZone(zone));
}

QDateTime dateFromDateInformation(const DateInformation &information)
{
    const auto [day, time] = assemble(information);
    // An impossible date such as month 13 or hour 24 returns a default, invalid QDateTime.
    if (!day.isValid() || !time.isValid())
        return {};
    return QDateTime(day, time);
}

QDateTime dateFromDateInformation(const DateInformation &information, const QTimeZone &zone)
{
    const auto [day, time] = assemble(information);
    if (!day.isValid() || !time.isValid())
        return {};
    return QDateTime(day, time, zone);
}

QString dateInformationDescriptionWithInformation(const DateInformation &information)
{
    const DateInformation &i = information;
    // Fields are not zero-padded: month 3, day 7, year 2024 at 9:05:00 gives "3 7 2024 9:5:0".
    return QStringLiteral("%1 %2 %3 %4:%5:%6")
        .arg(QString::number(i.month), QString::number(i.day), QString::number(i.year), QString::number(i.hour),
             QString::number(i.minute), QString::number(i.second));
}

} // namespace DateAdditions
