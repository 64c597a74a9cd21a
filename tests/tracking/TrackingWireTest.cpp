/*
 * Runs each of the tracking and geofence screens' operations once and checks, at the simulator,
 * the request that arrives and the address the client sent. Each data row names a trigger, the
 * operation it should produce, the expected address suffix and JSON body, and which of two
 * deliberately different sessions the Cookie header must carry. The test body prepares both
 * sessions and the saved trace window, clears the simulator's log, fires the trigger and compares
 * path, body, headers and sent address. Each row then waits for the device screens to go idle.
 */
#include "ElectricRailVC.h"
#include "SentAddresses.h"
#include "TestRegistry.h"
#include "TrackingFixture.h"

#include <QJsonDocument>
#include <QLineEdit>

using namespace TrackingTest;

namespace {

// Kept as an int in the data table and cast back in the switch, so the column needs no type of its
// own.
enum class Trigger { Poll, Trace, FenceLoad, Arm, Disarm, RailArm, RailDisarm };

} // namespace

// What the tracking and geofence screens send for each of their five operations: the address as sent,
// the body (as parsed JSON) and which session goes out: the one the client holds, or "kCookie".
class TrackingWireTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void operations_data()
    {
        QTest::addColumn<int>("trigger");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        // True when the request must carry the session saved under kCookie, false when it must
        // carry the one set on the shared client.
        QTest::addColumn<bool>("storedCookie");
        // These match the times saved for the family car in the test body, so the trace body is
        // expected to echo them verbatim.
        const QString start = QStringLiteral("03/01/2024 08:00:00");
        const QString end = QStringLiteral("03/01/2024 12:30:00");
        QTest::newRow("poll") << int(Trigger::Poll) << QStringLiteral("GetDeviceList")
                              << QStringLiteral("Server/Mobileservice.asmx/GetDeviceList")
                              << QByteArray(R"({"Opt":{"LoginName":"demo","IncludLow":true,"PageIndex":1,"PageSize":1,)"
                                            R"("Serialnumber":"860000000020001","DeviceName":null,"DeviceType":0}})")
                              << false;
        // The trace body is built from the saved window, giving e.g. "StartTime":"03/01/2024
        // 08:00:00" and "EndTime":"03/01/2024 12:30:00".
        QTest::newRow("trace") << int(Trigger::Trace) << QStringLiteral("GetDeviceTraceDataStr")
                               << QStringLiteral("Server/Mobileservice.asmx/GetDeviceTraceDataStr")
                               << (R"({"Sreialnumber":"860000000020001","StartTime":")" + start.toUtf8()
                                   + R"(","EndTime":")" + end.toUtf8() + R"("})")
                               << false;
        // From here the expected address suffixes start with "/", unlike the first two rows, so
        // the address recorded as sent differs while the request path does not.
        QTest::newRow("fence load") << int(Trigger::FenceLoad) << QStringLiteral("GetDeviceDetial")
                                    << QStringLiteral("/Server/Mobileservice.asmx/GetDeviceDetial")
                                    << QByteArray(R"({"SerialNumber":"860000000020001"})") << true;
        QTest::newRow("arm on the map") << int(Trigger::Arm) << QStringLiteral("SheFang")
                                        << QStringLiteral("/Server/Mobileservice.asmx/SheFang")
                                        << QByteArray(R"({"Serialnumber":"860000000020001","Type":0,"width":500})") << true;
        QTest::newRow("disarm on the map") << int(Trigger::Disarm) << QStringLiteral("CheFang")
                                           << QStringLiteral("/Server/Mobileservice.asmx/CheFang")
                                           << QByteArray(R"({"Serialnumber":"860000000020001","Type":0,"width":0})") << true;
        // Width 120 is the text typed into the rail screen's field before the trigger fires; the
        // map's arm sends 500 instead.
        QTest::newRow("arm on the fence screen") << int(Trigger::RailArm) << QStringLiteral("SheFang")
                                                 << QStringLiteral("/Server/Mobileservice.asmx/SheFang")
                                                 << QByteArray(R"({"Serialnumber":"860000000020001","Type":0,"width":120})")
                                                 << true;
        QTest::newRow("disarm on the fence screen") << int(Trigger::RailDisarm) << QStringLiteral("CheFang")
                                                    << QStringLiteral("/Server/Mobileservice.asmx/CheFang")
                                                    << QByteArray(R"({"Serialnumber":"860000000020001","Type":0,"width":0})")
                                                    << true;
    }

    void operations()
    {
        QFETCH(int, trigger);
        QFETCH(QString, operation);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(bool, storedCookie);

        TrackingFixture f;
        f.launchAndWaitForRow();
        closeAlerts();
        // The client holds one session, the settings another: the request shows which one it took.
        const QString held = f.session.cookie();
        // A new session started on the simulator for "demo", so it cannot equal the one the client
        // already holds and the Cookie header tells them apart.
        const QString stored = QStringLiteral("ASP.NET_SessionId=") + QString::fromLatin1(f.session.sim().startSession(QStringLiteral("demo")));
        Helper::saveSettingValue(stored, SettingsKeys::kCookie);
        // Set after saving the stored session so the client explicitly carries the held one.
        ServiceClient::sharedClient().setHeader("Cookie", held);
        Tool::saveStartTime(*Tool::dateFromString(QStringLiteral("03/01/2024 08:00:00")), kFamilyCar);
        Tool::saveEndTime(*Tool::dateFromString(QStringLiteral("03/01/2024 12:30:00")), kFamilyCar);
        // Cleared after launch, and SentAddresses is created after this, so the counts below see
        // only what the trigger sends.
        f.session.sim().clearRequests();
        SentAddresses sent;

        // Built for every row, even those that trigger the tracking screen, so the switch can
        // reach it in all cases.
        ElectricRailVC rail;
        rail.setDeviceInfo(*f.track->poll().deviceInfo());
        rail.textField()->setText(QStringLiteral("120"));
        switch (Trigger(trigger)) {
        case Trigger::Poll: f.track->loadCurrentLocation(); break;
        case Trigger::Trace: f.track->loadTrackStr(); break;
        case Trigger::FenceLoad: f.track->loadGeofence(); break;
        case Trigger::Arm: f.track->doShefang(); break;
        case Trigger::Disarm: f.track->doChefang(); break;
        case Trigger::RailArm: rail.doShefang(); break;
        case Trigger::RailDisarm: rail.doChefang(); break;
        }
        // Requests arrive asynchronously; the retrying compare waits until exactly one of this
        // operation is logged.
        QTRY_COMPARE(f.requests(operation).size(), 1);
        const RecordedRequest request = f.requests(operation).constFirst();
        // The request line keeps one slash of a leading "/", the address sent both.
        QCOMPARE(request.path, QStringLiteral("/Server/Mobileservice.asmx/") + operation);
        QTRY_COMPARE(sent.of(operation), QStringList{f.session.sim().root().toString() + path});
        QCOMPARE(request.json.toObject(), QJsonDocument::fromJson(body).object());
        // Poll and trace rows expect the held session; fence load and every arm or disarm row
        // expect the stored one.
        QCOMPARE(QString::fromUtf8(request.header("Cookie")), storedCookie ? stored : held);
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json; charset=utf-8"));
        // Waits for pending device-screen work to end so it does not spill into the next row.
        QTRY_VERIFY(DeviceScreensSession::idle());
    }
};

VG_TEST(TrackingWireTest)
#include "TrackingWireTest.moc"
