/*
 * Checks the simulator's report operations: alarm search with paging, type and time filters, OBD
 * readings and examination items, drive records and daily mileage, the vehicle brand, series and
 * model tree with model sheets and logos, and SIM bill history. Each test builds a Session, which
 * logs in and pins the simulator's clock to kNow, and calls session.d with an operation name and
 * body to get the answer's d member. The helpers build request bodies, format request times in the
 * C locale and parse the service's /Date(ms)/ texts. Access is checked by logging in as dealer,
 * who sees demo's devices, and as outsider, who sees none.
 */
#include "DemoSession.h"
#include "TestRegistry.h"

#include <QDateTime>
#include <QImage>
#include <QJsonArray>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <limits>

namespace {
const QString kObd13 = QStringLiteral("860000000130001");
const QString kObd21 = QStringLiteral("860000000210001");
const QString kTracker = QStringLiteral("860000000020001");   // the demo account's, of another family
const QString kObdPhone = QStringLiteral("13912340006");
// Each OBD device holds two alarms of each of these types, so an unfiltered search totals 28 and a
// one-type search totals 2.
constexpr int kAlarmTypes = 14;
// The simulator's present: its OBD past, alarms and bills count back from it. No clocks change in the weeks
// before it, so its days are whole in every zone.
const QDateTime kNow(QDate(2026, 1, 14), QTime(12, 0));

QString member(const char *name)
{
    return QString::fromLatin1(name);
}

// Operations that take an object get its members wrapped under opt.
QJsonObject opt(const QJsonObject &members)
{
    return QJsonObject{{QStringLiteral("opt"), members}};
}

// Month first with a 24-hour clock. The C locale keeps the text the same whatever the test
// machine's locale is.
QString requestTime(const QDateTime &time)
{
    return QLocale::c().toString(time, QStringLiteral("MM/dd/yyyy HH:mm:ss"));
}

// Returns the 13 digits of a /Date(ms)/ text as milliseconds, or -1 for anything else, including a
// zone suffix or fewer digits, so a bad date fails the positive checks below.
qint64 serviceMs(const QJsonValue &date)
{
    static const QRegularExpression form(QStringLiteral("^/Date\\((\\d{13})\\)/$"));
    const QRegularExpressionMatch match = form.match(date.toString());
    return match.hasMatch() ? match.captured(1).toLongLong() : -1;
}

// The simulator with login's session, at kNow.
struct Session : DemoSession
{
    explicit Session(const QString &login = QStringLiteral("demo"))
    {
        start(login);
        // Pinned after login, so the alarm, drive and bill times the tests derive from kNow line
        // up with the simulator's clock.
        simulator().setNow(kNow);
    }
};

QJsonObject alarmBody(const QJsonValue &serial, const QJsonValue &type, int pageIndex, int pageSize)
{
    // A null StartTime and EndTime leave the time window open, and a null AlarmType means every
    // type.
    return QJsonObject{{member("StartTime"), QJsonValue::Null}, {member("EndTime"), QJsonValue::Null},
                       {member("LoginName"), QString()},     {member("Serialnumber"), serial},
                       {member("AlarmType"), type},          {member("PageIndex"), pageIndex},
                       {member("PageSize"), pageSize}};
}

QJsonArray allDrives(Session &session, const QString &serial)
{
    // drivePages shows totals of at most 90, so one page of 1000 holds every drive.
    const QJsonObject d = session.d(QStringLiteral("SearchDriverRecord"),
                                    opt({{member("Serialnumber"), serial}, {member("PageIndex"), 1},
                                         {member("PageSize"), 1000}}))
                              .toObject();
    return d.value(QLatin1String("rows")).toArray();
}
} // namespace

class ReportOperationsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void sessionRequired_data();
    void sessionRequired();
    void alarmPages_data();
    void alarmPages();
    void alarmsCoverEveryTypeNewestFirst();
    void alarmTimeWindow();
    void obdReadingOnlyForReadableObdDevices_data();
    void obdReadingOnlyForReadableObdDevices();
    void examinationItemsFollowTheReading();
    void drivePages_data();
    void drivePages();
    void drivesAreConsistent();
    void mileageDaysFilterByPeriod();
    void vehicleTreeLeadsToSheetAndLogo();
    void vehicleListsUnknownNames();
    void simHistory_data();
    void simHistory();
};

void ReportOperationsTest::sessionRequired_data()
{
    QTest::addColumn<QString>("operation");
    // Every report operation, and the message fetch, must refuse a call that carries no session.
    for (const char *name : {"Rep_SearchAlarm", "GetOBDStateInfoDeviceState", "GetKVD913KVD913Resp", "SearchDriverRecord",
                             "SearchRep_OBDMilList", "SearchCarBrandList", "SearchAllCarCarSeriesList",
                             "SearchCarDataStr", "GetCarData", "SearchEUnicomHistory", "PopManyQueryMessage"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void ReportOperationsTest::sessionRequired()
{
    QFETCH(QString, operation);
    // Built directly rather than through Session, so no login ever happens.
    ServiceSimulator simulator;
    QVERIFY(simulator.listen());
    TestClient client(simulator);
    const TestAnswer answer = client.post(operation, {{member("Serialnumber"), kObd13}});
    QCOMPARE(answer.status, 500);
    // A refusal has no d member at all, not even a null one.
    QVERIFY(!answer.object().contains(QLatin1String("d")));
}

void ReportOperationsTest::alarmPages_data()
{
    QTest::addColumn<QJsonValue>("type");
    QTest::addColumn<int>("pageIndex");
    QTest::addColumn<int>("pageSize");
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("rows");
    const int all = 2 * kAlarmTypes;
    // The security settings screen asks for page 0: the first page.
    QTest::newRow("page 0 of 5") << QJsonValue(QJsonValue::Null) << 0 << 5 << all << 5;
    QTest::newRow("page 1 of 10") << QJsonValue(QJsonValue::Null) << 1 << 10 << all << 10;
    // Page 3 of 10 starts at the 21st of 28 alarms, so it holds 28 - 20 = 8 rows.
    QTest::newRow("last partial page") << QJsonValue(QJsonValue::Null) << 3 << 10 << all << all - 20;
    // Page 4 would start at the 31st row, past the 28 there are.
    QTest::newRow("past the end") << QJsonValue(QJsonValue::Null) << 4 << 10 << all << 0;
    // A page size of 0 turns paging off and returns every row.
    QTest::newRow("page size 0 gives all") << QJsonValue(QJsonValue::Null) << 1 << 0 << all << all;
    QTest::newRow("one type") << QJsonValue(7) << 1 << 10 << 2 << 2;
    // The type may come as text, and an empty text filters nothing, like null.
    QTest::newRow("type as text") << QJsonValue(QStringLiteral("2")) << 1 << 10 << 2 << 2;
    QTest::newRow("empty type text: all") << QJsonValue(QString()) << 1 << 100 << all << all;
    QTest::newRow("unknown type") << QJsonValue(99) << 1 << 10 << 0 << 0;
}

void ReportOperationsTest::alarmPages()
{
    QFETCH(QJsonValue, type);
    QFETCH(int, pageIndex);
    QFETCH(int, pageSize);
    QFETCH(int, total);
    QFETCH(int, rows);
    Session session;
    const QJsonObject d = session.d(QStringLiteral("Rep_SearchAlarm"), alarmBody(kObd13, type, pageIndex, pageSize)).toObject();
    // toInt(-1) makes a missing total fail instead of matching 0.
    QCOMPARE(d.value(QLatin1String("total")).toInt(-1), total);
    const QJsonArray page = d.value(QLatin1String("rows")).toArray();
    QCOMPARE(page.size(), rows);
    for (const QJsonValue &row : page) {
        QCOMPARE(row[QLatin1String("Serialnumber")].toString(), kObd13);
        // Only a numeric type is compared row by row; the text row is covered by its total of 2.
        if (type.isDouble())
            QCOMPARE(row[QLatin1String("AlarmType")].toInt(), type.toInt());
    }
}

void ReportOperationsTest::alarmsCoverEveryTypeNewestFirst()
{
    Session session;
    const QJsonArray rows = session.d(QStringLiteral("Rep_SearchAlarm"), alarmBody(kObd21, QJsonValue::Null, 1, 100))
                                .toObject().value(QLatin1String("rows")).toArray();
    QSet<int> types;
    QSet<QString> ids;
    // Within the three weeks before the present, the newest at least an hour old.
    const qint64 weeksBefore = kNow.addDays(-21).toMSecsSinceEpoch();
    // Starts an hour before now, so the first row must already be that old, and each later row may
    // be no newer than the one before it.
    qint64 previous = kNow.addSecs(-3600).toMSecsSinceEpoch();
    for (const QJsonValue &row : rows) {
        types.insert(row[QLatin1String("AlarmType")].toInt());
        ids.insert(row[QLatin1String("_id")].toString());
        const qint64 time = serviceMs(row[QLatin1String("GpsTime")]);
        QVERIFY(time > weeksBefore && time <= previous);
        previous = time;
        QVERIFY(!row[QLatin1String("AlarmTypeStr")].toString().isEmpty());
        QVERIFY(row[QLatin1String("Lat")].isDouble() && row[QLatin1String("Lng")].isDouble());
        QVERIFY(!row.toObject().contains(QLatin1String("OffsetLat")));   // alarms carry the plain pair only
        const int battery = row[QLatin1String("Electricity")].toInt(-1);
        // A percentage from 0 to 100; a missing value reads as -1 and fails.
        QVERIFY(battery >= 0 && battery <= 100);
    }
    // kObd21 must have all 14 types, and no two rows may share an id.
    QCOMPARE(types.size(), kAlarmTypes);
    QCOMPARE(ids.size(), rows.size());

    // Without a serial number: every device of the account; another account's session sees none of them.
    const QJsonObject all = session.d(QStringLiteral("Rep_SearchAlarm"), alarmBody(QString(), QJsonValue::Null, 1, 5))
                                .toObject();
    // More than one device's 28 alarms shows that the search without a serial spans several
    // devices.
    QVERIFY(all.value(QLatin1String("total")).toInt() > 2 * kAlarmTypes);
    Session outsider(QStringLiteral("outsider"));
    // outsider may not see demo's device, so even kObd13 totals 0.
    QCOMPARE(outsider.d(QStringLiteral("Rep_SearchAlarm"), alarmBody(kObd13, QJsonValue::Null, 1, 5))
                 .toObject().value(QLatin1String("total")).toInt(-1),
             0);
}

void ReportOperationsTest::alarmTimeWindow()
{
    Session session;
    const QJsonArray rows = session.d(QStringLiteral("Rep_SearchAlarm"), alarmBody(kObd13, QJsonValue::Null, 1, 100))
                                .toObject().value(QLatin1String("rows")).toArray();
    QVERIFY(rows.size() > 10);
    // From the 10th newest alarm to the 3rd newest, in the whole seconds of the request's date texts.
    const qint64 first = serviceMs(rows.at(9)[QLatin1String("GpsTime")]);
    const qint64 last = serviceMs(rows.at(2)[QLatin1String("GpsTime")]);
    QJsonObject body = alarmBody(kObd13, QJsonValue::Null, 1, 100);
    // The request texts carry whole seconds only, so the start is floored and the end is floored
    // and then raised by one second, keeping both end alarms inside the window.
    body.insert(member("StartTime"), requestTime(QDateTime::fromMSecsSinceEpoch(first - first % 1000)));
    body.insert(member("EndTime"), requestTime(QDateTime::fromMSecsSinceEpoch(last - last % 1000 + 1000)));
    const QJsonObject d = session.d(QStringLiteral("Rep_SearchAlarm"), body).toObject();
    QCOMPARE(d.value(QLatin1String("total")).toInt(), 8);
    // The newest alarm in the window must be the 3rd newest of the full list.
    QCOMPARE(d.value(QLatin1String("rows")).toArray().first()[QLatin1String("_id")], rows.at(2)[QLatin1String("_id")]);
}

void ReportOperationsTest::obdReadingOnlyForReadableObdDevices_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("serial");
    QTest::addColumn<bool>("reading");
    QTest::newRow("type 13") << QStringLiteral("demo") << kObd13 << true;
    QTest::newRow("type 21") << QStringLiteral("demo") << kObd21 << true;
    // dealer stands above demo and so reads demo's device.
    QTest::newRow("dealer above the owner") << QStringLiteral("dealer") << kObd13 << true;
    QTest::newRow("another family") << QStringLiteral("demo") << kTracker << false;
    QTest::newRow("unknown serial") << QStringLiteral("demo") << QStringLiteral("999") << false;
    QTest::newRow("another account") << QStringLiteral("outsider") << kObd13 << false;
}

void ReportOperationsTest::obdReadingOnlyForReadableObdDevices()
{
    QFETCH(QString, login);
    QFETCH(QString, serial);
    QFETCH(bool, reading);
    Session session(login);
    // Confirms the login worked, so that any refusal below comes from the device.
    QVERIFY(!session.cookie().isEmpty());
    const QJsonObject body{{member("Serialnumber"), serial}};
    const QJsonValue state = session.d(QStringLiteral("GetOBDStateInfoDeviceState"), body);
    const QJsonValue items = session.d(QStringLiteral("GetKVD913KVD913Resp"), body);
    if (!reading) {
        // A refused reading comes back as a null d, not as an error status.
        QVERIFY(state.isNull());
        QVERIFY(items.isNull());
        return;
    }
    const QJsonObject values = state[QLatin1String("ObdInfo")].toObject();
    // Exactly V001 to V067, as three-digit names, and every value is a string.
    QCOMPARE(values.size(), 67);
    for (int n = 1; n <= 67; ++n)
        QVERIFY(values.value(QStringLiteral("V%1").arg(n, 3, 10, QLatin1Char('0'))).isString());
    for (const char *door : {"V008", "V009", "V010", "V011"})
        QVERIFY(QStringList({QStringLiteral("0"), QStringLiteral("1")}).contains(values.value(member(door)).toString()));
    // V055 must parse as a positive number.
    QVERIFY(values.value(member("V055")).toString().toInt() > 0);
    QVERIFY(items.isArray() && !items.toArray().isEmpty());

    // The counter now is where the newest drive ended.
    const QJsonArray drives = allDrives(session, serial);
    QVERIFY(!drives.isEmpty());
    // Drives come newest first, so the first one's end counter must equal V041 in the present
    // reading.
    QCOMPARE(values.value(member("V041")), drives.first()[QLatin1String("EndObdInfo")][QLatin1String("V041")]);
}

void ReportOperationsTest::examinationItemsFollowTheReading()
{
    Session session;
    const QJsonObject body{{member("Serialnumber"), kObd21}};
    const QJsonObject reading = session.d(QStringLiteral("GetOBDStateInfoDeviceState"), body)[QLatin1String("ObdInfo")].toObject();
    const QJsonArray items = session.d(QStringLiteral("GetKVD913KVD913Resp"), body).toArray();
    QVERIFY(items.size() >= 8);
    for (const QJsonValue &item : items) {
        for (const char *name : {"_id", "Value", "Name", "UpdateTime", "Danwei"})
            QVERIFY2(item[QLatin1String(name)].isString(), name);
        QVERIFY(serviceMs(item[QLatin1String("UpdateTime")]) > 0);
        // Each item's _id names a field of the reading, and its Value must be that field's text.
        QCOMPARE(item[QLatin1String("Value")], reading.value(item[QLatin1String("_id")].toString()));
    }
}

void ReportOperationsTest::drivePages_data()
{
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("login");
    QTest::newRow("type 13") << kObd13 << QStringLiteral("demo");
    QTest::newRow("type 21") << kObd21 << QStringLiteral("demo");
    QTest::newRow("another family") << kTracker << QStringLiteral("demo");
    QTest::newRow("another account") << kObd13 << QStringLiteral("outsider");
}

void ReportOperationsTest::drivePages()
{
    QFETCH(QString, serial);
    QFETCH(QString, login);
    Session session(login);
    const int total = session.d(QStringLiteral("SearchDriverRecord"),
                                opt({{member("Serialnumber"), serial}, {member("PageIndex"), 1}, {member("PageSize"), 10}}))
                          [QLatin1String("total")].toInt(-1);
    // Only demo sees drives, and only for OBD devices; the tracker and the outsider both total 0.
    if (login != QLatin1String("demo") || serial == kTracker) {
        QCOMPARE(total, 0);
        return;
    }
    // Between 24 and 90 drives; on failure the message shows the total.
    QVERIFY2(total >= 24 && total <= 90, qPrintable(QString::number(total)));

    // The list screen's paging: page = held / 10 + 1 until all are held.
    QStringList ids;
    // PageIndex follows how many ids are held, not the loop counter. With 34 drives it asks for
    // pages 1 to 4, and page 4 brings min(10, 34 - 30) = 4 rows.
    for (int page = 1; ids.size() < total; ++page) {
        const QJsonObject d = session.d(QStringLiteral("SearchDriverRecord"),
                                        opt({{member("Serialnumber"), serial}, {member("PageSize"), 10},
                                             {member("PageIndex"), ids.size() / 10 + 1}}))
                                  .toObject();
        QCOMPARE(d.value(QLatin1String("total")).toInt(), total);
        const QJsonArray rows = d.value(QLatin1String("rows")).toArray();
        QCOMPARE(rows.size(), qMin(10, total - int(ids.size())));
        for (const QJsonValue &row : rows)
            ids.append(row[QLatin1String("_id")].toString());
        // Stops a server that returns short pages from looping forever; 90 drives need only 9
        // pages.
        QVERIFY(page < 20);
    }
    // No id may appear on two pages.
    QCOMPARE(QSet<QString>(ids.begin(), ids.end()).size(), total);
}

void ReportOperationsTest::drivesAreConsistent()
{
    Session session;
    const QJsonArray drives = allDrives(session, kObd13);
    // Starts at the largest value so that the first drive passes the newest-first check.
    qint64 previousStart = std::numeric_limits<qint64>::max();
    for (const QJsonValue &drive : drives) {
        const qint64 start = serviceMs(drive[QLatin1String("StartTime")]);
        const qint64 end = serviceMs(drive[QLatin1String("EndTime")]);
        QVERIFY(start > 0 && start < end && end < kNow.toMSecsSinceEpoch());
        QVERIFY(start < previousStart);   // newest first
        previousStart = start;
        const int startKm = drive[QLatin1String("StartObdInfo")][QLatin1String("V041")].toString().toInt();
        const int endKm = drive[QLatin1String("EndObdInfo")][QLatin1String("V041")].toString().toInt();
        // C_AllMill must equal the rise of the V041 counter from the drive's start to its end.
        QCOMPARE(endKm - startKm, drive[QLatin1String("C_AllMill")].toInt());
        QVERIFY(drive[QLatin1String("EndObdInfo")][QLatin1String("V045")].toString().toInt() > 0);
        for (const char *end : {"StartLocation", "EndLocation"}) {
            const QJsonObject place = drive[QLatin1String(end)].toObject();
            QVERIFY(!place.value(QLatin1String("Address")).toString().trimmed().isEmpty());
            const double dLat = place.value(QLatin1String("OffsetLat")).toDouble() - place.value(QLatin1String("Lat")).toDouble();
            const double dLng = place.value(QLatin1String("OffsetLng")).toDouble() - place.value(QLatin1String("Lng")).toDouble();
            // Each place's offset pair is its plain latitude plus 0.0060 and its plain longitude
            // plus 0.0065.
            QVERIFY(qAbs(dLat - 0.0060) < 1e-9 && qAbs(dLng - 0.0065) < 1e-9);
        }
    }
}

void ReportOperationsTest::mileageDaysFilterByPeriod()
{
    Session session;
    const QJsonArray drives = allDrives(session, kObd13);
    auto days = [&session](const QJsonValue &start, const QJsonValue &end) {
        return session.d(QStringLiteral("SearchRep_OBDMilList"),
                         opt({{member("Serialnumber"), kObd13}, {member("StartTime"), start}, {member("EndTime"), end}}))
            .toArray();
    };

    const QJsonArray all = days(QJsonValue::Null, QJsonValue::Null);
    // 45 days, one row each, oldest first, each at 00:00 local time.
    QCOMPARE(all.size(), 45);
    int allKm = 0;
    qint64 previous = 0;
    for (const QJsonValue &day : all) {
        const qint64 time = serviceMs(day[QLatin1String("DateTime")]);
        QVERIFY(time > previous);   // oldest first, one row per day
        previous = time;
        // Holds in any zone because, as the note on kNow says, no clock change falls in these
        // weeks.
        QCOMPARE(QDateTime::fromMSecsSinceEpoch(time).time(), QTime(0, 0));
        allKm += day[QLatin1String("AVV041")].toInt();
        QCOMPARE(day[QLatin1String("Serialnumber")].toString(), kObd13);
        QCOMPARE(day[QLatin1String("UserLoginName")].toString(), QStringLiteral("demo"));
        QVERIFY(day.toObject().contains(QLatin1String("_Id")) && day[QLatin1String("ALV045")].isDouble());
    }
    int driveKm = 0;
    for (const QJsonValue &drive : drives)
        driveKm += drive[QLatin1String("C_AllMill")].toInt();
    // The daily rows must add up to the same distance as all the drives together.
    QCOMPARE(allKm, driveKm);

    // The journey screen's default: from 00:00 a month ago up to now.
    const QJsonArray month = days(requestTime(kNow.addMonths(-1).date().startOfDay()), requestTime(kNow));
    // Both ends count, so a month going back 31 days gives 32 rows.
    QCOMPARE(month.size(), kNow.addMonths(-1).date().daysTo(kNow.date()) + 1);
    // The newest row of the month window must be the newest row of the full list.
    QCOMPARE(month.last()[QLatin1String("DateTime")], all.last()[QLatin1String("DateTime")]);
    // A start that falls after the end gives no rows.
    QCOMPARE(days(requestTime(kNow.addDays(-2)), requestTime(kNow.addDays(-3))).size(), 0);
    // A device of another family has no mileage days.
    QVERIFY(session.d(QStringLiteral("SearchRep_OBDMilList"), opt({{member("Serialnumber"), kTracker}})).toArray().isEmpty());
}

void ReportOperationsTest::vehicleTreeLeadsToSheetAndLogo()
{
    Session session;
    auto rows = [](const QJsonValue &d) {
        QList<QStringList> result;
        // The tree answers are text: rows split at semicolons, fields at commas, with empty rows
        // dropped. Each row's first field is the name or id passed to the next level.
        for (const QString &row : d.toString().split(u';', Qt::SkipEmptyParts))
            result.append(row.split(u','));
        return result;
    };
    const QList<QStringList> brands = rows(session.d(QStringLiteral("SearchCarBrandList"), {}));
    QVERIFY(brands.size() >= 3);
    int models = 0;
    for (const QStringList &brand : brands) {
        const QList<QStringList> series = rows(session.d(QStringLiteral("SearchAllCarCarSeriesList"),
                                                         {{member("BrandName"), brand.first()}}));
        QVERIFY2(!series.isEmpty(), qPrintable(brand.first()));
        for (const QStringList &one : series) {
            const QList<QStringList> types = rows(session.d(QStringLiteral("SearchCarDataStr"),
                                                            opt({{member("CarSeriesName"), one.first()}})));
            QVERIFY(!types.isEmpty());
            for (const QStringList &model : types) {
                // A model row is its id followed by its model name.
                QCOMPARE(model.size(), 2);
                const QJsonObject sheet = session.d(QStringLiteral("GetCarData"), {{member("_id"), model.first()}}).toObject();
                QCOMPARE(sheet.value(QLatin1String("BrandName")).toString(), brand.first());
                QCOMPARE(sheet.value(QLatin1String("CarSeriesName")).toString(), one.first());
                QCOMPARE(sheet.value(QLatin1String("CarTypeName")).toString(), model.at(1));
                for (const char *name : {"S1", "S8", "A01", "A15", "A19", "A28", "A29", "A51", "T110", "K09B"})
                    QVERIFY2(!sheet.value(QLatin1String(name)).toString().isEmpty(), name);
                QVERIFY(!sheet.contains(QLatin1String("T000")) && !sheet.contains(QLatin1String("K05A")));
                ++models;
            }
        }
    }
    // The tree must lead to at least ten model sheets in all.
    QVERIFY(models >= 10);

    // A number as "_id" finds the same model; the logo of its brand is a picture.
    const QJsonObject sheet = session.d(QStringLiteral("GetCarData"), {{member("_id"), 1010201}}).toObject();
    QCOMPARE(sheet.value(QLatin1String("BrandName")).toString(), QStringLiteral("Aurora"));
    QNetworkAccessManager manager;
    const QUrl logo = session.simulator().root().resolved(
        QUrl(QStringLiteral("images/CarBrand/") + sheet.value(QLatin1String("BrandLogo")).toString()));
    const TestAnswer image = session.client().post(manager.get(QNetworkRequest(logo)));
    QCOMPARE(image.status, 200);
    QCOMPARE(image.contentType, QByteArray("image/png"));
    QVERIFY(!QImage::fromData(image.body, "PNG").isNull());
    // A logo name that does not exist gives 404.
    const TestAnswer missing =
        session.client().post(manager.get(QNetworkRequest(session.simulator().root().resolved(QUrl(QStringLiteral("images/CarBrand/none.png"))))));
    QCOMPARE(missing.status, 404);
}

void ReportOperationsTest::vehicleListsUnknownNames()
{
    Session session;
    // An unknown brand or a blank series gives an empty string rather than null, while an unknown
    // or missing id gives null.
    QCOMPARE(session.d(QStringLiteral("SearchAllCarCarSeriesList"), {{member("BrandName"), QStringLiteral("Nope")}}), QJsonValue(QString()));
    QCOMPARE(session.d(QStringLiteral("SearchCarDataStr"), opt({{member("CarSeriesName"), QStringLiteral("  ")}})), QJsonValue(QString()));
    QVERIFY(session.d(QStringLiteral("GetCarData"), {{member("_id"), QStringLiteral("0")}}).isNull());
    QVERIFY(session.d(QStringLiteral("GetCarData"), {}).isNull());
}

void ReportOperationsTest::simHistory_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("report");
    QTest::addColumn<int>("pageIndex");
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("rows");
    // 12 bills at 10 per page: 10 on page 1 and 2 on page 2.
    QTest::newRow("first page") << QStringLiteral("demo") << kObdPhone << QString() << 1 << 12 << 10;
    QTest::newRow("second page") << QStringLiteral("demo") << kObdPhone << QString() << 2 << 12 << 2;
    QTest::newRow("one report") << QStringLiteral("demo") << kObdPhone
                                << kNow.toString(QStringLiteral("'R'yyyyMM")) << 1 << 1 << 1;
    QTest::newRow("unknown report") << QStringLiteral("demo") << kObdPhone << QStringLiteral("R0") << 1 << 0 << 0;
    QTest::newRow("unknown number") << QStringLiteral("demo") << QStringLiteral("10000000000") << QString() << 1 << 0 << 0;
    // A blank phone number matches nothing rather than every card.
    QTest::newRow("blank number") << QStringLiteral("demo") << QString() << QString() << 1 << 0 << 0;
    QTest::newRow("another account's card") << QStringLiteral("outsider") << kObdPhone << QString() << 1 << 0 << 0;
}

void ReportOperationsTest::simHistory()
{
    QFETCH(QString, login);
    QFETCH(QString, phone);
    QFETCH(QString, report);
    QFETCH(int, pageIndex);
    QFETCH(int, total);
    QFETCH(int, rows);
    Session session(login);
    const QJsonObject d = session.d(QStringLiteral("SearchEUnicomHistory"),
                                    opt({{member("PhoneNum"), phone}, {member("RepId"), report},
                                         {member("PageIndex"), pageIndex}, {member("PageSize"), 10}}))
                              .toObject();
    QCOMPARE(d.value(QLatin1String("total")).toInt(-1), total);
    const QJsonArray bills = d.value(QLatin1String("rows")).toArray();
    QCOMPARE(bills.size(), rows);
    qint64 previous = std::numeric_limits<qint64>::max();
    for (const QJsonValue &bill : bills) {
        // Each bill must belong to the number asked for; with 0 rows the loop checks nothing.
        QCOMPARE(bill[QLatin1String("C_PhoneNum")].toString(), phone);
        const qint64 updated = serviceMs(bill[QLatin1String("UpdateTime")]);
        QVERIFY(updated > 0 && updated < previous);   // newest first
        previous = updated;
        QVERIFY(serviceMs(bill[QLatin1String("C_OpenTime")]) > 0);
        QVERIFY(bill[QLatin1String("C_time")].isString());
        for (const char *number : {"F_bill", "F_Monthlyrent", "F_Sound", "F_SMS", "F_GPRS", "F_OverGPRS",
                                   "F_Arrearage", "F_Balance"})
            QVERIFY2(bill[QLatin1String(number)].isDouble(), number);
        const double parts = bill[QLatin1String("F_Monthlyrent")].toDouble() + bill[QLatin1String("F_Sound")].toDouble()
                             + bill[QLatin1String("F_SMS")].toDouble() + bill[QLatin1String("F_GPRS")].toDouble()
                             + bill[QLatin1String("F_OverGPRS")].toDouble();
        // F_bill must equal the sum of F_Monthlyrent, F_Sound, F_SMS, F_GPRS and F_OverGPRS,
        // within 1e-9.
        QVERIFY(qAbs(parts - bill[QLatin1String("F_bill")].toDouble()) < 1e-9);
    }
}

VG_TEST(ReportOperationsTest)
#include "ReportOperationsTest.moc"
