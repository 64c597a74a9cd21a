/*
 * Checks four readers from Tool that turn a service answer wrapped in a "d" member into records:
 * an alarm page, a drive page, a mileage list and examination items. One focused test per reader
 * feeds a realistic answer that also carries "decoy" members whose spelling differs only in case,
 * and asserts that only the expected spelling is read and that each value keeps its JSON kind. The
 * two data-driven tests pass each row through run(), which maps any reader's result onto Outcome
 * so that paged and list readers are compared alike. They then check presence, total and row
 * count, and require every row to stay empty.
 */
#include "ReportReaders.h"
#include "TestRegistry.h"

#include <QTest>

#include <algorithm>

namespace {

// What a reader gave, in the terms all four share; total is the list's size for the mileage list.
struct Outcome
{
    // True only when the reader returned a value; a reader that gives none leaves every field at
    // its default, including rowsEmpty.
    bool hasResult = false;
    int total = 0;
    int rows = 0;
    bool rowsEmpty = true;   // every row equal to a record read from {}
};

// Compares each row with a default-constructed Record, so Record needs an operator==; an empty
// list counts as all empty, as std::all_of gives true on an empty range.
template<typename Record>
bool allEmpty(const QList<Record> &rows)
{
    return std::all_of(rows.cbegin(), rows.cend(), [](const Record &r) { return r == Record(); });
}

// Dispatches on the reader name, and any name other than alarm, drive or mileage falls through to
// the examination reader.
Outcome run(const QString &reader, const QString &answer)
{
    Outcome outcome;
    // Generic lambda, so one body takes total and row count from the alarm, drive and examination
    // page types alike.
    const auto take = [&outcome](const auto &page) {
        outcome.hasResult = true;
        outcome.total = page.total;
        outcome.rows = int(page.rows.size());
    };
    if (reader == QLatin1String("alarm")) {
        if (const auto page = Tool::readRepAlarmInfoFromJson(answer)) {
            take(*page);
            outcome.rowsEmpty = allEmpty(page->rows);
        }
    } else if (reader == QLatin1String("drive")) {
        if (const auto page = Tool::readDriveRecordFromJson(answer)) {
            take(*page);
            // Drive rows are checked field by field, not against a default record: the place and
            // reading members are left out because driveNullAndAbsentParts expects an absent one
            // to come back as an engaged empty record.
            outcome.rowsEmpty = std::all_of(page->rows.cbegin(), page->rows.cend(), [](const DriverRecord &r) {
                return r._id.isNull() && r.serialNumber.isNull() && !r.startTime && !r.endTime && r.cAllMill.isNull()
                       && r.cAOil.isNull();
            });
        }
    } else if (reader == QLatin1String("mileage")) {
        if (const auto list = Tool::readRepOBDMilFromJson(answer)) {
            outcome.hasResult = true;
            // The list has no total of its own, so both counts are its size; for example
            // {"d":[null]} gives total 1 and rows 1.
            outcome.total = outcome.rows = int(list->size());
            outcome.rowsEmpty = allEmpty(*list);
        }
    } else if (const auto page = Tool::readGetKVD913KVD913RespDataFromJson(answer)) {
        take(*page);
        outcome.rowsEmpty = allEmpty(page->rows);
    }
    return outcome;
}

// For example, depth 3 gives before + "[[[]]]" + after; depth 5000 is used to pass the parser's
// nesting limit and 300 to stay within it.
QString nested(const QString &before, int depth, const QString &after)
{
    return before + QString(depth, QLatin1Char('[')) + QString(depth, QLatin1Char(']')) + after;
}

// Looks only at these six reading members, copied into an initializer list of optionals; true when
// none of them holds a value.
bool allAbsent(const OBDInfo &reading)
{
    const auto values = {reading.v001, reading.v008, reading.v041, reading.v045, reading.v056, reading.v067};
    return std::none_of(values.begin(), values.end(), [](const auto &v) { return v.has_value(); });
}

} // namespace

class ReportReadersTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The decoys "_Id", "SerialNumber", "Hdop" and "AlarmTypestr" differ from the read members
    // only in case, so the asserts prove which spelling the reader takes. The trailing
    // {"_id":"a2"} and {"_id":"a3"} rows show that sparse rows keep their order.
    void alarmPageTakesTheRealSpellings()
    {
        const QString answer = QStringLiteral(R"({"d":{"total":25,"rows":[
            {"_id":"a1","_Id":"decoy","Serialnumber":"900001","SerialNumber":"decoy","LocationType":1,
             "GpsTime":"/Date(1389189000000+0800)/","Lat":22.54321,"Lng":114.05432,"OffsetLat":1,"Speed":"60",
             "Source":2,"Electricity":87,"Signal":31,"State":0,"AlarmType":9,"Altitude":12.5,"HDOP":0.9,
             "Hdop":7,"AlarmTypeStr":"Vibration","AlarmTypestr":"decoy"},
            {"_id":"a2"},{"_id":"a3"}]}})");
        const auto page = Tool::readRepAlarmInfoFromJson(answer);
        QVERIFY(page);
        QCOMPARE(page->total, 25);
        QCOMPARE(page->rows.size(), 3);
        QCOMPARE(page->rows.at(1)._id, QJsonValue(QStringLiteral("a2")));
        QCOMPARE(page->rows.at(2)._id, QJsonValue(QStringLiteral("a3")));
        const RepAlarmInfo &alarm = page->rows.first();
        QCOMPARE(alarm._id, QJsonValue(QStringLiteral("a1")));
        QCOMPARE(alarm.serialNumber, QJsonValue(QStringLiteral("900001")));
        QCOMPARE(alarm.locationType, QJsonValue(1));
        // 1389189000000 ms with a +0800 suffix reads as 1389189000 s, so the suffix does not shift
        // the instant.
        QCOMPARE(alarm.gpsTime->toSecsSinceEpoch(), 1389189000);
        QCOMPARE(alarm.lat, QJsonValue(22.54321));
        QCOMPARE(alarm.lng, QJsonValue(114.05432));
        QCOMPARE(alarm.speed, QJsonValue(QStringLiteral("60")));   // kinds carried as they came
        QCOMPARE(alarm.source, QJsonValue(2));
        QCOMPARE(alarm.electricity, QJsonValue(87));
        QCOMPARE(alarm.signal, QJsonValue(31));
        QCOMPARE(alarm.state, QJsonValue(0));
        QCOMPARE(alarm.alarmType, QJsonValue(9));
        QCOMPARE(alarm.altitude, QJsonValue(12.5));
        QCOMPARE(alarm.HDOP, QJsonValue(0.9));
        QCOMPARE(alarm.alarmTypeStr, QJsonValue(QStringLiteral("Vibration")));
    }

    void driveTakesPlacesAndReadings()
    {
        // "StartObdinfo" and "C_AllMil" are the decoys here; the end place's "Address" holds only
        // spaces.
        const QString answer = QStringLiteral(R"({"d":{"total":1,"rows":[{
            "_id":"drive-1","_Id":"decoy","Serialnumber":"913000001",
            "StartLocation":{"Lat":22.5,"Address":"Gate 1","Serialnumber":"913000001"},
            "StartObdInfo":{"V041":"1000","V045":"1200"},"StartObdinfo":{"V041":"decoy"},
            "StartTime":"/Date(1389189000000)/",
            "EndLocation":{"Lat":22.6,"Address":"  "},
            "EndObdInfo":{"V041":"1050","V045":"3500"},
            "EndTime":"/Date(1389192600000)/","C_AllMill":50,"C_AllMil":1,"C_AOil":"3.5"}]}})");
        const auto page = Tool::readDriveRecordFromJson(answer);
        QVERIFY(page);
        QCOMPARE(page->rows.size(), 1);
        const DriverRecord &drive = page->rows.first();
        QCOMPARE(drive._id, QJsonValue(QStringLiteral("drive-1")));
        QCOMPARE(drive.serialNumber, QJsonValue(QStringLiteral("913000001")));
        QVERIFY(drive.startLocation && drive.endLocation);
        QCOMPARE(drive.startLocation->Lat, QJsonValue(22.5));
        QCOMPARE(drive.startLocation->address, QJsonValue(QStringLiteral("Gate 1")));
        // An address made only of blanks comes back null rather than as the blank text.
        QVERIFY(drive.endLocation->address.isNull());
        QVERIFY(drive.startObdInfo && drive.endObdInfo);
        // What the drive detail derives: mileage, fuel and duration.
        QCOMPARE(drive.endObdInfo->v041->toInt() - drive.startObdInfo->v041->toInt(), 50);
        QCOMPARE(drive.endObdInfo->v045->toDouble() / 1000, 3.5);
        // The times are 1389192600000 − 1389189000000 = 3600000 ms apart, so secsTo gives 3600.
        QCOMPARE(drive.startTime->secsTo(*drive.endTime), 3600);
        QCOMPARE(drive.cAllMill, QJsonValue(50));
        QCOMPARE(drive.cAOil, QJsonValue(QStringLiteral("3.5")));
    }

    // A null place or reading gives none; an absent one an empty record.
    void driveNullAndAbsentParts()
    {
        // The first row names every part as null, and the second row is an empty object, so the
        // same reader is seen on both kinds of missing input.
        const auto page = Tool::readDriveRecordFromJson(QStringLiteral(R"({"d":{"total":2,"rows":[
            {"StartLocation":null,"StartObdInfo":null,"EndLocation":null,"EndObdInfo":null,"StartTime":null},
            {}]}})"));
        QVERIFY(page);
        QCOMPARE(page->rows.size(), 2);
        const DriverRecord &nulls = page->rows.at(0);
        QVERIFY(!nulls.startLocation && !nulls.endLocation && !nulls.startObdInfo && !nulls.endObdInfo);
        QVERIFY(!nulls.startTime);
        const DriverRecord &absent = page->rows.at(1);
        QVERIFY(absent.startLocation && absent.endLocation && absent.startObdInfo && absent.endObdInfo);
        // Relies on Lo_Location's operator== against a default-constructed place.
        QVERIFY(*absent.startLocation == Lo_Location());
        QVERIFY(allAbsent(*absent.startObdInfo));
        QVERIFY(allAbsent(*absent.endObdInfo));
    }

    void mileageListTakesTheRealSpellings()
    {
        // Here the capitalised "_Id" is the real spelling and "_id" is the decoy, unlike the other
        // readers. AVV041 is read as mileage and ALV045 as oil, while AVV045 and ALV041 hold zeros
        // that must not be picked.
        const QString answer = QStringLiteral(R"({"d":[
            {"_Id":"m1","_id":"decoy","Serialnumber":"913000001","DateTime":"/Date(1389139200000)/",
             "AVV041":123.4,"AVV045":0,"ALV045":5.6,"ALV041":0,"DeviceName":"Car \t1","DeviceType":"  ",
             "UserLoginName":"\t"},
            {"_id":"lower case only","DeviceName":"   ","Serialnumber":null,"AVV041":"7"}]})");
        const auto list = Tool::readRepOBDMilFromJson(answer);
        QVERIFY(list);
        QCOMPARE(list->size(), 2);
        const RepOBDMil &day = list->first();
        QCOMPARE(day._id, QJsonValue(QStringLiteral("m1")));
        QCOMPARE(day.serialNumber, QJsonValue(QStringLiteral("913000001")));
        QCOMPARE(day.dateTime->toSecsSinceEpoch(), 1389139200);
        QCOMPARE(day.mileAge, QJsonValue(123.4));
        QCOMPARE(day.oil, QJsonValue(5.6));
        QCOMPARE(day.deviceName, QJsonValue(QStringLiteral("Car \t1")));   // inner blanks stay
        QVERIFY(day.deviceType.isNull());                                   // spaces only
        QVERIFY(day.userLoginName.isNull());                                // a tab only
        const RepOBDMil &second = list->at(1);
        // The second element has only the lower-case "_id", so the id stays null: the reader does
        // not fall back to the other spelling.
        QVERIFY(second._id.isNull());
        QVERIFY(second.deviceName.isNull());
        QVERIFY(second.serialNumber.isNull());
        // A number sent as text stays text, as in the alarm test.
        QCOMPARE(second.mileAge, QJsonValue(QStringLiteral("7")));
    }

    // Items come as a bare array in "d" with a "total" of 99 beside it; "_id" is read into
    // myTypeId and "Danwei" wins over the decoy "DanWei".
    void examinationCountsItsItems()
    {
        const QString answer = QStringLiteral(R"({"d":[
            {"_id":"t1","_Id":"decoy","Value":"13.8","Name":"Voltage","UpdateTime":"/Date(1389189000000)/",
             "Danwei":"V","DanWei":"decoy"},
            {"_id":"t2","Value":90,"Name":"Water","UpdateTime":"2014-01-08 12:00","Danwei":"C"},
            {"_id":"t3"},{"_id":"t4"}],"total":99})");
        const auto page = Tool::readGetKVD913KVD913RespDataFromJson(answer);
        QVERIFY(page);
        // The page total is the item count of 4, not the answer's own "total" of 99.
        QCOMPARE(page->total, 4);
        QCOMPARE(page->rows.size(), 4);
        const GetKVD913KVD913RespData &item = page->rows.first();
        QCOMPARE(item.myTypeId, QJsonValue(QStringLiteral("t1")));
        QCOMPARE(item.value, QJsonValue(QStringLiteral("13.8")));
        QCOMPARE(item.name, QJsonValue(QStringLiteral("Voltage")));
        QCOMPARE(item.upDateTime, QJsonValue(QStringLiteral("/Date(1389189000000)/")));   // never a date
        QCOMPARE(item.danWei, QJsonValue(QStringLiteral("V")));
        QCOMPARE(page->rows.at(1).value, QJsonValue(90));
        QCOMPARE(page->rows.at(3).myTypeId, QJsonValue(QStringLiteral("t4")));
    }

    // For the paged readers, a null or absent "d" gives none, a null or absent "rows" gives an
    // empty page, and a null or absent "total" gives 0. A null element still counts as a row. The
    // mileage list gives an engaged empty list even when "d" is null or absent, whereas
    // examination gives none there but an empty page for [].
    void nullAndAbsent_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("hasResult");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("rows");
        // Each row's tag reads "reader: name", for example "drive: rows null".
        const auto row = [](const char *reader, const char *name, const char *answer, bool has, int total, int rows) {
            QTest::addRow("%s: %s", reader, name) << QString::fromLatin1(reader) << QString::fromUtf8(answer) << has
                                                  << total << rows;
        };
        for (const char *paged : {"alarm", "drive"}) {
            row(paged, "d null", R"({"d":null})", false, 0, 0);
            row(paged, "d absent", R"({"e":{"total":1}})", false, 0, 0);
            row(paged, "rows null", R"({"d":{"total":3,"rows":null}})", true, 3, 0);
            row(paged, "rows absent", R"({"d":{"total":3}})", true, 3, 0);
            row(paged, "total null", R"({"d":{"total":null,"rows":[{}]}})", true, 0, 1);
            row(paged, "total absent", R"({"d":{"rows":[{}]}})", true, 0, 1);
            row(paged, "row null", R"({"d":{"total":2,"rows":[null,{}]}})", true, 2, 2);
            // Mixes members of both paged record kinds in one row, so each reader finds its own
            // members null and skips the rest.
            row(paged, "members null", R"({"d":{"total":1,"rows":[{"_id":null,"Serialnumber":null,
                "GpsTime":null,"StartTime":null,"Lat":null,"C_AOil":null}]}})", true, 1, 1);
        }
        row("mileage", "d null", R"({"d":null})", true, 0, 0);
        row("mileage", "d absent", R"({"e":[{}]})", true, 0, 0);
        row("mileage", "d empty", R"({"d":[]})", true, 0, 0);
        row("mileage", "element null", R"({"d":[null]})", true, 1, 1);
        row("mileage", "members null", R"({"d":[{"_Id":null,"DateTime":null,"AVV041":null,"DeviceName":null}]})",
            true, 1, 1);
        row("examination", "d null", R"({"d":null})", false, 0, 0);
        row("examination", "d absent", R"({"e":[]})", false, 0, 0);
        row("examination", "d empty", R"({"d":[]})", true, 0, 0);
        row("examination", "element null", R"({"d":[null,{}]})", true, 2, 2);
        row("examination", "members null", R"({"d":[{"_id":null,"Value":null,"UpdateTime":null}]})", true, 1, 1);
    }
    void nullAndAbsent()
    {
        QFETCH(QString, reader);
        QFETCH(QString, answer);
        QFETCH(bool, hasResult);
        QFETCH(int, total);
        QFETCH(int, rows);
        // The total column is compared too, unlike in malformed.
        const Outcome outcome = run(reader, answer);
        QCOMPARE(outcome.hasResult, hasResult);
        QCOMPARE(outcome.total, total);
        QCOMPARE(outcome.rows, rows);
        QVERIFY(outcome.rowsEmpty);   // null and absent members both leave fields without value
    }

    // The same nine broken answers go to every reader, followed by rows for a "d" of the wrong
    // kind and for deep but parseable elements.
    void malformed_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("hasResult");
        QTest::addColumn<int>("rows");
        const QList<std::pair<const char *, QString>> broken = {
            {"empty", QString()},
            {"null", QStringLiteral("null")},
            {"array", QStringLiteral("[]")},
            {"empty object", QStringLiteral("{}")},
            {"d text", QStringLiteral(R"({"d":"x"})")},
            {"d number", QStringLiteral(R"({"d":3})")},
            {"truncated", QStringLiteral(R"({"d":{"total":2,"rows":[{"_id":"a")")},
            {"html", QStringLiteral("<html>Server Error</html>")},
            {"nesting past the parser's limit", nested(QStringLiteral(R"({"d":)"), 5000, QStringLiteral("}"))},
        };
        for (const char *reader : {"alarm", "drive", "mileage", "examination"}) {
            // Only the mileage list turns an unreadable answer into an empty list; the rest give none.
            const bool list = qstrcmp(reader, "mileage") == 0;
            // Presence is expected only for mileage with a non-empty answer: "mileage: html"
            // expects an empty list, while "mileage: empty" expects none. Rows are always 0.
            for (const auto &[name, answer] : broken)
                QTest::addRow("%s: %s", reader, name) << QString::fromLatin1(reader) << answer << (list && !answer.isEmpty())
                                                      << 0;
        }
        // A paged "d" of the wrong kind, an array "d" of the wrong kind, and deep but valid elements.
        for (const char *paged : {"alarm", "drive"}) {
            // A paged reader given an array "d" gives none.
            QTest::addRow("%s: d array", paged) << QString::fromLatin1(paged) << QStringLiteral(R"({"d":[{}]})") << false << 0;
            // A "rows" that is an object, not an array, still yields a page, but with no rows.
            QTest::addRow("%s: rows object", paged)
                << QString::fromLatin1(paged) << QStringLiteral(R"({"d":{"total":1,"rows":{"_id":"a"}}})") << true << 0;
            // Three hundred brackets inside "rows" stay within the parser's limit, so the answer
            // parses into one row that is an array, and that row reads as empty.
            QTest::addRow("%s: nested row", paged)
                << QString::fromLatin1(paged) << nested(QStringLiteral(R"({"d":{"total":1,"rows":[)"), 300, QStringLiteral("]}}"))
                << true << 1;
        }
        // A mileage answer whose "d" is an object yields an empty list rather than none.
        QTest::newRow("mileage: d object") << QStringLiteral("mileage") << QStringLiteral(R"({"d":{"rows":[{}]}})")
                                           << true << 0;
        QTest::newRow("mileage: nested element")
            << QStringLiteral("mileage") << nested(QStringLiteral(R"({"d":[)"), 300, QStringLiteral("]}")) << true << 1;
        // An examination answer with an object "d" gives none, unlike mileage.
        QTest::newRow("examination: d object")
            << QStringLiteral("examination") << QStringLiteral(R"({"d":{"total":1,"rows":[{}]}})") << false << 0;
        QTest::newRow("examination: nested element")
            << QStringLiteral("examination") << nested(QStringLiteral(R"({"d":[)"), 300, QStringLiteral("]}")) << true << 1;
    }
    // Only presence, row count and emptiness are checked here; the total is not.
    void malformed()
    {
        QFETCH(QString, reader);
        QFETCH(QString, answer);
        QFETCH(bool, hasResult);
        QFETCH(int, rows);
        const Outcome outcome = run(reader, answer);
        QCOMPARE(outcome.hasResult, hasResult);
        QCOMPARE(outcome.rows, rows);
        QVERIFY(outcome.rowsEmpty);
    }
};

VG_TEST(ReportReadersTest)
#include "ReportReadersTest.moc"
