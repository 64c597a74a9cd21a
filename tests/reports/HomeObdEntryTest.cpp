/*
 * Checks that the home screen's OBD entry opens a dashboard for whichever OBD device was last
 * picked in that dashboard's own device picker. HomeFixture builds a tab bar whose only tab is the
 * home screen, opens it in a ScreenHost, and offers three helpers: one taps the entry, one reads
 * the simulator's recorded requests, and one asks the simulator for a device's state without any
 * screen. The single test has a fixed order. First, with no OBD device current, the entry alerts
 * and sends no state request. Then a pick makes the device current and stores it, which sends one
 * request. Finally, a second tap opens a new dashboard that asks again with the picked serial and
 * shows the simulator's values.
 */
#include "ReportsFixture.h"

#include "DashboardReading.h"
#include "DeviceListModel.h"
#include "DeviceListVC.h"
#include "DeviceScreens.h"
#include "HomePageButton.h"
#include "MainMenuVC.h"
#include "ObdGauges.h"
#include "ReportScreens.h"
#include "ServiceRequest.h"
#include "TabBarController.h"
#include "TestRegistry.h"
#include "Texts.h"
#include "ValueKinds.h"
#include "VehicleOBDVC.h"

#include <QLabel>
#include <QPushButton>

using namespace ReportsTest;

namespace {

const QString kState = QStringLiteral("GetOBDStateInfoDeviceState");

// The home screen as tab 1 of the main interface, with the real home, device list and report screens.
struct HomeFixture
{
    HomeFixture()
    {
        registerDeviceScreens();
        registerReportScreens();
        tabs = new TabBarController;
        home = new MainMenuVC;
        tabs->setViewControllers({home});
        host.open(tabs);
    }

    QList<RecordedRequest> requests(const QString &operation) { return session.sim().requestsFor(operation); }
    VehicleOBDVC *tapObdEntry()
    {
        // Taps the entry's background button and returns the navigation's top screen, or null when
        // the top is not a VehicleOBDVC.
        home->entry(QStringLiteral("obd"))->backgroundBtn()->click();
        return qobject_cast<VehicleOBDVC *>(host.nav->topViewController());
    }

    // The simulator's reading of serial, asked for apart from any screen.
    std::optional<OBDInfo> simulatorReading(const QString &serial)
    {
        std::optional<OBDInfo> reading;
        bool answered = false;
        QObject context;
        // Sends the dashboard's own state operation with only the serial, so its answer can be
        // compared with what the dashboard shows. The callback runs only while context is alive.
        ServiceRequest::operation(kState, QJsonObject{{QStringLiteral("Serialnumber"), serial}})
            .read(&context, &DashboardReading::read, [&](const auto &result) {
                answered = true;
                if (result.ok())
                    reading = result.value->reading;
            });
        // qWaitFor runs the event loop for up to 10 s. A timeout returns nullopt, as does a failed
        // result, so QVERIFY(expected) then fails.
        if (!QTest::qWaitFor([&] { return answered; }, 10000))
            return std::nullopt;
        return reading;
    }

    DeviceScreensSession session;
    ScreenHost host;
    QPointer<TabBarController> tabs;
    QPointer<MainMenuVC> home;
};

} // namespace

class HomeObdEntryTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The account's first device is no OBD device: the entry's dashboard asks for one. Picked in the
    // dashboard's device picker, an OBD device becomes current, and from then on the home screen's entry
    // opens its dashboard with the simulator's readings.
    void theEntryShowsTheReadingsOfThePickedObdDevice()
    {
        HomeFixture f;
        // Before any tap, the current device is the account's family car, which is not an OBD
        // device.
        QTRY_COMPARE(Singleton::shared().lastSerialnumber(), kFamilyCar);

        QPointer<VehicleOBDVC> first = f.tapObdEntry();
        QVERIFY(first);
        QTRY_COMPARE(alertMessages(), QStringList{Texts::text("select_obd_equipment")});
        // The dashboard asks nothing while it has no OBD device.
        QVERIFY(f.requests(kState).isEmpty());
        closeAlerts();

        first->pickerButton()->click();
        auto *picker = qobject_cast<DeviceListVC *>(f.host.nav->topViewController());
        QVERIFY(picker);
        QCOMPARE(picker->selectType(), int(DeviceListVC::PickObdDevice));
        QTRY_VERIFY(picker->model()->rowOfSerialnumber(kObdSuv) >= 0);
        picker->didSelectRow(picker->model()->rowOfSerialnumber(kObdSuv));
        // The picker pops back to the dashboard that opened it rather than pushing a new one.
        QTRY_COMPARE(f.host.nav->topViewController(), static_cast<Screen *>(first.data()));
        QCOMPARE(Singleton::shared().lastSerialnumber(), kObdSuv);
        QCOMPARE(ValueKinds::display(DBManager::readSingleMobileDevice()->Serialnumber), kObdSuv);
        // The pick alone makes the open dashboard request the new device's state once.
        QTRY_COMPARE(f.requests(kState).size(), 1);

        f.host.nav->popToRootViewControllerAnimated(false);
        VehicleOBDVC *dashboard = f.tapObdEntry();
        QVERIFY(dashboard);
        // Each tap on the entry builds a new dashboard, which takes the stored device.
        QVERIFY(dashboard != first);
        QCOMPARE(ValueKinds::display(dashboard->deviceInfo()->Serialnumber), kObdSuv);
        QCOMPARE(dashboard->title(), kObdSuv);
        QTRY_COMPARE(f.requests(kState).size(), 2);
        QCOMPARE(f.requests(kState).constLast().json.toObject().value(QStringLiteral("Serialnumber")).toString(), kObdSuv);
        // Waiting for idle lets the answer reach the labels before they are compared.
        QTRY_VERIFY(DeviceScreensSession::idle());
        QVERIFY(alertMessages().isEmpty());

        const std::optional<OBDInfo> expected = f.simulatorReading(kObdSuv);
        QVERIFY(expected);
        // v041 must be non-empty; otherwise the "KM" check below would compare nothing but the
        // suffix.
        QVERIFY(expected->v041 && !expected->v041->isEmpty());
        // Each value label must show exactly the text ObdGauges::valueText makes from the
        // simulator's reading.
        for (int tag : ObdGauges::kValueTags)
            QCOMPARE(dashboard->valueLabel(tag)->text(), ObdGauges::valueText(*expected, tag));
        QCOMPARE(dashboard->valueLabel(104)->text(), *expected->v041 + QStringLiteral("KM"));
    }
};

VG_TEST(HomeObdEntryTest)
#include "HomeObdEntryTest.moc"
