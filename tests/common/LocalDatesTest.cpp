/*
 * Tests the local date texts. Tool::dateFromString and Tool::stringFromDate convert strictly
 * between "MM/dd/yyyy HH:mm:ss" and local QDateTime values in Latin digits. The LocalZone bulk
 * reader turns "yyyy/MM/dd HH:mm:ss" bytes into UTC instants. A text in a repeated hour resolves
 * to its first pass, whatever was parsed before it. The per-device replay window lives in
 * SettingsStore and defaults to the last six hours without being written back. The file also
 * checks the shown form of "/Date(...)/" texts and reading the "d" member of an answer. Slots that
 * pin a zone with LocalTimeZone hold it until they return.
 */
#include "HelperSettings.h"
#include "LocalDates.h"
#include "LocalTimeZone.h"
#include "LocalZone.h"
#include "SettingsKeys.h"
#include "SettingsStore.h"
#include "TestRegistry.h"
#include "TextAnswerReaders.h"

#include <QTest>

namespace {

// Whether the text is the local text of a moment between the two. Compared as texts: read back, a text of the
// second pass of a repeated hour names the first.
bool isTheTextOfAMomentBetween(const QString &text, const QDateTime &before, const QDateTime &after)
{
    // Dropping the milliseconds of before lets one-second steps hit every whole second up to
    // after, so the text of any moment inside the window is met.
    for (QDateTime at = before.addMSecs(-before.time().msec()); at <= after; at = at.addSecs(1)) {
        if (LocalDates::format(at, LocalDates::kLocalPattern) == text)
            return true;
    }
    return false;
}

QDateTime utc(int y, int mo, int d, int h, int mi, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC);
}

} // namespace

class LocalDatesTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Restores the C locale after slots that set an Arabic default, so later slots start from
    // Latin digits.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void dateFromString_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("date");   // invalid: none expected
        QTest::newRow("plain") << QStringLiteral("03/01/2024 08:05:09")
                               << QDateTime(QDate(2024, 3, 1), QTime(8, 5, 9));
        QTest::newRow("leap day") << QStringLiteral("02/29/2024 23:59:59")
                                  << QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59));
        // Only exact two-digit fields in this one pattern with Latin digits are read; an
        // impossible day, an out-of-range month or hour, extra or missing parts, and an empty text
        // all give no value.
        QTest::newRow("no such day") << QStringLiteral("02/30/2024 10:00:00") << QDateTime();
        QTest::newRow("month 13") << QStringLiteral("13/01/2024 10:00:00") << QDateTime();
        QTest::newRow("hour 24") << QStringLiteral("01/01/2024 24:00:00") << QDateTime();
        QTest::newRow("one-digit month") << QStringLiteral("1/02/2014 10:00:00") << QDateTime();
        QTest::newRow("without seconds") << QStringLiteral("01/02/2014 10:00") << QDateTime();
        QTest::newRow("trailing text") << QStringLiteral("01/02/2014 10:00:00 ") << QDateTime();
        QTest::newRow("other pattern") << QStringLiteral("2014/01/02 10:00:00") << QDateTime();
        QTest::newRow("Arabic-Indic digits") << QStringLiteral("٠١/٠٢/٢٠١٤ ١٠:٠٠:٠٠") << QDateTime();
        QTest::newRow("empty") << QString() << QDateTime();
    }
    void dateFromString()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, date);
        // Presence is compared first, so a row expecting none fails when a value is read, and the
        // value is compared only when one exists.
        const std::optional<QDateTime> read = Tool::dateFromString(text);
        QCOMPARE(read.has_value(), date.isValid());
        if (read)
            QCOMPARE(*read, date);
    }

    void repeatedHourReadsAsItsFirstPass_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("instant");   // invalid: none
        const auto row = [](const char *name, const char *zone, const char *text, const QDateTime &instant) {
            QTest::newRow(name) << QByteArray(zone) << QString::fromLatin1(text) << instant;
        };
        // 01:30 occurs twice on that day; the first pass is at UTC-4, so 01:30 + 4 h gives 05:30
        // UTC.
        row("New York", "America/New_York", "11/07/2027 01:30:00", utc(2027, 11, 7, 5, 30));
        row("New York, before", "America/New_York", "11/07/2027 00:59:59", utc(2027, 11, 7, 4, 59, 59));
        row("New York, after", "America/New_York", "11/07/2027 02:00:00", utc(2027, 11, 7, 7, 0));
        // The clocks jump from 02:00 to 03:00, so no instant has this text and none is expected.
        row("New York, skipped hour", "America/New_York", "03/14/2027 02:30:00", QDateTime());
        // First pass at UTC+11: 02:30 - 11 h is 15:30 UTC on the day before.
        row("Sydney", "Australia/Sydney", "04/04/2027 02:30:00", utc(2027, 4, 3, 15, 30));
        row("Berlin", "Europe/Berlin", "10/31/2027 02:30:00", utc(2027, 10, 31, 0, 30));
        // Here the clocks go back to midnight, so 00:30 repeats; the first pass at UTC-4 is 04:30
        // UTC.
        row("Havana, back to midnight", "America/Havana", "11/03/2024 00:30:00", utc(2024, 11, 3, 4, 30));
        // The offset drops by only half an hour, from +11 to +10:30; the first pass is 01:45 - 11
        // h, or 14:45 UTC the day before.
        row("Lord Howe, half an hour back", "Australia/Lord_Howe", "04/04/2027 01:45:00", utc(2027, 4, 3, 14, 45));
    }
    void repeatedHourReadsAsItsFirstPass()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, text);
        QFETCH(QDateTime, instant);
        const LocalTimeZone pinned(zone.constData());
        // Read right after the same time a day before and a day after, whose offsets differ: the C library
        // picks between the two instants by the offset it used last.
        const QDate day = QDate::fromString(text.left(10), QStringLiteral("MM/dd/yyyy"));
        for (const int neighbour : {-1, 1}) {
            // Its result is discarded: this parse only leaves the neighbour's offset as the one
            // last used.
            Tool::dateFromString(day.addDays(neighbour).toString(QStringLiteral("MM/dd/yyyy")) + text.mid(10));
            const std::optional<QDateTime> read = Tool::dateFromString(text);
            QCOMPARE(read.has_value(), instant.isValid());
            if (read) {
                QCOMPARE(read->toMSecsSinceEpoch(), instant.toMSecsSinceEpoch());
                // The text written back from the instant read is the same text, so a first pass
                // round-trips.
                QCOMPARE(Tool::stringFromDate(read), text);
            }
        }
        // The store's bulk reader reads it alike, whichever offset it remembers from the text before.
        const LocalZone reader{QTimeZone(zone)};
        // The same moment in the store pattern, which puts the year first.
        const QString stored = day.toString(QStringLiteral("yyyy/MM/dd")) + text.mid(10);
        for (const int neighbour : {-1, 1}) {
            reader.parse(day.addDays(neighbour).toString(QStringLiteral("yyyy/MM/dd")).toLatin1() + text.mid(10).toLatin1(),
                         LocalDates::kStorePattern);
            const std::optional<QDateTime> read = reader.parse(stored.toLatin1(), LocalDates::kStorePattern);
            // The bulk reader must give some instant even for the skipped hour; its value is only
            // compared where the row names one.
            QVERIFY(read);
            if (instant.isValid())
                QCOMPARE(read->toMSecsSinceEpoch(), instant.toMSecsSinceEpoch());
        }
    }

    void writtenInTheLocalZoneWithLatinDigits()
    {
        // A system locale with other digits or another calendar must not reach texts the service reads.
        QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
        const QDateTime local(QDate(2024, 11, 5), QTime(7, 4, 3));
        // Both the local value and its UTC form are written as the local wall time, with Latin
        // digits despite the Arabic default locale.
        QCOMPARE(Tool::stringFromDate(local), QStringLiteral("11/05/2024 07:04:03"));
        QCOMPARE(Tool::stringFromDate(local.toUTC()), QStringLiteral("11/05/2024 07:04:03"));
        QCOMPARE(LocalDates::format(local, LocalDates::kStorePattern), QStringLiteral("2024/11/05 07:04:03"));
        // No date and an invalid date both give no text.
        QCOMPARE(Tool::stringFromDate(std::nullopt), std::nullopt);
        QCOMPARE(Tool::stringFromDate(QDateTime()), std::nullopt);
        QCOMPARE(Tool::dateFromString(*Tool::stringFromDate(local)), local);
    }

    void storePatternReadsFromBytes()
    {
        // The store pattern needs every digit: a one-digit seconds field or an empty view reads as
        // none.
        QCOMPARE(LocalDates::parse(QByteArrayView("2024/03/01 08:05:09"), LocalDates::kStorePattern),
                 QDateTime(QDate(2024, 3, 1), QTime(8, 5, 9)));
        QCOMPARE(LocalDates::parse(QByteArrayView("2024/03/01 08:05:0"), LocalDates::kStorePattern), std::nullopt);
        QCOMPARE(LocalDates::parse(QByteArrayView(), LocalDates::kStorePattern), std::nullopt);
    }

    void bulkReadingMatchesTheZoneRules_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QStringList>("texts");
        // Read in this order, so a remembered offset is tried on texts across a change of offset.
        QTest::newRow("Berlin") << QByteArray("Europe/Berlin")
                                << QStringList{"2024/03/31 01:59:59", "2024/03/31 03:00:00", "2024/03/30 12:00:00",
                                               "2024/10/27 03:00:00", "2024/10/27 01:59:59", "2024/07/01 12:00:00",
                                               "2023/12/31 23:59:59"};
        QTest::newRow("Sydney") << QByteArray("Australia/Sydney")
                                << QStringList{"2024/04/07 01:59:59", "2024/04/07 03:00:00", "2024/10/06 01:59:59",
                                               "2024/10/06 03:00:00", "2024/01/15 08:00:00"};
        QTest::newRow("Kathmandu") << QByteArray("Asia/Kathmandu") << QStringList{"2024/05/01 00:00:00"};
        QTest::newRow("UTC") << QByteArray("UTC") << QStringList{"1970/01/01 00:00:00", "2100/01/01 00:00:00"};
    }
    void bulkReadingMatchesTheZoneRules()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QStringList, texts);
        const QTimeZone timeZone(zone);
        QVERIFY(timeZone.isValid());
        const LocalZone reader(timeZone);
        for (const QString &text : texts) {
            // Qt's own zone rules give the expected instant, which the reader must match to the
            // millisecond.
            const QDateTime expected(QDate::fromString(text.left(10), QStringLiteral("yyyy/MM/dd")),
                                     QTime::fromString(text.mid(11), QStringLiteral("HH:mm:ss")), timeZone);
            const std::optional<QDateTime> read = reader.parse(text.toLatin1(), LocalDates::kStorePattern);
            QVERIFY2(read, qPrintable(text));
            // Bulk results come back in UTC, not as local times.
            QCOMPARE(read->timeSpec(), Qt::UTC);
            QCOMPARE(read->toMSecsSinceEpoch(), expected.toMSecsSinceEpoch());
        }
        // An impossible day is refused by the bulk reader too.
        QCOMPARE(reader.parse(QByteArrayView("2024/02/30 00:00:00"), LocalDates::kStorePattern), std::nullopt);
    }

    void bulkReadingAfterASkippedTime()
    {
        // A time the zone skips has no offset of its own: the texts read after it keep theirs.
        const LocalZone reader{QTimeZone("America/New_York")};
        // The skipped time still parses; what matters is the next text.
        QVERIFY(reader.parse(QByteArrayView("2027/03/14 02:30:00"), LocalDates::kStorePattern));
        const std::optional<QDateTime> winter = reader.parse(QByteArrayView("2027/01/15 08:00:00"), LocalDates::kStorePattern);
        QVERIFY(winter);
        // January 08:00 is standard time, UTC-5, so it must read as 13:00 UTC and not take an
        // offset left over from the skipped time.
        QCOMPARE(winter->toMSecsSinceEpoch(), utc(2027, 1, 15, 13, 0).toMSecsSinceEpoch());
    }

    void replayWindowDefaultsToTheLastSixHours_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<int>("hours");   // between the two texts as they read back
        const auto row = [](const char *name, const char *zone, const QDateTime &now, const char *start,
                            const char *end, int hours) {
            QTest::newRow(name) << QByteArray(zone) << now << QString::fromLatin1(start) << QString::fromLatin1(end)
                                << hours;
        };
        // UTC+8 all year: 08:00 UTC is 16:00 local, and six hours earlier is 10:00.
        row("no change", "Asia/Shanghai", utc(2024, 3, 1, 8, 0), "03/01/2024 10:00:00", "03/01/2024 16:00:00", 6);
        // 01:30 UTC is 03:30 after the change to UTC+2; six hours earlier is 19:30 UTC, or 20:30
        // at UTC+1 on the day before.
        row("clocks went forward", "Europe/Berlin", utc(2027, 3, 28, 1, 30), "03/27/2027 20:30:00",
            "03/28/2027 03:30:00", 6);
        // 07:30 UTC is 02:30 at UTC-5 after the change; six hours earlier is 01:30 UTC, or 21:30
        // at UTC-4 the evening before.
        row("clocks went back", "America/New_York", utc(2027, 11, 7, 7, 30), "11/06/2027 21:30:00",
            "11/07/2027 02:30:00", 6);
        // The present's text names the first pass, so the start is six hours before that.
        row("repeated hour, first pass", "America/New_York", utc(2027, 11, 7, 5, 30), "11/06/2027 19:30:00",
            "11/07/2027 01:30:00", 6);
        // 06:30 UTC is the second pass of 01:30, but that text reads as the first pass at 05:30
        // UTC, so the start is 23:30 UTC, or 19:30 the evening before, as in the previous row.
        row("repeated hour, second pass", "America/New_York", utc(2027, 11, 7, 6, 30), "11/06/2027 19:30:00",
            "11/07/2027 01:30:00", 6);
        // 16:30 UTC is the second 02:30 at UTC+10; the first pass is 15:30 UTC, and six hours
        // before that is 09:30 UTC, or 20:30 at UTC+11.
        row("repeated hour, second pass, Sydney", "Australia/Sydney", utc(2027, 4, 3, 16, 30), "04/03/2027 20:30:00",
            "04/04/2027 02:30:00", 6);
        // Six hours back is the second pass, which no text names: its text reads as the first.
        row("start in the repeated hour", "America/New_York", utc(2027, 11, 7, 12, 30), "11/07/2027 01:30:00",
            "11/07/2027 07:30:00", 7);
    }
    void replayWindowDefaultsToTheLastSixHours()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, now);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(int, hours);
        const LocalTimeZone pinned(zone.constData());
        const QString serial = QStringLiteral("window-default");
        // With both keys gone, the readers must fall back to the default window computed from now.
        SettingsStore::instance().remove(SettingsKeys::startTimeKey(serial));
        SettingsStore::instance().remove(SettingsKeys::endTimeKey(serial));
        QCOMPARE(Tool::readStartTime4Device(serial, now), start);
        QCOMPARE(Tool::readEndTime4Device(serial, now), end);
        // The window's length is measured between the instants that the two texts read back as,
        // not between the instants they were computed from.
        QCOMPARE(Tool::dateFromString(start)->secsTo(*Tool::dateFromString(end)), hours * 3600LL);
        // The defaults are handed out without being saved under the device's keys.
        QCOMPARE(Helper::readSettingsByKey(SettingsKeys::startTimeKey(serial)), std::nullopt);
        QCOMPARE(Helper::readSettingsByKey(SettingsKeys::endTimeKey(serial)), std::nullopt);
    }

    void replayWindowIsKeptPerDevice()
    {
        const QString serial = QStringLiteral("window/1");
        const QDateTime start(QDate(2024, 1, 2), QTime(3, 4, 5));
        // Saving writes the date as text under the serial's own keys, as the raw read below shows.
        QVERIFY(Tool::saveStartTime(start, serial));
        QVERIFY(Tool::saveEndTime(start.addDays(1), serial));
        QCOMPARE(Helper::readSettingsByKey(SettingsKeys::startTimeKey(serial)), QStringLiteral("01/02/2024 03:04:05"));
        QCOMPARE(Tool::readStartTime4Device(serial), QStringLiteral("01/02/2024 03:04:05"));
        QCOMPARE(Tool::readEndTime4Device(serial), QStringLiteral("01/03/2024 03:04:05"));
        // An invalid date is refused and the stored start stays as it was.
        QVERIFY(!Tool::saveStartTime(QDateTime(), serial));
        QCOMPARE(Tool::readStartTime4Device(serial), QStringLiteral("01/02/2024 03:04:05"));

        // A stored text that is not a date is handed out as it is.
        QVERIFY(Helper::saveSettingValue(QStringLiteral("soon"), SettingsKeys::endTimeKey(serial)));
        QCOMPARE(Tool::readEndTime4Device(serial), QStringLiteral("soon"));
        // An empty stored end reads as the present: the text must be that of some second between
        // the two clock readings around the call.
        QVERIFY(Helper::saveSettingValue(QString(), SettingsKeys::endTimeKey(serial)));
        const QDateTime before = QDateTime::currentDateTime();
        const QString end = Tool::readEndTime4Device(serial);
        QVERIFY2(isTheTextOfAMomentBetween(end, before, QDateTime::currentDateTime()), qPrintable(end));
    }

    void shownText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        const auto row = [](const char *name, const char *text, const char *shown) {
            QTest::newRow(name) << QString::fromUtf8(text) << QString::fromUtf8(shown);
        };
        // Read in UTC+8: a zone suffix, east or west, gives the same text as none.
        row("milliseconds", "/Date(1389189000000)/", "2014-01-08 21:50:00");
        row("with zone", "/Date(1389189000000+0800)/", "2014-01-08 21:50:00");
        row("zone west", "/Date(1389189000000-0500)/", "2014-01-08 21:50:00");
        // The 182 ms remainder does not appear; only whole seconds are shown.
        row("seconds dropped", "/Date(1797290213182)/", "2026-12-15 07:16:53");
        // Even an eight-digit count is read as milliseconds: 86400000 ms is one day after the
        // epoch, shown at 08:00 in UTC+8.
        row("few digits are milliseconds", "/Date(86400000)/", "1970-01-02 08:00:00");
        row("epoch", "/Date(0)/", "1970-01-01 08:00:00");
        row("before 1970", "/Date(-86400000)/", "1969-12-31 08:00:00");
        // Anything that is not exactly "/Date(" with digits, an optional four-digit zone and ")/"
        // is shown as sent; the empty text gets its own row name.
        for (const char *asSent : {"2014-05-03 08:05", "", "/Date()/", "/Date(abc)/", "/Date(1389189000000)/ ",
                                   " /Date(1389189000000)/", "Date(1389189000000)", "/Date(1389189000000+08)/",
                                   "/Date(1389189000000+0800/", "/Date(1389189000000)/Date(0)/", "/date(0)/"})
            row(*asSent ? asSent : "empty", asSent, asSent);
        // Non-Latin digits and a count too large for any date are also shown unchanged.
        row("other digits", "/Date(١٣٨٩١٨٩٠٠٠٠٠٠)/", "/Date(١٣٨٩١٨٩٠٠٠٠٠٠)/");
        row("beyond any date", "/Date(99999999999999999999999)/", "/Date(99999999999999999999999)/");
    }
    void shownText()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        const LocalTimeZone zone("Asia/Shanghai");   // UTC+8 all year, where the service writes its dates
        // Set after pinning the zone so the shown text must still use Latin digits.
        QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
        QCOMPARE(LocalDates::shownText(text), shown);
    }

    void readFanToJianFrom_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<std::optional<QString>>("text");
        // Only a non-empty text value of "d" is returned, blanks included; an empty text, a
        // number, null or a non-JSON answer give none.
        QTest::newRow("text") << QStringLiteral(R"({"d":"简体"})") << std::optional<QString>(QStringLiteral("简体"));
        QTest::newRow("blanks count") << QStringLiteral(R"({"d":" "})") << std::optional<QString>(QStringLiteral(" "));
        QTest::newRow("empty text") << QStringLiteral(R"({"d":""})") << std::optional<QString>();
        QTest::newRow("number") << QStringLiteral(R"({"d":12})") << std::optional<QString>();
        QTest::newRow("null") << QStringLiteral(R"({"d":null})") << std::optional<QString>();
        QTest::newRow("not JSON") << QStringLiteral("<html>") << std::optional<QString>();
    }
    void readFanToJianFrom()
    {
        QFETCH(QString, answer);
        QFETCH(std::optional<QString>, text);
        QCOMPARE(Tool::readFanToJianFrom(answer), text);
    }
};

VG_TEST(LocalDatesTest)
#include "LocalDatesTest.moc"
