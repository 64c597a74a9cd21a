/*
 * Drives the vehicle OBD dashboard screen against a simulated device session, scripting what the
 * state operation answers and checking the readout labels, needle images and door images it draws.
 * Each test builds a DashboardFixture and scripts the answer before open(), so the first load sees
 * it. It then waits on recorded requests, the session's idle state or label text before asserting,
 * because every load is asynchronous. Reload intervals are cut to tens of milliseconds where a
 * test needs the poll to repeat. Covering and uncovering the host makes the screen disappear and
 * reappear.
 */
#include "ReportsFixture.h"

#include "DeviceOBDVC.h"
#include "ImageRotateFlip.h"
#include "Images.h"
#include "ObdGauges.h"
#include "ReportScreens.h"
#include "ScreenFactory.h"
#include "ScreenTable.h"
#include "ServiceRequest.h"
#include "TestRegistry.h"
#include "Texts.h"
#include "ValueKinds.h"
#include "VehicleExamineVC.h"
#include "VehicleOBDVC.h"
#include "WaitingOverlay.h"

#include <QJsonDocument>

#include <QLabel>
#include <QPushButton>

#include <numbers>

using namespace ReportsTest;

namespace {

const QString kState = QStringLiteral("GetOBDStateInfoDeviceState");

// Wraps the readings as {"d":{"ObdInfo":values}} in compact JSON, the shape the dashboard takes
// its values from; an empty object still gives a well-formed answer with no readings.
QByteArray readingAnswer(const QJsonObject &values)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("d"), QJsonObject{{QStringLiteral("ObdInfo"), values}}}})
        .toJson(QJsonDocument::Compact);
}

// Holds one dashboard per test through a QPointer, which becomes null if the host deletes the
// screen.
struct DashboardFixture : ScreenFixture
{
    // Device and interval are set before the push, so the load that runs when the screen appears
    // already uses them; the 60 s default is long enough that the timer normally does not fire
    // again within a test.
    void open(const std::optional<MobileDeviceAndLocation> &device, int reloadMs = 60000)
    {
        dashboard = new VehicleOBDVC;
        dashboard->setDeviceInfo(device);
        dashboard->setReloadInterval(reloadMs);
        host.push(dashboard);
    }

    // Must run before the request it should answer goes out, since it only shapes answers sent
    // after it.
    void script(const QJsonObject &values)
    {
        session.sim().scriptFault(kState, SimFault::status(200, readingAnswer(values)));
    }

    // Text of the readout label with the given tag, e.g. 101 for the value scripted under V056.
    QString value(int tag) const { return dashboard->valueLabel(tag)->text(); }

    QPointer<VehicleOBDVC> dashboard;
};

// Both sides are converted to ARGB32 first, so a pixmap round trip that changes the pixel format
// does not fail an otherwise identical picture.
bool samePicture(const QLabel *label, const QImage &expected)
{
    return label->pixmap().toImage().convertToFormat(QImage::Format_ARGB32)
           == expected.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class VehicleOBDVCTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void obdFamiliesLoadWithTheSessionCookie_data()
    {
        QTest::addColumn<QString>("serial");
        QTest::addColumn<int>("type");
        QTest::newRow("type 13") << kObdSuv << 13;
        QTest::newRow("type 21") << kObdPickup << 21;
    }

    // Types 13 and 21 must each send exactly one state request carrying the session cookie and the
    // serial, and keep the overlay up until the answer.
    void obdFamiliesLoadWithTheSessionCookie()
    {
        QFETCH(QString, serial);
        QFETCH(int, type);
        DashboardFixture f;
        f.open(deviceRow(serial, type));
        QVERIFY(f.dashboard->hud() && f.dashboard->hud()->isShowing());
        QTRY_COMPARE(f.requests(kState).size(), 1);
        const RecordedRequest request = f.requests(kState).constFirst();
        QCOMPARE(request.operation, kState);
        // The URL is the simulator root, then the fixed service path, then the operation name.
        QCOMPARE(ServiceRequest::operationURL(kState),
                 f.session.sim().root().toString() + QStringLiteral("/Server/Mobileservice.asmx/") + kState);
        QCOMPARE(QString::fromLatin1(request.header("Cookie")), f.session.cookie());
        QCOMPARE(request.json.toObject(), (QJsonObject{{QStringLiteral("Serialnumber"), serial}}));
        QCOMPARE(f.dashboard->title(), serial);
        // The overlay is expected to hide only once the session is idle, and only then must the
        // reload timer be running.
        QTRY_VERIFY(DeviceScreensSession::idle());
        QTRY_VERIFY(!f.dashboard->hud()->isShowing());
        QVERIFY(f.dashboard->reloadTimer().isActive());
        QVERIFY(alertMessages().isEmpty());
    }

    void otherFamiliesAlertAndSendNothing_data()
    {
        QTest::addColumn<bool>("hasDevice");
        QTest::addColumn<int>("type");
        QTest::newRow("type 0") << true << 0;
        QTest::newRow("type 3") << true << 3;
        QTest::newRow("no device") << false << 0;
    }

    // Types 0 and 3, and a missing device, get the select_obd_equipment prompt instead of a load.
    void otherFamiliesAlertAndSendNothing()
    {
        QFETCH(bool, hasDevice);
        QFETCH(int, type);
        DashboardFixture f;
        f.open(hasDevice ? std::optional(deviceRow(kFamilyCar, type)) : std::nullopt);
        QTRY_COMPARE(alertMessages(), QStringList{Texts::text("select_obd_equipment")});
        QCOMPARE(openAlerts().constFirst()->title(), Texts::text("prompt"));
        closeAlerts();
        // Every appearance asks again.
        f.host.cover();
        f.host.uncover();
        QTRY_COMPARE(alertMessages().size(), 1);
        // Nothing is requested, the timer stays off and the title is never set to the device's
        // serial.
        QVERIFY(f.requests(kState).isEmpty());
        QVERIFY(!f.dashboard->reloadTimer().isActive());
        QVERIFY(f.dashboard->title() != kFamilyCar);
    }

    void readoutsNeedlesAndDoors()
    {
        DashboardFixture f;
        f.script({
            {QStringLiteral("V056"), QStringLiteral("35.2")},
            {QStringLiteral("V049"), QString()},
            {QStringLiteral("V055"), QStringLiteral("4500")},
            {QStringLiteral("V054"), QStringLiteral("180")},
            {QStringLiteral("V046"), QStringLiteral("90")},
            {QStringLiteral("V008"), QStringLiteral("1")},
            {QStringLiteral("V009"), QStringLiteral("1")},
            {QStringLiteral("V010"), QStringLiteral("0")},
            {QStringLiteral("V011"), QStringLiteral("01")},
        });
        f.open(deviceRow(kObdSuv, 13));
        // Each label appends its unit, so 35.2 shows as "35.2L"; the blank V049 shows "0V" and the
        // unscripted fourth readout "0KM", so missing values read as zero.
        QTRY_COMPARE(f.value(101), QStringLiteral("35.2L"));
        QCOMPARE(f.value(102), QStringLiteral("0V"));
        QCOMPARE(f.value(103), QStringLiteral("90°C"));
        QCOMPARE(f.value(104), QStringLiteral("0KM"));
        QCOMPARE(f.value(105), QStringLiteral("4500"));
        QCOMPARE(f.value(106), QStringLiteral("180"));

        const OBDInfo &info = f.dashboard->obdInfo();
        // The engine needle turns half a turn per 9000, so 4500 gives pi/2; the speed needle turns
        // half a turn per 180, so 180 gives pi.
        QCOMPARE(ObdGauges::engineNeedleAngle(info), std::numbers::pi / 2);
        QCOMPARE(ObdGauges::speedNeedleAngle(info), std::numbers::pi);
        QVERIFY(samePicture(f.dashboard->rotateSpeedView(), ObdGauges::engineNeedle(info)));
        QVERIFY(samePicture(f.dashboard->speedView(), ObdGauges::speedNeedle(info)));

        const QImage open = Images::image(QStringLiteral("obd_mid_cm_open.png"), QSize(60, 60)).toImage();
        const QImage closed = Images::image(QStringLiteral("obd_mid_cm_close.png"), QSize(60, 60)).toImage();
        // Doors 201 and 202 use the vertically flipped pictures of 203 and 204. With V008 and V009
        // at "1" and V010 and V011 at "0" and "01", two doors show open and two closed, so "01"
        // does not count as open.
        QVERIFY(samePicture(f.dashboard->doorView(203), open));
        QVERIFY(samePicture(f.dashboard->doorView(201), ImageRotateFlip::flipVertical(open)));
        QVERIFY(samePicture(f.dashboard->doorView(204), closed));
        QVERIFY(samePicture(f.dashboard->doorView(202), ImageRotateFlip::flipVertical(closed)));
    }

    void needleRules_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<double>("angle");
        QTest::newRow("9000 is half a turn") << QStringLiteral("9000") << std::numbers::pi;
        QTest::newRow("above the scale turns further") << QStringLiteral("18000") << 2 * std::numbers::pi;
        QTest::newRow("not a number rests") << QStringLiteral("abc") << 0.0;
        QTest::newRow("blank rests") << QString() << 0.0;
    }

    // The angle is not clamped: 18000 gives a full turn. Text that does not parse and blank text
    // both leave the needle at 0.
    void needleRules()
    {
        QFETCH(QString, engine);
        QFETCH(double, angle);
        OBDInfo info;
        info.v055 = engine;
        QCOMPARE(ObdGauges::engineNeedleAngle(info), angle);
        // The text is shown as it came.
        QCOMPARE(ObdGauges::valueText(info, 105), engine.isEmpty() ? QStringLiteral("0") : engine);
    }

    void answersThatSayNothingKeepTheReading_data()
    {
        QTest::addColumn<SimFault>("fault");
        QTest::addColumn<bool>("notice");
        QTest::newRow("d null") << SimFault::nullD() << false;
        QTest::newRow("not json") << SimFault::nonJson() << true;
        QTest::newRow("html") << SimFault::html() << true;
        QTest::newRow("no d") << SimFault::status(200, "{\"x\":1}") << true;
        QTest::newRow("status 500") << SimFault::status(500) << true;
        QTest::newRow("dropped") << SimFault::drop() << true;
    }

    // After a good reading, every failing answer leaves the shown value and the stored reading
    // untouched while polling continues; all of them except a null "d" also raise the bad_netword
    // notice.
    void answersThatSayNothingKeepTheReading()
    {
        QFETCH(SimFault, fault);
        QFETCH(bool, notice);
        DashboardFixture f;
        f.script({{QStringLiteral("V056"), QStringLiteral("12")}, {QStringLiteral("V008"), QStringLiteral("1")}});
        f.open(deviceRow(kObdSuv, 13), 50);
        QTRY_COMPARE(f.value(101), QStringLiteral("12L"));
        f.session.sim().scriptFault(kState, fault);
        // The next loads go out on the timer, through the failures.
        QTRY_VERIFY(f.requests(kState).size() >= 3);
        // At least three requests means two failing answers have been handled, so the value
        // checked here has survived them.
        QCOMPARE(f.value(101), QStringLiteral("12L"));
        QCOMPARE(f.dashboard->obdInfo().v008, std::optional<QString>(QStringLiteral("1")));
        QTRY_COMPARE(notices(f.dashboard).contains(Texts::text("bad_netword")), notice);
    }

    // "d" carries no reading: the readouts fall to zero and every door shows closed, with no notice.
    void answersWithoutObdInfoShowZeros_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("ObdInfo null") << QByteArray(R"({"d":{"ObdInfo":null}})");
        QTest::newRow("no ObdInfo") << QByteArray(R"({"d":{}})");
    }

    void answersWithoutObdInfoShowZeros()
    {
        QFETCH(QByteArray, answer);
        DashboardFixture f;
        f.script({{QStringLiteral("V056"), QStringLiteral("12")},
                  {QStringLiteral("V055"), QStringLiteral("4500")},
                  {QStringLiteral("V008"), QStringLiteral("1")}});
        f.open(deviceRow(kObdSuv, 13), 50);
        QTRY_COMPARE(f.value(101), QStringLiteral("12L"));
        // Only ObdInfo is missing here, so the answer still replaces the earlier 12 and 4500 with
        // zeros.
        f.session.sim().scriptFault(kState, SimFault::status(200, answer));
        QTRY_COMPARE(f.value(101), QStringLiteral("0L"));
        QCOMPARE(f.value(105), QStringLiteral("0"));
        QCOMPARE(ObdGauges::engineNeedleAngle(f.dashboard->obdInfo()), 0.0);
        const QImage closed = Images::image(QStringLiteral("obd_mid_cm_close.png"), QSize(60, 60)).toImage();
        QVERIFY(samePicture(f.dashboard->doorView(203), closed));
        QVERIFY(samePicture(f.dashboard->doorView(201), ImageRotateFlip::flipVertical(closed)));
        QVERIFY(notices(f.dashboard).isEmpty());
    }

    // The two buttons open the examination and the data list of the device shown.
    void buttonsOpenTheirScreens_data()
    {
        QTest::addColumn<bool>("examine");
        QTest::addColumn<QString>("screen");
        QTest::newRow("physical examination") << true << ScreenName::kVehicleExamineVC;
        QTest::newRow("more info") << false << ScreenName::kDeviceOBDVC;
    }

    void buttonsOpenTheirScreens()
    {
        QFETCH(bool, examine);
        QFETCH(QString, screen);
        // The buttons build their screens through the factory, so the report screens must be
        // registered first.
        registerReportScreens();
        DashboardFixture f;
        f.open(deviceRow(kObdPickup, 21));
        // Waiting for idle makes sure the first load's answer has been handled before the click.
        QTRY_VERIFY(DeviceScreensSession::idle());
        (examine ? f.dashboard->physicalExamination() : f.dashboard->moreInfo())->click();
        Screen *top = f.host.nav->topViewController();
        QCOMPARE(top->objectName(), screen);
        if (examine) {
            auto *examination = qobject_cast<VehicleExamineVC *>(top);
            QVERIFY(examination);
            QCOMPARE(examination->serialNumber(), kObdPickup);
        } else {
            auto *data = qobject_cast<DeviceOBDVC *>(top);
            QVERIFY(data);
            QCOMPARE(data->serialNumber(), kObdPickup);
        }
        // The pushed screen asks for that device's items.
        const QString operation = QStringLiteral("GetKVD913KVD913Resp");
        QTRY_VERIFY(!f.requests(operation).isEmpty());
        QCOMPARE(f.lastBody(operation).value(QStringLiteral("Serialnumber")).toString(), kObdPickup);
        // Returns the stack to the dashboard before the fixture ends.
        f.host.nav->popViewControllerAnimated(false);
    }

    // The 300 ms delay keeps the first answer outstanding while the screen is covered; with a 20
    // ms interval, a timer started by that answer would soon send a second request, which the
    // final count rules out.
    void leavingStopsThePollAndLateAnswersArmNothing()
    {
        DashboardFixture f;
        f.session.sim().scriptFault(kState, SimFault::delay(300));
        f.open(deviceRow(kObdSuv, 13), 20);
        QTRY_COMPARE(f.requests(kState).size(), 1);
        f.host.cover();
        // The late answer still redraws the hidden screen and arms nothing.
        QTRY_VERIFY(DeviceScreensSession::idle());
        // v041 getting a value shows the delayed answer was applied even though the screen was
        // hidden.
        QTRY_VERIFY(f.dashboard->obdInfo().v041.has_value());
        QVERIFY(!f.dashboard->reloadTimer().isActive());
        QCOMPARE(f.requests(kState).size(), 1);
    }

    // Opening the picker covers the dashboard and stops the timer; a chosen device is only stored
    // until the dashboard appears again, and that reappearance loads it and sets the title.
    void aPickedDeviceLoadsOnReturn()
    {
        DashboardFixture f;
        f.open(deviceRow(kObdSuv, 13));
        QTRY_VERIFY(DeviceScreensSession::idle());
        QTRY_COMPARE(f.requests(kState).size(), 1);
        f.dashboard->pickerButton()->click();
        Screen *picker = f.host.nav->topViewController();
        QVERIFY(picker != f.dashboard);
        QVERIFY(!f.dashboard->reloadTimer().isActive());

        f.dashboard->chooseDevice(deviceRow(kObdPickup, 21));
        QCOMPARE(f.requests(kState).size(), 1);   // the choice alone loads nothing
        f.host.nav->popViewControllerAnimated(false);
        QTRY_COMPARE(f.requests(kState).size(), 2);
        QCOMPARE(f.lastBody(kState).value(QStringLiteral("Serialnumber")).toString(), kObdPickup);
        QCOMPARE(f.dashboard->title(), kObdPickup);
    }

    void pickerOpensInObdMode()
    {
        DashboardFixture f;
        QVariantMap seen;
        // A temporary factory entry records the arguments the dashboard passes to the device list
        // and returns a bare screen.
        ScreenFactory::registerScreen(ScreenName::kDeviceListVC, [&seen](const QVariantMap &args) {
            seen = args;
            return new Screen;
        });
        f.open(deviceRow(kObdSuv, 13));
        f.dashboard->selectOtherDevice();
        // Removed at once, because the lambda refers to a local that later tests must not reach.
        ScreenFactory::unregisterScreen(ScreenName::kDeviceListVC);
        // The device list must get select type 3 and the dashboard itself as delegate, so
        // sendChooseDevice on it updates the shown device.
        QCOMPARE(seen.value(ScreenArg::kSelectType).toInt(), 3);
        QCOMPARE(seen.value(ScreenArg::kDeviceDelegate).value<QObject *>(), f.dashboard.data());
        QVERIFY(DeviceListVCDelegate::sendChooseDevice(f.dashboard, deviceRow(kObdPickup, 21)));
        QCOMPARE(ValueKinds::display(f.dashboard->deviceInfo()->Serialnumber), kObdPickup);
    }
};

VG_TEST(VehicleOBDVCTest)
#include "VehicleOBDVCTest.moc"
