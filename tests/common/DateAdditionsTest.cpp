/*
 * Tests DateAdditions calendar arithmetic on local times built by the local helper, along with its
 * Unix timestamps, DateInformation conversions and language-dependent month names. It also tests
 * ObjectAddition::performSelector calling methods of Callee by name. Callee counts every call it
 * receives, so the test can show that rejected calls never reach a method.
 * monthNameFollowsTheApplicationLanguage changes the language through Texts and sets it back to
 * the system UI languages after its checks.
 */
#include "DateAdditions.h"
#include "ObjectAddition.h"
#include "TestRegistry.h"
#include "Texts.h"

#include <QLocale>
#include <QTest>

namespace {

// Hour, minute and second default to zero, so a date-only call means local midnight.
QDateTime local(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

// Receives calls by name.
class Callee : public QObject
{
    Q_OBJECT
public:
    // Each method increments this counter. join and touch can be found by name because they are
    // Q_INVOKABLE, and half because it is a slot.
    int calls = 0;
    Q_INVOKABLE QString join(const QString &a, int b) { ++calls; return a + QString::number(b); }
    Q_INVOKABLE void touch() { ++calls; }
public Q_SLOTS:
    double half(double value) { ++calls; return value / 2; }
};

} // namespace

class DateAdditionsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Units 0 to 6 run from seconds to years, and any other value, including negatives, leaves the
    // date unchanged. Traced from the base day 31 at 10:20:30: minus 31 seconds gives 10:19:59,
    // and plus 14 hours crosses midnight to 0:20:30. Plus one month clamps to day 29, because the
    // base year is a leap year.
    void addUnits_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<qint64>("amount");
        QTest::addColumn<QDateTime>("expected");
        const QDateTime base = local(2024, 1, 31, 10, 20, 30);
        QTest::newRow("seconds") << 0 << qint64(-31) << local(2024, 1, 31, 10, 19, 59);
        QTest::newRow("minutes") << 1 << qint64(45) << local(2024, 1, 31, 11, 5, 30);
        QTest::newRow("hours") << 2 << qint64(14) << local(2024, 2, 1, 0, 20, 30);
        QTest::newRow("days") << 3 << qint64(1) << local(2024, 2, 1, 10, 20, 30);
        QTest::newRow("weeks") << 4 << qint64(-1) << local(2024, 1, 24, 10, 20, 30);
        QTest::newRow("months clamp the day") << 5 << qint64(1) << local(2024, 2, 29, 10, 20, 30);
        QTest::newRow("years") << 6 << qint64(2) << local(2026, 1, 31, 10, 20, 30);
        QTest::newRow("unit 7 leaves it") << 7 << qint64(5) << base;
        QTest::newRow("negative unit leaves it") << -1 << qint64(5) << base;
    }
    void addUnits()
    {
        QFETCH(int, unit);
        QFETCH(qint64, amount);
        QFETCH(QDateTime, expected);
        QCOMPARE(DateAdditions::date(local(2024, 1, 31, 10, 20, 30), amount, unit), expected);
    }

    // monthsBetweenDate gives 3 in either argument order from the 11th month to the 2nd of the
    // next year. daysBetweenDate counts whole days, so one second short of two days gives 1.
    // dateWithDatePart takes the date from the first argument and the hour and minute from the
    // second, and drops the seconds.
    void calendarDays()
    {
        QCOMPARE(DateAdditions::yesterday(local(2024, 3, 1, 9, 15, 7)), local(2024, 2, 29, 9, 15, 7));
        QCOMPARE(DateAdditions::yesterday(local(2023, 1, 1, 0, 0, 1)), local(2022, 12, 31, 0, 0, 1));
        QCOMPARE(DateAdditions::month(local(2024, 5, 17, 13, 0)), local(2024, 5, 1));
        QCOMPARE(DateAdditions::monthlessDate(local(2024, 5, 17, 13, 0)), local(2024, 5, 1));
        QCOMPARE(DateAdditions::timelessDate(local(2024, 5, 17, 13, 44, 2)), local(2024, 5, 17));
        QCOMPARE(DateAdditions::dateByAddingDays(local(2024, 12, 31, 8), 1), local(2025, 1, 1, 8));
        QCOMPARE(DateAdditions::weekday(local(2024, 6, 2)), 1);   // a Sunday
        QCOMPARE(DateAdditions::weekday(local(2024, 6, 8)), 7);   // a Saturday
        QVERIFY(DateAdditions::isSameDay(local(2024, 6, 2, 0, 0, 0), local(2024, 6, 2, 23, 59, 59)));
        QVERIFY(!DateAdditions::isSameDay(local(2024, 6, 2), local(2023, 6, 2)));
        QVERIFY(DateAdditions::isToday(local(2024, 6, 2, 5), local(2024, 6, 2, 22)));
        QCOMPARE(DateAdditions::monthsBetweenDate(local(2023, 11, 30), local(2024, 2, 1)), 3);
        QCOMPARE(DateAdditions::monthsBetweenDate(local(2024, 2, 1), local(2023, 11, 30)), 3);
        QCOMPARE(DateAdditions::daysBetweenDate(local(2024, 1, 1, 12), local(2024, 1, 3, 11, 59, 59)), qint64(1));
        QCOMPARE(DateAdditions::daysBetweenDate(local(2024, 1, 3, 12), local(2024, 1, 1, 12)), qint64(2));
        QCOMPARE(DateAdditions::dateWithDatePart(local(2024, 7, 9, 1, 2, 3), local(2020, 1, 1, 18, 45, 59)),
                 local(2024, 7, 9, 18, 45));
    }

    // The milliseconds are dropped. At -1500 ms the result is -1, so a negative time rounds toward
    // zero. The check on the current time allows one second, because the two clocks are read at
    // different moments.
    void timestampsAre64Bit()
    {
        QCOMPARE(DateAdditions::unixTimestampFromDate(QDateTime::fromMSecsSinceEpoch(4102444800999LL, Qt::UTC)),
                 qint64(4102444800));   // 2100-01-01, beyond 32 bits
        QCOMPARE(DateAdditions::unixTimestampFromDate(QDateTime::fromMSecsSinceEpoch(-1500, Qt::UTC)), qint64(-1));
        QVERIFY(qAbs(DateAdditions::unixTimestampNow() - QDateTime::currentSecsSinceEpoch()) <= 1);
    }

    // Fields are qint64, and weekday counts Sunday as 1. The description is month, day and year,
    // then hour:minute:second without zero padding. In the Tokyo zone, 20:00 UTC becomes 5:00 on
    // the next day, and converting back with the same zone must give the original instant. Month
    // 13, and a month beyond the int range, both give an invalid date.
    void dateInformation()
    {
        const QDateTime date = local(2024, 6, 2, 21, 5, 9);
        const DateInformation info = DateAdditions::dateInformation(date);
        QCOMPARE(info.year, qint64(2024));
        QCOMPARE(info.month, qint64(6));
        QCOMPARE(info.day, qint64(2));
        QCOMPARE(info.weekday, qint64(1));
        QCOMPARE(info.hour, qint64(21));
        QCOMPARE(info.minute, qint64(5));
        QCOMPARE(info.second, qint64(9));
        QCOMPARE(DateAdditions::dateFromDateInformation(info), date);
        QCOMPARE(DateAdditions::dateInformationDescriptionWithInformation(info), QStringLiteral("6 2 2024 21:5:9"));

        const QTimeZone tokyo("Asia/Tokyo");
        const QDateTime utc = QDateTime(QDate(2024, 6, 2), QTime(20, 0), Qt::UTC);
        const DateInformation there = DateAdditions::dateInformationWithTimeZone(utc, tokyo);
        QCOMPARE(there.day, qint64(3));
        QCOMPARE(there.hour, qint64(5));
        QCOMPARE(DateAdditions::dateFromDateInformation(there, tokyo), utc);

        DateInformation invalid = info;
        invalid.month = 13;
        QVERIFY(!DateAdditions::dateFromDateInformation(invalid).isValid());
        invalid.month = qint64(1) << 40;
        QVERIFY(!DateAdditions::dateFromDateInformation(invalid).isValid());
    }

    // The month name follows the language set through Texts, while the year is plain digits.
    void monthNameFollowsTheApplicationLanguage()
    {
        const QDateTime march = local(2024, 3, 10);
        Texts::useLanguages({QStringLiteral("zh-Hans-CN")});
        QCOMPARE(DateAdditions::monthString(march), QStringLiteral("三月"));
        Texts::useLanguages({QStringLiteral("en-US")});
        QCOMPARE(DateAdditions::monthString(march), QStringLiteral("March"));
        QCOMPARE(DateAdditions::yearString(march), QStringLiteral("2024"));
        Texts::useLanguages(QLocale::system().uiLanguages());
    }

    // The string "5" is converted to a double, so half returns 2.5. touch returns no value, so its
    // result is invalid, yet it still runs, which brings calls to 3.
    void callByName()
    {
        Callee callee;
        QCOMPARE(ObjectAddition::performSelector(&callee, "join", {QStringLiteral("a"), 7}), QVariant(QStringLiteral("a7")));
        QCOMPARE(ObjectAddition::performSelector(&callee, "half", {QStringLiteral("5")}), QVariant(2.5));
        QVERIFY(!ObjectAddition::performSelector(&callee, "touch", {}).isValid());
        QCOMPARE(callee.calls, 3);
        // No such method, another number of arguments, an argument that does not convert: nothing is called.
        QVERIFY(!ObjectAddition::performSelector(&callee, "missing", {}).isValid());
        QVERIFY(!ObjectAddition::performSelector(&callee, "join", {QStringLiteral("a")}).isValid());
        QVERIFY(!ObjectAddition::performSelector(&callee, "half", {QVariant::fromValue(QSize(1, 2))}).isValid());
        // A null object also returns an invalid result, and nothing is called.
        QVERIFY(!ObjectAddition::performSelector(nullptr, "touch", {}).isValid());
        QCOMPARE(callee.calls, 3);
    }
};

VG_TEST(DateAdditionsTest)
#include "DateAdditionsTest.moc"
