/*
 * Tests the speed-camera point operations: SearchEDOGData with its paging and filters,
 * SaveEDOGData1 and DeleteEDOGData. The fixture logs in the demo and dealer accounts, and d()
 * posts an operation with a session cookie and yields a JSON value that is compared with the
 * expected result. searchBody supplies full search options with overrides, and report builds a
 * save body. The tests rely on the demo account holding kDemoPoints points, all from kReporter,
 * and on the dealer's branch holding 40 more. saveSearchDelete sets the simulator's present first,
 * so that its new report sorts as the newest.
 */
#include "SimulatorTest.h"
#include "TestRegistry.h"

#include <QDateTime>
#include <QJsonArray>
#include <QLocale>
#include <QSet>
#include <QTest>
#include <QUuid>

namespace {
const QString kReporter = QStringLiteral("860000000130001");   // the demo account's OBD detector
// The demo account's seeded points. With the default page size of 10 they fill pages of 10, 4 and
// 0 rows.
const int kDemoPoints = 14;
// The simulator's present where order matters: the demo reports are dated back from it, a report sent at it is
// the newest.
const QDateTime kPresent(QDate(2026, 1, 14), QTime(12, 0));

// Defaults to page 1 of 10 for the demo login, with every bound at 0, which the "first page" row
// shows filters nothing. Each key in changes replaces the default, so {{"PageIndex", 2}} asks for
// page 2. The result is wrapped in "Opt".
QJsonObject searchBody(const QJsonObject &changes)
{
    QJsonObject opt{{QStringLiteral("Loginname"), QStringLiteral("demo")}, {QStringLiteral("Name"), QString()},
                    {QStringLiteral("PageIndex"), 1}, {QStringLiteral("PageSize"), 10},
                    {QStringLiteral("MaxLat"), 0.0}, {QStringLiteral("MaxLng"), 0.0},
                    {QStringLiteral("MinLat"), 0.0}, {QStringLiteral("MinLng"), 0.0}};
    for (auto it = changes.begin(); it != changes.end(); ++it)
        opt.insert(it.key(), it.value());
    return QJsonObject{{QStringLiteral("Opt"), opt}};
}

// As the speed-limit screen sends it: single-precision numbers, the type as an integer.
QJsonObject report(const QString &id, double lat, double lng, const QString &device = kReporter)
{
    // Coordinates are passed through float, so the stored Lat is the float nearest 22.5431, which
    // saveSearchDelete compares exactly. CreteTime is kPresent in C-locale MM/dd/yyyy HH:mm:ss
    // form.
    return QJsonObject{{QStringLiteral("Data"),
                        QJsonObject{{QStringLiteral("_id"), id},
                                    {QStringLiteral("CreteTime"), QLocale::c().toString(kPresent, QStringLiteral("MM/dd/yyyy HH:mm:ss"))},
                                    {QStringLiteral("Name"), device},
                                    {QStringLiteral("Lat"), double(float(lat))},
                                    {QStringLiteral("Lng"), double(float(lng))},
                                    {QStringLiteral("Angle"), 20.0},
                                    {QStringLiteral("Type"), 1},
                                    {QStringLiteral("Speed"), 60.0},
                                    {QStringLiteral("LoginName"), QStringLiteral("demo")}}}};
}
} // namespace

class SpeedCameraOperationsTest : public SimulatorTest
{
    Q_OBJECT
public:
    SpeedCameraOperationsTest()
        : SimulatorTest(Logins::DemoAndDealer)
    {
    }

private:
    QJsonObject search(const QJsonObject &changes, const QByteArray &cookie)
    {
        return d(QStringLiteral("SearchEDOGData"), searchBody(changes), cookie).toObject();
    }

private Q_SLOTS:
    void search_data();
    void search();
    void rowMembersAndOrder();
    void saveSearchDelete();
    void saveRefused_data();
    void saveRefused();
    void deleteRefused();
};

// Each row gives the session's account, the option overrides, the expected total and the rows on
// the page. Page 2 of 14 at size 10 gives 4 rows, and page 3 gives 0 while the total stays 14. A
// demo session asking for "dealer" sees nothing. The dealer with PageSize 100 gets all 14 + 40 =
// 54 points on one page.
void SpeedCameraOperationsTest::search_data()
{
    QTest::addColumn<QString>("session");
    QTest::addColumn<QJsonObject>("opt");
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("rows");

    QTest::newRow("first page") << "demo" << QJsonObject{} << kDemoPoints << 10;
    QTest::newRow("last page") << "demo" << QJsonObject{{"PageIndex", 2}} << kDemoPoints << kDemoPoints - 10;
    QTest::newRow("past the end") << "demo" << QJsonObject{{"PageIndex", 3}} << kDemoPoints << 0;
    QTest::newRow("empty login name is the session's") << "demo" << QJsonObject{{"Loginname", ""}} << kDemoPoints << 10;
    QTest::newRow("by device serial") << "demo" << QJsonObject{{"Name", kReporter}} << kDemoPoints << 10;
    QTest::newRow("another serial") << "demo" << QJsonObject{{"Name", "860000000020001"}} << 0 << 0;
    QTest::newRow("parent account") << "demo" << QJsonObject{{"Loginname", "dealer"}} << 0 << 0;
    QTest::newRow("dealer sees its branch") << "dealer" << QJsonObject{{"Loginname", "dealer"}, {"PageSize", 100}}
                                            << kDemoPoints + 40 << kDemoPoints + 40;
    QTest::newRow("bounds around nothing") << "demo" << QJsonObject{{"MinLat", 10.0}, {"MaxLat", 10.5}, {"MinLng", 100.0}, {"MaxLng", 100.5}}
                                           << 0 << 0;
    QTest::newRow("bounds around the city") << "demo" << QJsonObject{{"MinLat", 22.3}, {"MaxLat", 22.8}, {"MinLng", 113.7}, {"MaxLng", 114.4}}
                                            << kDemoPoints << 10;
}

void SpeedCameraOperationsTest::search()
{
    QFETCH(QString, session);
    QFETCH(QJsonObject, opt);
    QFETCH(int, total);
    QFETCH(int, rows);

    const QJsonObject page = search(opt, cookieOf(session));
    // The default of -1 makes a missing total fail the row instead of reading as 0.
    QCOMPARE(page.value(QLatin1String("total")).toInt(-1), total);
    QCOMPARE(page.value(QLatin1String("rows")).toArray().size(), rows);
}

void SpeedCameraOperationsTest::rowMembersAndOrder()
{
    // A page size of 100 puts all 14 points on one page.
    const QJsonArray rows = search({{"PageSize", 100}}, m_demo).value(QLatin1String("rows")).toArray();
    QCOMPARE(rows.size(), kDemoPoints);
    QString previous = QStringLiteral("/Date(9999999999999)/");
    QSet<QString> ids;
    for (const QJsonValue &value : rows) {
        const QJsonObject row = value.toObject();
        // The id must come as "_id" text, with no differently capitalised twin.
        QVERIFY(row.value(QLatin1String("_id")).isString() && !row.contains(QLatin1String("_Id")));
        ids.insert(row.value(QLatin1String("_id")).toString());
        QCOMPARE(row.value(QLatin1String("Name")).toString(), kReporter);
        QVERIFY(!row.value(QLatin1String("TypeName")).toString().isEmpty());
        QVERIFY(row.value(QLatin1String("Type")).toInt() >= 1 && row.value(QLatin1String("Speed")).toDouble() > 0);
        QVERIFY(row.value(QLatin1String("Lat")).isDouble() && row.value(QLatin1String("Lng")).isDouble()
                && row.value(QLatin1String("Angle")).isDouble());
        // Newest first, so the picker's three cards are the latest reports.
        const QString created = row.value(QLatin1String("CreteTime")).toString();
        QCOMPARE(created.size(), previous.size());
        QVERIFY(created <= previous);
        previous = created;
    }
    // All 14 ids differ, so no point is listed twice.
    QCOMPARE(ids.size(), kDemoPoints);
}

void SpeedCameraOperationsTest::saveSearchDelete()
{
    // The report is dated kPresent, and setting the simulator's present to the same moment makes
    // it the newest, so it comes first on page 1.
    simulator().setNow(kPresent);
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    QCOMPARE(d(QStringLiteral("SaveEDOGData1"), report(id, 22.5431, 114.0579), m_demo), QJsonValue(true));

    const QJsonObject page = search({}, m_demo);
    QCOMPARE(page.value(QLatin1String("total")).toInt(), kDemoPoints + 1);
    const QJsonObject newest = page.value(QLatin1String("rows")).toArray().first().toObject();
    QCOMPARE(newest.value(QLatin1String("_id")).toString(), id);
    QCOMPARE(newest.value(QLatin1String("Type")).toInt(), 1);
    QCOMPARE(newest.value(QLatin1String("Speed")).toDouble(), 60.0);
    QCOMPARE(newest.value(QLatin1String("Lat")).toDouble(), double(float(22.5431)));
    QCOMPARE(newest.value(QLatin1String("Angle")).toDouble(), 20.0);

    // The same report again replaces the first rather than adding a second.
    QCOMPARE(d(QStringLiteral("SaveEDOGData1"), report(id, 22.55, 114.06), m_demo), QJsonValue(true));
    // The total stays at kDemoPoints + 1, which shows the second save with the same id replaced
    // the first.
    QCOMPARE(search({}, m_demo).value(QLatin1String("total")).toInt(), kDemoPoints + 1);

    QCOMPARE(d(QStringLiteral("DeleteEDOGData"), {{QStringLiteral("id"), id}}, m_demo), QJsonValue(true));
    QCOMPARE(search({}, m_demo).value(QLatin1String("total")).toInt(), kDemoPoints);
    // Deleting the same id again gives false, because the point is already gone.
    QCOMPARE(d(QStringLiteral("DeleteEDOGData"), {{QStringLiteral("id"), id}}, m_demo), QJsonValue(false));
}

void SpeedCameraOperationsTest::saveRefused_data()
{
    QTest::addColumn<QJsonObject>("body");

    // One id is shared by every row, which works because each save is refused and nothing is
    // stored under it.
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    QTest::newRow("no fix yet: 0, 0") << report(id, 0, 0);
    QTest::newRow("off the globe") << report(id, 95, 114);
    QTest::newRow("device of another branch") << report(id, 22.5, 114.0, QStringLiteral("000000000000000"));
    QTest::newRow("no device") << report(id, 22.5, 114.0, QString());
    QJsonObject foreign = report(id, 22.5, 114.0);
    QJsonObject data = foreign.value(QLatin1String("Data")).toObject();
    // The body names the dealer account, which sits above the demo session, while the save is
    // still sent with the demo cookie.
    data.insert(QStringLiteral("LoginName"), QStringLiteral("dealer"));
    foreign.insert(QStringLiteral("Data"), data);
    QTest::newRow("account above the session") << foreign;
    // Data is a string rather than an object.
    QTest::newRow("no data object") << QJsonObject{{QStringLiteral("Data"), QStringLiteral("x")}};
}

void SpeedCameraOperationsTest::saveRefused()
{
    QFETCH(QJsonObject, body);
    QCOMPARE(d(QStringLiteral("SaveEDOGData1"), body, m_demo), QJsonValue(false));
    // A refused save leaves the demo total unchanged.
    QCOMPARE(search({}, m_demo).value(QLatin1String("total")).toInt(), kDemoPoints);
}

void SpeedCameraOperationsTest::deleteRefused()
{
    // A point of the dealer's branch outside the demo account cannot be deleted from it.
    const QJsonArray dealerRows = search({{"Loginname", "dealer"}, {"PageSize", 100}}, m_dealer).value(QLatin1String("rows")).toArray();
    // The loop keeps the last dealer-branch row that was not reported by kReporter, which is a
    // point outside the demo account.
    QString foreignId;
    for (const QJsonValue &row : dealerRows) {
        if (row[QLatin1String("Name")].toString() != kReporter)
            foreignId = row[QLatin1String("_id")].toString();
    }
    QVERIFY(!foreignId.isEmpty());
    QCOMPARE(d(QStringLiteral("DeleteEDOGData"), {{QStringLiteral("id"), foreignId}}, m_demo), QJsonValue(false));
    // An empty id is refused as well.
    QCOMPARE(d(QStringLiteral("DeleteEDOGData"), {{QStringLiteral("id"), QString()}}, m_demo), QJsonValue(false));
    // The dealer's own session can delete the same point, so the earlier refusal came from the
    // demo session, not from the id.
    QCOMPARE(d(QStringLiteral("DeleteEDOGData"), {{QStringLiteral("id"), foreignId}}, m_dealer), QJsonValue(true));
}

VG_TEST(SpeedCameraOperationsTest)
#include "SpeedCameraOperationsTest.moc"
