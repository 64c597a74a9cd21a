/*
 * Checks the simulator's device list, OBD list, device detail, geofence arming and route trace
 * answers against what the phone reads from them. The helpers at the top build the request bodies
 * and measure short distances, and `resolve` turns the `kDealerDevice` marker text into a serial
 * of the dealer account. Each slot sends requests under the demo or dealer session and compares
 * totals, row members, numbers and trace texts. The data-driven slots get their cases from their
 * `_data` companions. The trace slots that compute their window from `kTracePresent` first pin the
 * simulator's present to it, so the window and the simulated fixes share one clock.
 */
#include "DemoDevices.h"
#include "LocalTimeZone.h"
#include "SimulatorTest.h"
#include "TestRegistry.h"

#include <QDateTime>
#include <QJsonArray>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <cmath>
#include <numbers>

namespace {
const QString kFamilyCar = QStringLiteral("860000000020001");      // demo, type 2, driving, fence armed
const QString kDeliveryVan = QStringLiteral("860000000030001");    // demo, type 3, driving, fence off
const QString kSchoolBag = QStringLiteral("860000000040001");      // demo, type 4, parked
const QString kTrailer = QStringLiteral("860000000350001");        // demo, type 35, offline
const QString kSpareTracker = QStringLiteral("860000000200001");   // demo, type 20, never located
const QString kDealerDevice = QStringLiteral("<dealer's own>");   // resolved once the simulator stands
// Number of devices the demo account holds: with the default page size of 10 its first page shows
// 10 rows and its second page shows 2.
const int kDemoDevices = 12;
// Everything the dealer session sees with lower accounts included. The "last page of 100" row
// expects `kDealerBranch - 5000` rows on page 51, which only holds when this lies between 5001 and
// 5100.
const int kDealerBranch = DemoDevices::kDealerFleet + kDemoDevices;
// A present that stands still for the trace tests, on a day without a change of clocks in any zone.
const QDateTime kTracePresent(QDate(2024, 3, 1), QTime(10, 0), Qt::UTC);

// Starts from the members a phone sends for a list request and lets `changes` override or add any
// of them. DeviceType 0 lists every type, and an empty LoginName means the session's own account,
// as the data rows show.
QJsonObject listBody(const QJsonObject &changes)
{
    QJsonObject opt{{QStringLiteral("LoginName"), QString()},     {QStringLiteral("IncludLow"), true},
                    {QStringLiteral("PageIndex"), 1},             {QStringLiteral("PageSize"), 10},
                    {QStringLiteral("Serialnumber"), QJsonValue::Null}, {QStringLiteral("DeviceName"), QJsonValue::Null},
                    {QStringLiteral("DeviceType"), 0}};
    // QJsonObject::insert replaces an existing key, so a change carrying Null really sends null
    // rather than the default empty text.
    for (auto it = changes.begin(); it != changes.end(); ++it)
        opt.insert(it.key(), it.value());
    return QJsonObject{{QStringLiteral("Opt"), opt}};
}

// Formats the instant in local time with the C locale, so digits and separators do not follow the
// machine's locale. For example, 10:00 local on 1 March 2024 gives "03/01/2024 10:00:00".
QString windowText(qint64 ms)
{
    return QLocale::c().toString(QDateTime::fromMSecsSinceEpoch(ms), QStringLiteral("MM/dd/yyyy HH:mm:ss"));
}

// Start and end go in as raw texts, so `traceNothing` rows can send an empty or wrongly formed
// time as it stands.
QJsonObject traceBody(const QString &serial, const QString &start, const QString &end)
{
    return QJsonObject{{QStringLiteral("Sreialnumber"), serial}, {QStringLiteral("StartTime"), start},
                       {QStringLiteral("EndTime"), end}};
}

// Flat-earth approximation that is good only for short spans. One degree of latitude is about
// 111195 m, and longitude is scaled by the cosine of the first latitude. Near latitude 22.54 that
// factor is about 0.924, so 0.01° of longitude comes to roughly 1027 m.
double metresBetween(double lat1, double lng1, double lat2, double lng2)
{
    const double perDegree = 6371000.0 * std::numbers::pi / 180.0;
    return std::hypot((lat2 - lat1) * perDegree, (lng2 - lng1) * perDegree * std::cos(lat1 * std::numbers::pi / 180.0));
}

// A set makes the member comparison ignore order while still catching extra or missing keys.
QSet<QString> keysOf(const QJsonObject &object)
{
    const QStringList keys = object.keys();
    return QSet<QString>(keys.cbegin(), keys.cend());
}
} // namespace

// Device lists, detail, route trace and geofence of the simulator, as the phone asks for them.
class DeviceOperationsTest : public SimulatorTest
{
    Q_OBJECT
public:
    // Logs in both accounts. The slots use `m_demo` and `m_dealer` directly, and `cookieOf` picks
    // one of them by the session name given in a data row.
    DeviceOperationsTest()
        : SimulatorTest(Logins::DemoAndDealer)
    {
    }

private:
    // A device of the dealer's own account: outside the demo account's branch.
    QString resolve(const QString &serial)
    {
        // Any other serial, including the unknown ones the rows use on purpose, passes through
        // unchanged.
        if (serial != kDealerDevice)
            return serial;
        // Takes the first device in `all()` order whose LoginName is "dealer", so the same device
        // is chosen on every call.
        for (const DemoDevice &device : DemoDevices::of(simulator()).all()) {
            if (device.LoginName == QLatin1String("dealer"))
                return device.Serialnumber;
        }
        // An empty serial comes back when no device of that account exists, and the request then
        // names no device at all.
        return {};
    }

private Q_SLOTS:
    // Qt Test runs each `_data` slot before the slot of the same name and runs that slot once per
    // row added there.
    void deviceList_data();
    void deviceList();
    void pagesTileTheList();
    void generationMakesTheDealersBranch();
    void obdListHoldsOnlyObdFamilies();
    void listRowMembers();
    void detailPerFamily_data();
    void detailPerFamily();
    void detailOutsideBranch();
    void armAndDisarm();
    void armRefused_data();
    void armRefused();
    void traceWindow();
    void traceMatchesLivePosition();
    void traceWindowFromTheRepeatedHour_data();
    void traceWindowFromTheRepeatedHour();
    void traceNothing_data();
    void traceNothing();
    void traceLongWindowIsThinned();
};

void DeviceOperationsTest::deviceList_data()
{
    QTest::addColumn<QString>("session");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QJsonObject>("opt");
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("first");   // serial of the first row; empty: not checked

    const QString list = QStringLiteral("GetDeviceList");
    // 12 devices at page size 10: total counts them all, while rows is capped at the page size.
    QTest::newRow("own account") << "demo" << list << QJsonObject{{"LoginName", "demo"}} << kDemoDevices << 10 << kFamilyCar;
    QTest::newRow("empty LoginName is the session's") << "demo" << list << QJsonObject{} << kDemoDevices << 10 << kFamilyCar;
    QTest::newRow("null LoginName is the session's") << "demo" << list << QJsonObject{{"LoginName", QJsonValue::Null}}
                                                     << kDemoDevices << 10 << kFamilyCar;
    QTest::newRow("subordinate") << "dealer" << list << QJsonObject{{"LoginName", "demo"}} << kDemoDevices << 10 << kFamilyCar;
    // The demo session may not list its parent's devices, which gives an empty page with total 0
    // rather than an error.
    QTest::newRow("parent is outside the branch") << "demo" << list << QJsonObject{{"LoginName", "dealer"}} << 0 << 0 << "";
    QTest::newRow("other dealer's user") << "dealer" << list << QJsonObject{{"LoginName", "outsider"}} << 0 << 0 << "";
    QTest::newRow("unknown account") << "dealer" << list << QJsonObject{{"LoginName", "nobody"}} << 0 << 0 << "";
    // With no LoginName the dealer's own session is used, and the default IncludLow true adds
    // every account below it.
    QTest::newRow("dealer with lower accounts") << "dealer" << list << QJsonObject{} << kDealerBranch << 10 << "";
    QTest::newRow("dealer's last page of 100") << "dealer" << list << QJsonObject{{"PageIndex", 51}, {"PageSize", 100}}
                                               << kDealerBranch << kDealerBranch - 5000 << "";
    // Matching is case-insensitive and on part of the name: two demo devices contain "family".
    QTest::newRow("name, any case") << "demo" << list << QJsonObject{{"DeviceName", "fAmILy"}} << 2 << 2 << kFamilyCar;
    // Blanks are not trimmed away, so two spaces match no name; an empty name, in the next row,
    // filters nothing.
    QTest::newRow("name of blanks, sent as typed") << "demo" << list << QJsonObject{{"DeviceName", "  "}} << 0 << 0 << "";
    QTest::newRow("empty name filters nothing") << "demo" << list << QJsonObject{{"DeviceName", ""}} << kDemoDevices << 10 << kFamilyCar;
    QTest::newRow("serial") << "demo" << list << QJsonObject{{"Serialnumber", kDeliveryVan}, {"PageSize", 1}} << 1 << 1 << kDeliveryVan;
    // A serial must match whole: its first ten digits find nothing.
    QTest::newRow("part of a serial") << "demo" << list << QJsonObject{{"Serialnumber", kDeliveryVan.left(10)}} << 0 << 0 << "";
    // `deviceList` passes this marker through `resolve`, so the demo session asks for a real
    // device of the dealer's account and must not see it.
    QTest::newRow("serial of another branch") << "demo" << list
                                              << QJsonObject{{"Serialnumber", kDealerDevice}} << 0 << 0 << "";
    QTest::newRow("type 13") << "demo" << list << QJsonObject{{"DeviceType", 13}, {"PageSize", 100}} << 1 << 1
                             << "860000000130001";
    // Filters combine, so a device must be type 2 and also have "van" in its name. None does.
    QTest::newRow("type and name") << "demo" << list << QJsonObject{{"DeviceType", 2}, {"DeviceName", "van"}} << 0 << 0 << "";
    // Page 2 of size 10 holds the 11th and 12th devices; the trailer is the 11th, matching
    // `rows.at(10)` in `listRowMembers`.
    QTest::newRow("last page") << "demo" << list << QJsonObject{{"PageIndex", 2}} << kDemoDevices << 2 << kTrailer;
    // Past the end the page is empty but total still reports all 12.
    QTest::newRow("page past the end") << "demo" << list << QJsonObject{{"PageIndex", 3}} << kDemoDevices << 0 << "";
    QTest::newRow("page 0 is the first") << "demo" << list << QJsonObject{{"PageIndex", 0}} << kDemoDevices << 10 << kFamilyCar;
    QTest::newRow("page size 0 gives all") << "demo" << list << QJsonObject{{"PageSize", 0}} << kDemoDevices << kDemoDevices
                                           << kFamilyCar;
    // Page 2 of size 5 covers list positions 5 to 9, the first of which is the type 13 device;
    // numbers sent as texts must be read the same as numbers.
    QTest::newRow("numbers as texts") << "demo" << list << QJsonObject{{"PageIndex", "2"}, {"PageSize", "5"}}
                                      << kDemoDevices << 5 << "860000000130001";
    // The OBD list holds only types 13 and 21, of which the demo account has one each.
    QTest::newRow("OBD list") << "demo" << QStringLiteral("GetODBDeviceList") << QJsonObject{} << 2 << 2 << "860000000130001";
    QTest::newRow("OBD list by name") << "demo" << QStringLiteral("GetODBDeviceList") << QJsonObject{{"DeviceName", "pickup"}}
                                      << 1 << 1 << "860000000210001";
}

void DeviceOperationsTest::deviceList()
{
    QFETCH(QString, session);
    QFETCH(QString, operation);
    QFETCH(QJsonObject, opt);
    QFETCH(int, total);
    QFETCH(int, rows);
    QFETCH(QString, first);

    // Only the Serialnumber member can carry the dealer marker, so only it is resolved before
    // sending.
    if (opt.contains(QLatin1String("Serialnumber")))
        opt.insert(QStringLiteral("Serialnumber"), resolve(opt.value(QLatin1String("Serialnumber")).toString()));
    const QJsonObject page = d(operation, listBody(opt), cookieOf(session)).toObject();
    // `toInt(-1)` makes a missing total fail the compare instead of reading as 0, which would pass
    // the empty-page rows.
    QCOMPARE(page.value(QLatin1String("total")).toInt(-1), total);
    const QJsonArray found = page.value(QLatin1String("rows")).toArray();
    QCOMPARE(found.size(), rows);
    // Rows with no rows expected also leave `first` empty, so `found.first()` is never read on an
    // empty array.
    if (!first.isEmpty())
        QCOMPARE(found.first()[QLatin1String("Serialnumber")].toString(), first);
}

// Paging the dealer's thousands 100 at a time gives every device once, in the order of the whole list. The
// whole list comes within the client's wait (bench_simulator times it).
void DeviceOperationsTest::pagesTileTheList()
{
    // Page size 0 returns the whole branch in one answer, which is used as the reference order.
    const QJsonArray all = d(QStringLiteral("GetDeviceList"), listBody({{"PageSize", 0}}), m_dealer)[QLatin1String("rows")].toArray();
    QCOMPARE(all.size(), kDealerBranch);

    QStringList paged;
    // The 60-page cap, up to 6000 devices, ends the loop even if paging never fills the list, so
    // the size compare fails rather than the test hanging.
    for (int page = 1; paged.size() < kDealerBranch && page <= 60; ++page) {
        const QJsonObject answer = d(QStringLiteral("GetDeviceList"), listBody({{"PageIndex", page}, {"PageSize", 100}}), m_dealer).toObject();
        QCOMPARE(answer.value(QLatin1String("total")).toInt(), kDealerBranch);
        for (const QJsonValue &row : answer.value(QLatin1String("rows")).toArray())
            paged.append(row[QLatin1String("Serialnumber")].toString());
    }
    QCOMPARE(paged.size(), kDealerBranch);
    // A set of the same size as the list proves no serial came twice across the pages.
    QCOMPARE(QSet<QString>(paged.cbegin(), paged.cend()).size(), kDealerBranch);
    // Samples positions 0, 997, 1994 and so on, checking that paging keeps the whole list's order
    // without comparing every row.
    for (int i = 0; i < all.size(); i += 997)
        QCOMPARE(paged.at(i), all.at(i)[QLatin1String("Serialnumber")].toString());

    // Spread across the dealer's own account and those below it.
    const QJsonObject own = d(QStringLiteral("GetDeviceList"), listBody({{"LoginName", "dealer"}, {"IncludLow", false}}), m_dealer).toObject();
    const int ownTotal = own.value(QLatin1String("total")).toInt();
    // The dealer's own devices must be more than one page but leave over a thousand to lower
    // accounts.
    QVERIFY2(ownTotal > 100 && ownTotal < kDealerBranch - 1000, qPrintable(QString::number(ownTotal)));
    const int fleetEast = d(QStringLiteral("GetDeviceList"), listBody({{"LoginName", "fleet-east"}, {"IncludLow", false}}), m_dealer)[QLatin1String("total")].toInt();
    const int fleetEastBranch = d(QStringLiteral("GetDeviceList"), listBody({{"LoginName", "fleet-east"}}), m_dealer)[QLatin1String("total")].toInt();
    // fleet-east owns devices itself and also has lower accounts with more, so including them must
    // raise its total.
    QVERIFY(fleetEast > 0 && fleetEastBranch > fleetEast);
}

// The dealer's thousands are made on first use (their time: bench_simulator's BM_DemoDevices).
void DeviceOperationsTest::generationMakesTheDealersBranch()
{
    // Builds the device set directly from built-in data, outside any session, with the current
    // time as its present.
    DemoData data;
    QVERIFY(data.loadBuiltIn());
    DemoDevices devices(data, QDateTime::currentMSecsSinceEpoch());
    // `all()` holds 40 devices beyond what the dealer's full list showed, so those 40 lie outside
    // the dealer's branch.
    QCOMPARE(devices.all().size(), kDealerBranch + 40);
}

void DeviceOperationsTest::obdListHoldsOnlyObdFamilies()
{
    const QJsonArray all = d(QStringLiteral("GetDeviceList"), listBody({{"PageSize", 0}}), m_dealer)[QLatin1String("rows")].toArray();
    QSet<QString> expected;
    QSet<int> types;
    for (const QJsonValue &row : all) {
        const int type = row[QLatin1String("DeviceTypeID")].toInt();
        types.insert(type);
        // Types 13 and 21 are the OBD families; `expected` collects every such serial in the
        // dealer's branch.
        if (type == 13 || type == 21)
            expected.insert(row[QLatin1String("Serialnumber")].toString());
    }
    // The dealer's branch uses exactly the same twelve types as the demo account, so the OBD check
    // below covers every type.
    QCOMPARE(types, (QSet<int>{2, 3, 4, 6, 7, 13, 16, 18, 20, 21, 33, 35}));

    const QJsonObject obd = d(QStringLiteral("GetODBDeviceList"), listBody({{"PageSize", 0}}), m_dealer).toObject();
    QSet<QString> listed;
    for (const QJsonValue &row : obd.value(QLatin1String("rows")).toArray())
        listed.insert(row[QLatin1String("Serialnumber")].toString());
    QCOMPARE(obd.value(QLatin1String("total")).toInt(), expected.size());
    QCOMPARE(listed, expected);
    // More than 500 OBD devices keeps the set compare from passing trivially on a tiny sample.
    QVERIFY(expected.size() > 500);
}

void DeviceOperationsTest::listRowMembers()
{
    const QJsonArray rows = d(QStringLiteral("GetDeviceList"), listBody({{"PageSize", 0}}), m_demo)[QLatin1String("rows")].toArray();
    QCOMPARE(rows.size(), kDemoDevices);
    // Member names are compared exactly as the answer spells them, so a renamed member fails
    // `keysOf(row) == members`.
    const QSet<QString> members{"DeviceIcon", "Serialnumber", "DeviecName", "Address", "GpsTime", "LastAcitivtyTime",
                                "OutTime", "Lat", "Lng", "OffsetLat", "OffsetLng", "Speed", "Course", "AlarmStr",
                                "DeviceState", "Electricity", "Signal", "DeviceTypeID", "TelPhoneNum", "DeviceOnLineState"};
    // List times are "yyyy-MM-dd HH:mm:ss", unlike the "MM/dd/yyyy" texts the requests send.
    const QRegularExpression time(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"));
    QSet<int> types;
    for (const QJsonValue &value : rows) {
        const QJsonObject row = value.toObject();
        QCOMPARE(keysOf(row), members);
        types.insert(row.value(QLatin1String("DeviceTypeID")).toInt());
        // The never-located tracker still has every member, with null positions, and its online
        // state is 1; its remaining checks would fail on null, so they are skipped.
        if (row.value(QLatin1String("Serialnumber")).toString() == kSpareTracker) {
            QVERIFY(row.value(QLatin1String("Lat")).isNull() && row.value(QLatin1String("OffsetLat")).isNull());
            QCOMPARE(row.value(QLatin1String("DeviceOnLineState")).toInt(), 1);
            continue;
        }
        QVERIFY(time.match(row.value(QLatin1String("GpsTime")).toString()).hasMatch());
        QVERIFY(time.match(row.value(QLatin1String("LastAcitivtyTime")).toString()).hasMatch());
        const double lat = row.value(QLatin1String("Lat")).toDouble();
        const double lng = row.value(QLatin1String("Lng")).toDouble();
        // Each display pair is the raw position plus 0.0060 in latitude and 0.0065 in longitude,
        // to within 1e-6.
        QVERIFY(qAbs(row.value(QLatin1String("OffsetLat")).toDouble() - lat - 0.0060) < 1e-6);
        QVERIFY(qAbs(row.value(QLatin1String("OffsetLng")).toDouble() - lng - 0.0065) < 1e-6);
        // Every located demo device lies within 40 km of one fixed point.
        QVERIFY(metresBetween(lat, lng, 22.5431, 114.0579) < 40000);
    }
    QCOMPARE(types, (QSet<int>{2, 3, 4, 6, 7, 13, 16, 18, 20, 21, 33, 35}));

    // Positions 10, 8 and 6 assume the list order of the page-size-0 answer, which `deviceList`
    // also relies on.
    const QJsonObject trailer = rows.at(10).toObject();
    QCOMPARE(trailer.value(QLatin1String("Serialnumber")).toString(), kTrailer);
    QCOMPARE(trailer.value(QLatin1String("DeviceOnLineState")).toInt(), 1);
    const QJsonObject pickup = rows.at(8).toObject();
    QCOMPARE(pickup.value(QLatin1String("OutTime")).toString(), QStringLiteral("2025-06-30"));
    // DeviceState 1 goes with the OutTime above, per the existing note that its service has run
    // out.
    QCOMPARE(pickup.value(QLatin1String("DeviceState")).toInt(), 1);   // its service has run out
    QCOMPARE(rows.at(6)[QLatin1String("TelPhoneNum")].toString(), QString());   // the scooter has no SIM number
}

void DeviceOperationsTest::detailPerFamily_data()
{
    QTest::addColumn<QString>("serial");
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("families");   // members that carry an object; the others are null
    QTest::addColumn<QString>("probe");          // a member of the first family, spelt as the service does

    const QString c007 = QStringLiteral("KVD007Device_Config");
    const QString c008 = QStringLiteral("KVD008_DeviceConfig");
    QTest::newRow("007") << kFamilyCar << 2 << QStringList{c007} << "intervalTime";
    QTest::newRow("008") << kDeliveryVan << 3 << QStringList{c008} << "VIBRATION";
    QTest::newRow("006") << kSchoolBag << 4 << QStringList{"KVDHomeSafe"} << "Adminstrator1";
    QTest::newRow("200") << "860000000060001" << 6 << QStringList{c008} << "CenterNum";
    QTest::newRow("201") << "860000000070001" << 7 << QStringList{c007} << "OverSpeed";
    // This type carries three settings objects; `probe` is only looked up in the first one listed.
    QTest::newRow("606") << "860000000130001" << 13 << QStringList{c007, "KVD910Opt", "KVD913Device_Config"} << "GPSState";
    QTest::newRow("New006") << "860000000160001" << 16 << QStringList{c007} << "GPSState";
    QTest::newRow("202") << "860000000180001" << 18 << QStringList{c007, "KVD910Opt"} << "MoveAlarm";
    QTest::newRow("type 20") << kSpareTracker << 20 << QStringList{c007, "KVD911Config"} << "Ans_Model";
    QTest::newRow("302OBD") << "860000000210001" << 21 << QStringList{c007, "KVD100Device_Config", "KVD913Device_Config"}
                            << "ListenNum";
    QTest::newRow("201A") << "860000000330001" << 33 << QStringList{c008} << "SPEEDING";
    QTest::newRow("202A") << kTrailer << 35 << QStringList{c008} << "TIMER";
}

void DeviceOperationsTest::detailPerFamily()
{
    QFETCH(QString, serial);
    QFETCH(int, type);
    QFETCH(QStringList, families);
    QFETCH(QString, probe);

    const QJsonObject device = detail(serial, m_demo);
    // Detail spells SerialNumber with a capital N, while list rows spell it Serialnumber; the next
    // line makes sure the list spelling is absent.
    QCOMPARE(device.value(QLatin1String("SerialNumber")).toString(), serial);
    QVERIFY(!device.contains(QLatin1String("Serialnumber")));
    QCOMPARE(device.value(QLatin1String("DeviceTypeID")).toInt(), type);
    // CreateTime is a text starting "/Date(", not the plain time text the list uses.
    QVERIFY(device.value(QLatin1String("CreateTime")).toString().startsWith(QLatin1String("/Date(")));
    for (const QString &family : DemoDevices::familyMembers()) {
        QVERIFY2(device.contains(family), qPrintable(family));   // null, never absent: absent would read as empty settings
        // A family is an object exactly when the row lists it, so an extra settings object fails
        // as much as a missing one.
        QCOMPARE(device.value(family).isObject(), families.contains(family));
        QVERIFY(device.value(family).isObject() || device.value(family).isNull());
    }
    QVERIFY(device.value(families.first()).toObject().contains(probe));
    if (families.contains(QLatin1String("KVD913Device_Config"))) {
        const QJsonObject vehicle = device.value(QLatin1String("KVD913Device_Config")).toObject();
        // The flag must be a bool under the spelling AlV1; the all-caps spelling must not also
        // appear.
        QVERIFY(vehicle.value(QLatin1String("AlV1")).isBool() && !vehicle.contains(QLatin1String("ALV1")));
        QVERIFY(!vehicle.value(QLatin1String("CartTId")).toString().isEmpty());
    }

    const QJsonValue last = device.value(QLatin1String("LastLocation"));
    if (serial == kSpareTracker) {
        QVERIFY(last.isNull());
        return;
    }
    const QJsonObject location = last.toObject();
    QCOMPARE(location.value(QLatin1String("SerialNumber")).toString(), serial);
    const double lat = location.value(QLatin1String("Lat")).toDouble();
    QVERIFY(qAbs(location.value(QLatin1String("OffsetLat")).toDouble() - lat - 0.0060) < 1e-6);
    // The Blat position is the raw latitude plus 0.0120, twice the offset of OffsetLat.
    QVERIFY(qAbs(location.value(QLatin1String("Blat")).toDouble() - lat - 0.0120) < 1e-6);
    // Key case is checked exactly: BLng is present, while BLat with a capital L must be absent.
    QVERIFY(location.contains(QLatin1String("BLng")) && !location.contains(QLatin1String("BLat")));
}

void DeviceOperationsTest::detailOutsideBranch()
{
    // A device outside the asking session's branch gives a null answer, the same as an unknown
    // serial two lines down.
    QVERIFY(d(QStringLiteral("GetDeviceDetial"), {{QStringLiteral("SerialNumber"), resolve(kDealerDevice)}}, m_demo).isNull());
    QVERIFY(!detail(resolve(kDealerDevice), m_dealer).isEmpty());
    QVERIFY(d(QStringLiteral("GetDeviceDetial"), {{QStringLiteral("SerialNumber"), QStringLiteral("nope")}}, m_dealer).isNull());
    // Detail reads only the SerialNumber key: the list spelling Serialnumber finds nothing, even
    // for the demo's own device.
    QVERIFY(d(QStringLiteral("GetDeviceDetial"), {{QStringLiteral("Serialnumber"), kFamilyCar}}, m_demo).isNull());
    const QJsonObject fromDealer = detail(kFamilyCar, m_dealer);
    // Asked from the dealer session, UseLoginNamer still names the owning demo account.
    QCOMPARE(fromDealer.value(QLatin1String("UseLoginNamer")).toString(), QStringLiteral("demo"));
}

void DeviceOperationsTest::armAndDisarm()
{
    // Builds a SheFang or CheFang body for the delivery van and copies only the width member from
    // the given object.
    const auto fence = [] (const QJsonObject &body) {
        return QJsonObject{{QStringLiteral("Serialnumber"), kDeliveryVan}, {QStringLiteral("Type"), 0}, {QStringLiteral("width"), body.value(QLatin1String("width"))}};
    };
    QJsonObject before = detail(kDeliveryVan, m_demo);
    // The van starts unarmed; `toInt(-1)` keeps a missing GF_Width from reading as 0.
    QCOMPARE(before.value(QLatin1String("GF_Width")).toInt(-1), 0);
    QCOMPARE(before[QLatin1String("KVD008_DeviceConfig")][QLatin1String("IsFang")].toBool(), false);

    QCOMPARE(d(QStringLiteral("SheFang"), fence({{"width", 500}}), m_demo), QJsonValue(true));
    const QJsonObject armed = detail(kDeliveryVan, m_demo);
    QCOMPARE(armed.value(QLatin1String("GF_Width")).toInt(), 500);
    QCOMPARE(armed.value(QLatin1String("GeofenceCount")).toInt(), 1);
    QCOMPARE(armed[QLatin1String("KVD008_DeviceConfig")][QLatin1String("IsFang")].toBool(), true);
    const double lat = armed.value(QLatin1String("GF_Lat")).toDouble();
    const double lng = armed.value(QLatin1String("GF_Lng")).toDouble();
    // The fence centre carries the same derived pairs as positions: +0.0060 and +0.0065 for the
    // offset pair, and +0.0120 for the B latitude.
    QVERIFY(qAbs(armed.value(QLatin1String("GF_Offset_Lat")).toDouble() - lat - 0.0060) < 1e-6);
    QVERIFY(qAbs(armed.value(QLatin1String("GF_Offset_Lng")).toDouble() - lng - 0.0065) < 1e-6);
    QVERIFY(qAbs(armed.value(QLatin1String("GF_B_Lat")).toDouble() - lat - 0.0120) < 1e-6);
    // Centred on where the device was when armed: within a few seconds' drive of its last fix.
    const QJsonObject at = armed.value(QLatin1String("LastLocation")).toObject();
    // The van is driving, so its centre may differ from the last fix by a few seconds of movement;
    // 300 m allows for that.
    QVERIFY(metresBetween(lat, lng, at.value(QLatin1String("Lat")).toDouble(), at.value(QLatin1String("Lng")).toDouble()) < 300);

    QCOMPARE(d(QStringLiteral("CheFang"), fence({{"width", 0}}), m_demo), QJsonValue(true));
    const QJsonObject disarmed = detail(kDeliveryVan, m_demo);
    QCOMPARE(disarmed.value(QLatin1String("GF_Width")).toInt(-1), 0);
    QCOMPARE(disarmed.value(QLatin1String("GeofenceCount")).toInt(-1), 0);
    QCOMPARE(disarmed[QLatin1String("KVD008_DeviceConfig")][QLatin1String("IsFang")].toBool(), false);

    // The stored fence of the family car is there from the start and goes with CheFang too.
    QCOMPARE(detail(kFamilyCar, m_demo).value(QLatin1String("GF_Width")).toInt(), 300);
    // Sent from the dealer session, which may disarm a device of its demo account; the detail read
    // back under demo shows the change.
    QCOMPARE(d(QStringLiteral("CheFang"), {{"Serialnumber", kFamilyCar}, {"Type", 0}, {"width", 0}}, m_dealer), QJsonValue(true));
    QCOMPARE(detail(kFamilyCar, m_demo).value(QLatin1String("GF_Width")).toInt(-1), 0);
}

void DeviceOperationsTest::armRefused_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QJsonValue>("width");

    QTest::newRow("radius 0") << "SheFang" << kDeliveryVan << QJsonValue(0);
    QTest::newRow("negative radius") << "SheFang" << kDeliveryVan << QJsonValue(-50);
    // Undefined marks a row whose body leaves width out entirely; `armRefused` skips inserting it.
    QTest::newRow("no radius") << "SheFang" << kDeliveryVan << QJsonValue(QJsonValue::Undefined);
    QTest::newRow("never located") << "SheFang" << kSpareTracker << QJsonValue(500);
    // The marker is resolved in `armRefused`, and the demo session may not arm a device of the
    // dealer's account.
    QTest::newRow("another branch") << "SheFang" << kDealerDevice << QJsonValue(500);
    QTest::newRow("unknown device") << "SheFang" << "000" << QJsonValue(500);
    QTest::newRow("disarm another branch") << "CheFang" << kDealerDevice << QJsonValue(0);
}

void DeviceOperationsTest::armRefused()
{
    QFETCH(QString, operation);
    QFETCH(QString, serial);
    QFETCH(QJsonValue, width);

    // `resolve` only changes the dealer marker; "000" and the demo serials go through as they are.
    QJsonObject body{{QStringLiteral("Serialnumber"), resolve(serial)}, {QStringLiteral("Type"), 0}};
    if (!width.isUndefined())
        body.insert(QStringLiteral("width"), width);
    // Each refusal answers false rather than failing the request.
    QCOMPARE(d(operation, body, m_demo), QJsonValue(false));
    // For the van the stored fence is also read back to prove a refused arm wrote nothing;
    // `armAndDisarm` left it at width 0.
    if (serial == kDeliveryVan)
        QCOMPARE(detail(serial, m_demo).value(QLatin1String("GF_Width")).toInt(-1), 0);
}

void DeviceOperationsTest::traceWindow()
{
    // Six hours of a day without a change of clocks, where the answer's local times read back unambiguously.
    const qint64 end = QDateTime(QDate(2024, 3, 1), QTime(10, 0)).toMSecsSinceEpoch();
    // Six hours at one fix per 5 s gives at most 4320 entries, the upper bound checked below.
    const qint64 start = end - 6 * 3600000LL;
    const TestAnswer answer = post(QStringLiteral("GetDeviceTraceDataStr"),
                                   traceBody(kFamilyCar, windowText(start), windowText(end)), m_demo);
    QCOMPARE(answer.status, 200);
    const QString text = answer.object().value(QLatin1String("d")).toString();
    // Every entry ends in ';', so `chopped(1)` removes the last one before splitting and no empty
    // entry is left at the end.
    QVERIFY(text.endsWith(u';'));
    const QStringList entries = text.chopped(1).split(u';');
    // At least 3000 entries allows for gaps, such as stops, while the car drives through the
    // window.
    QVERIFY2(entries.size() >= 3000 && entries.size() <= 4320, qPrintable(QString::number(entries.size())));

    // Starting one millisecond before the window lets the first fix fall exactly on its start.
    qint64 previousMs = start - 1;
    double previousLat = 0;
    double previousLng = 0;
    for (const QString &entry : entries) {
        // Each entry is time, speed, latitude, longitude and a fifth field left unchecked.
        const QStringList parts = entry.split(u',');
        QCOMPARE(parts.size(), 5);
        // Trace times are local, read with the C locale, and are converted back to instants for
        // the ordering check.
        const QDateTime time = QLocale::c().toDateTime(parts.at(0), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        QVERIFY2(time.isValid(), qPrintable(entry));
        const qint64 ms = time.toMSecsSinceEpoch();
        // Times must rise strictly and never pass the window's end.
        QVERIFY2(ms > previousMs && ms <= end, qPrintable(entry));
        bool latOk = false;
        bool lngOk = false;
        bool speedOk = false;
        const double lat = parts.at(2).toDouble(&latOk);
        const double lng = parts.at(3).toDouble(&lngOk);
        const double speed = parts.at(1).toDouble(&speedOk);
        QVERIFY(latOk && lngOk && speedOk && speed >= 0 && speed < 100);
        QVERIFY(metresBetween(lat, lng, 22.5431, 114.0579) < 15000);
        // Consecutive fixes 5 s apart stay within what a car covers in that time.
        if (previousMs > start && ms - previousMs == 5000)
            QVERIFY2(metresBetween(previousLat, previousLng, lat, lng) < 150, qPrintable(entry));
        previousMs = ms;
        previousLat = lat;
        previousLng = lng;
    }

    // The same moments in an overlapping window give the same fixes.
    const QString later = d(QStringLiteral("GetDeviceTraceDataStr"),
                            traceBody(kFamilyCar, windowText(start + 3600000), windowText(end)), m_demo).toString();
    // The later window covers the last five of the six hours, so the second half of the entries,
    // about the last three hours, must be the end of its answer exactly.
    const QString tail = entries.mid(entries.size() / 2).join(u';') + u';';
    QVERIFY(later.endsWith(tail));
}

// The replay of the last hour ends where the device list shows the device, in the display pair.
void DeviceOperationsTest::traceMatchesLivePosition()
{
    // No fix comes between the two answers.
    simulator().setNow(kTracePresent);
    // With the present pinned, the list's last fix and the trace's last fix come from the same
    // moment.
    const QJsonObject row = d(QStringLiteral("GetDeviceList"), listBody({{"Serialnumber", kFamilyCar}, {"PageSize", 1}}), m_demo)[QLatin1String("rows")][0].toObject();
    const QDateTime fixTime = QLocale::c().toDateTime(row.value(QLatin1String("GpsTime")).toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    QVERIFY(fixTime.isValid());
    // The window ends exactly at the list's GpsTime, so the trace's last entry should be that same
    // fix.
    const QString text = d(QStringLiteral("GetDeviceTraceDataStr"),
                           traceBody(kFamilyCar, windowText(fixTime.toMSecsSinceEpoch() - 3600000), windowText(fixTime.toMSecsSinceEpoch())),
                           m_demo).toString();
    const QStringList last = text.chopped(1).split(u';').constLast().split(u',');
    // The trace's time text matches the list's GpsTime character for character.
    QCOMPARE(last.at(0), row.value(QLatin1String("GpsTime")).toString());
    // The trace carries the display pair, OffsetLat and OffsetLng, not the raw Lat and Lng; 2e-6
    // allows for rounding in the texts.
    QVERIFY(qAbs(last.at(2).toDouble() - row.value(QLatin1String("OffsetLat")).toDouble()) < 2e-6);
    QVERIFY(qAbs(last.at(3).toDouble() - row.value(QLatin1String("OffsetLng")).toDouble()) < 2e-6);
}

void DeviceOperationsTest::traceWindowFromTheRepeatedHour_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    // 2024-11-03: New York went back from 02:00 to 01:00, Havana from 01:00 to midnight.
    QTest::newRow("New York") << QByteArray("America/New_York") << "11/03/2024 01:10:00" << "11/03/2024 02:30:00";
    QTest::newRow("Havana, after midnight") << QByteArray("America/Havana") << "11/03/2024 00:10:00" << "11/03/2024 01:30:00";
}

// A window that starts in the hour repeated when clocks go back starts at its first pass, as the phone reads it.
void DeviceOperationsTest::traceWindowFromTheRepeatedHour()
{
    QFETCH(QByteArray, zone);
    QFETCH(QString, start);
    QFETCH(QString, end);
    // `pinned` lives until the slot returns, covering the request and the reading of its answer.
    const LocalTimeZone pinned(zone.constData());
    const QString text = d(QStringLiteral("GetDeviceTraceDataStr"), traceBody(kFamilyCar, start, end), m_demo).toString();
    QVERIFY(text.endsWith(u';'));
    const QStringList entries = text.chopped(1).split(u';');
    // Local times through both passes: they step back once, at the change.
    int stepsBack = 0;
    // The first 19 characters are the zero-padded "yyyy-MM-dd HH:mm:ss" time, so text order is
    // time order. For example, "…01:59:55" followed by "…01:00:00" counts as one step back.
    // Exactly one step means the window began in the first pass and ran through the second.
    for (qsizetype i = 1; i < entries.size(); ++i)
        stepsBack += entries.at(i).left(19) < entries.at(i - 1).left(19) ? 1 : 0;
    QCOMPARE(stepsBack, 1);
}

void DeviceOperationsTest::traceNothing_data()
{
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");

    // Times come from the pinned present, so "hour ago" and "future" keep their meaning whenever
    // the test runs.
    const qint64 now = kTracePresent.toMSecsSinceEpoch();
    const QString hourAgo = windowText(now - 3600000);
    const QString nowText = windowText(now);
    QTest::newRow("parked all the time") << kSchoolBag << hourAgo << nowText;
    QTest::newRow("never located") << kSpareTracker << hourAgo << nowText;
    QTest::newRow("end before start") << kFamilyCar << "03/01/2024 10:00:00" << "03/01/2024 09:00:00";
    // Dashes instead of slashes make a start that does not match the request's form.
    QTest::newRow("start not in the request's form") << kFamilyCar << windowText(now - 3600000).replace(u'/', u'-') << nowText;
    QTest::newRow("no start") << kFamilyCar << QString() << nowText;
    QTest::newRow("before the device was fitted") << kFamilyCar << "01/01/2010 00:00:00" << "01/02/2010 00:00:00";
    // Two to three hours after the pinned present, when the simulator has no fixes yet.
    QTest::newRow("in the future") << kFamilyCar << windowText(now + 2 * 3600000) << windowText(now + 3 * 3600000);
    QTest::newRow("offline since before the window") << kTrailer << hourAgo << nowText;
    QTest::newRow("another branch") << kDealerDevice << hourAgo << nowText;
    QTest::newRow("unknown device") << "nope" << hourAgo << nowText;
}

// Every way of having nothing to replay is the answer the phone reads as "did not move".
void DeviceOperationsTest::traceNothing()
{
    QFETCH(QString, serial);
    QFETCH(QString, start);
    QFETCH(QString, end);

    simulator().setNow(kTracePresent);
    // `resolve` lets the "another branch" row name a real dealer device that demo may not see.
    const TestAnswer answer = post(QStringLiteral("GetDeviceTraceDataStr"), traceBody(resolve(serial), start, end), m_demo);
    QCOMPARE(answer.status, 200);
    // The whole body is compared byte for byte: an empty d text, not null, an empty array or an
    // error.
    QCOMPARE(answer.body, QByteArray(R"({"d":""})"));
}

void DeviceOperationsTest::traceLongWindowIsThinned()
{
    // The windows below hold no change of clocks.
    const qint64 end = kTracePresent.toMSecsSinceEpoch();
    simulator().setNow(kTracePresent);
    // Thirty days at one fix per 5 s would be 518400 entries; the answer must hold far fewer.
    const TestAnswer answer = post(QStringLiteral("GetDeviceTraceDataStr"),
                                   traceBody(kDeliveryVan, windowText(end - 30 * 86400000LL), windowText(end)), m_demo);
    const QString text = answer.object().value(QLatin1String("d")).toString();
    const qsizetype entries = text.count(u';');
    // Counting ';' counts entries, since each one ends with it.
    QVERIFY2(entries > 10000 && entries <= 20000, qPrintable(QString::number(entries)));

    // Offline devices replay up to the moment they went silent.
    const QString trailer = d(QStringLiteral("GetDeviceTraceDataStr"),
                              traceBody(kTrailer, windowText(end - 7 * 86400000LL), windowText(end)), m_demo).toString();
    // Section 0 of the last entry is its time text.
    const QDateTime lastFix = QLocale::c().toDateTime(trailer.chopped(1).split(u';').constLast().section(u',', 0, 0),
                                                      QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    QVERIFY(lastFix.isValid());
    // The trailer's last fix falls exactly 72 hours before the pinned present, with nothing after
    // it in the window.
    QCOMPARE(lastFix.msecsTo(QDateTime::fromMSecsSinceEpoch(end)), 72 * 3600000LL);
}

VG_TEST(DeviceOperationsTest)
#include "DeviceOperationsTest.moc"
