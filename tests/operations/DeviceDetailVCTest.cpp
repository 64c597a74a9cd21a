/*
 * Exercises the device menu screen against the simulated service. Each test builds a MenuFixture,
 * opens the menu either with a list row or with whatever device is stored, and then checks three
 * things: the table sections, the requests the simulator recorded, and the screens, popups or
 * alerts that a row produces. Faults are scripted on the simulator for one operation before the
 * action that triggers it, and QTRY_* polls wait for the asynchronous answers. Many tests end by
 * waiting for DeviceScreensSession::idle() so that no reply leaks into the next test. The cleanup
 * slot closes alerts and drops every screen factory, so registrations made by one test do not
 * carry over.
 */
#include "OperationsFixture.h"

#include "CommandPopup.h"
#include "CustomPullToRefresh.h"
#include "DeviceBasicInfoVC.h"
#include "DeviceLocationInfoVC.h"
#include "GroupedTableView.h"
#include "NavigationItem.h"
#include "NotificationCenter.h"
#include "ScreenTable.h"
#include "ServiceRequest.h"
#include "SendSoundCommandVC.h"
#include "TestRegistry.h"
#include "TipAnimationView.h"
#include "ToggleSwitch.h"

#include <QJsonDocument>
#include <QPointer>
#include <QPushButton>

using namespace OperationsTest;

namespace {

// Operation name of the detail request. It is used both to script faults on that operation and to
// filter recorded requests; takesTheStoredDevice shows it forms the last part of the request path.
const QString kDetail = QStringLiteral("GetDeviceDetial");

// A stand-in for a screen of another folder that keeps what it was handed.
class FakeScreen : public Screen
{
    Q_OBJECT
public:
    // Keeps the argument map that the screen factory passes in, so a test can read what the menu
    // handed to the screen it pushed.
    explicit FakeScreen(const QVariantMap &arguments)
        : args(arguments)
    {
    }
    // Public so that tests can read the handed-over values directly after a qobject_cast on the
    // top screen.
    QVariantMap args;
};

// Builds the expected row texts for a configuration entry. It takes the array stored under that
// name and resolves each key through Texts::text, keeping the configuration's order.
QStringList configTexts(const QString &entry)
{
    QStringList texts;
    for (const QJsonValue &key : AppConfig::dictionary().value(entry).toArray())
        texts << Texts::text(key.toString());
    return texts;
}

// Reads the visible text of every row in one section, in row order. Comparing this with
// configTexts checks order and count as well as wording.
QStringList rowTexts(const GroupedTableView *table, int section)
{
    QStringList texts;
    for (int row = 0; row < table->numberOfRows(section); ++row)
        texts << table->row(section, row)->text();
    return texts;
}

} // namespace

// The device menu against the simulator: which rows it shows, what each row opens or sends, and how its
// record follows the shown device.
class DeviceDetailVCTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after every test function and every data row. Closing alerts lets
    // alertMessages() start empty. Unregistering all names drops the FakeScreen factories that
    // some tests install.
    void cleanup()
    {
        closeAlerts();
        for (const QString &name : ScreenFactory::registeredNames())
            ScreenFactory::unregisterScreen(name);
    }

    // With nothing passed and nothing stored, the menu only raises the select-device alert. It
    // builds no sections and starts no request of any kind.
    void withoutAnyDeviceItAsks()
    {
        MenuFixture f;
        f.open(std::nullopt);
        QCOMPARE(alertMessages(), QStringList{text("please_select_device")});
        QCOMPARE(f.menu->tableView()->numberOfSections(), 0);
        QCOMPARE(ServiceClient::sharedClient().requestsInFlight(), 0);
        QVERIFY(f.requests(kDetail).isEmpty());
    }

    // The device row is saved to the database before opening, so opening with no argument must
    // pick it up from there. The detail request carries it under "SerialNumber", unlike the
    // one-shot commands below, which send "Serialnumber".
    void takesTheStoredDevice()
    {
        MenuFixture f;
        QVERIFY(DBManager::saveOrUpdataMobileDeviceDB(listRow(kCompanySedan, 7)));
        f.open(std::nullopt);
        QCOMPARE(f.menu->title(), kCompanySedan);
        // The detail answer arrives asynchronously, so the test polls until loading ends before
        // counting requests.
        QTRY_VERIFY(!f.menu->isLoading());
        QCOMPARE(f.requests(kDetail).size(), 1);
        QCOMPARE(f.requests(kDetail).first().json.toObject(), (QJsonObject{{"SerialNumber", kCompanySedan}}));
        QCOMPARE(f.requests(kDetail).first().path, QStringLiteral("/Server/Mobileservice.asmx/GetDeviceDetial"));
        QCOMPARE(rowTexts(f.menu->tableView(), DeviceDetailVC::Operation), configTexts(QStringLiteral("operateFor201")));
    }

    // A delay is scripted on the detail operation so that the loading state can be observed. A
    // plain screen is pushed over the menu before choosing, and popping it makes the menu
    // reappear, which starts the load. Once the record arrives, the table has three sections: the
    // address taken from the list row, the shared information rows, and the 606 operation rows for
    // type 13.
    void pickingShowsTheFamilysRows()
    {
        MenuFixture f;
        f.open(std::nullopt);
        closeAlerts();
        f.session.sim().scriptFault(kDetail, SimFault::delay(300), 1);
        f.host.nav->pushViewController(new Screen, false);
        f.menu->chooseDevice(listRow(kFamilySuv, 13, QStringLiteral("Harbour Road 1")));
        // Built from the list row at once, hidden behind the loading row until the record comes.
        QCOMPARE(f.menu->operateList(), configTexts(QStringLiteral("operateFor606")));
        // The loading state and the new title are checked only after the menu is back on top.
        f.host.nav->popViewControllerAnimated(false);
        QCOMPARE(f.menu->title(), kFamilySuv);
        QVERIFY(f.menu->isLoading());
        QCOMPARE(f.menu->tableView()->numberOfSections(), 1);
        QCOMPARE(f.menu->tableView()->row(0, 0)->objectName(), QStringLiteral("loadingRow"));
        QTRY_VERIFY(!f.menu->isLoading());
        GroupedTableView *table = f.menu->tableView();
        QTRY_COMPARE(table->numberOfSections(), 3);
        QCOMPARE(table->headerTitle(0), text("current_address"));
        QCOMPARE(table->headerTitle(1), text("info"));
        QCOMPARE(table->headerTitle(2), text("operation"));
        QCOMPARE(table->row(0, 0)->text(), QStringLiteral("Harbour Road 1"));
        QCOMPARE(rowTexts(table, 1), configTexts(QStringLiteral("publicOperate")));
        QCOMPARE(rowTexts(table, 2), configTexts(QStringLiteral("operateFor606")));
        // The type id read from the loaded record confirms that the rows were built for the family
        // of the device that was picked.
        QCOMPARE(DeviceFamilies::typeId(f.menu->deviceDetail()->deviceTypeID), 13);
    }

    // The picker is the device list in its picking mode, with the menu as its delegate.
    void picksThroughTheDeviceList()
    {
        // Makes the device-list screen a FakeScreen, so that tapping the right bar button pushes
        // an object whose arguments can be inspected. The select type must be 4, and the delegate
        // must be the menu itself.
        ScreenFactory::registerScreen(ScreenName::kDeviceListVC, [](const QVariantMap &args) { return new FakeScreen(args); });
        MenuFixture f;
        f.openLoaded(kFamilyCar, 2);
        auto *button = qobject_cast<QPushButton *>(f.menu->navigationItem()->rightBarButtonItem());
        QVERIFY(button);
        button->click();
        auto *picker = qobject_cast<FakeScreen *>(f.host.nav->topViewController());
        QVERIFY(picker);
        QCOMPARE(picker->args.value(ScreenArg::kSelectType).toInt(), 4);
        QObject *delegate = picker->args.value(ScreenArg::kDeviceDelegate).value<QObject *>();
        QCOMPARE(delegate, f.menu);
        // Delivers a pick through the delegate interface. The old record is dropped at once, and
        // the new one loads only after the picker is popped and the menu reappears.
        QVERIFY(DeviceListVCDelegate::sendChooseDevice(delegate, listRow(kTaxi, 18)));
        QVERIFY(!f.menu->deviceDetail());
        f.host.nav->popViewControllerAnimated(false);
        QCOMPARE(f.menu->title(), kTaxi);
        QTRY_VERIFY(f.menu->deviceDetail());
        QCOMPARE(ValueKinds::display(f.menu->deviceDetail()->serialNumber), kTaxi);
        QCOMPARE(f.menu->operateList(), configTexts(QStringLiteral("operateFor202")));
    }

    // One row per family: serial, type id, the configuration entry holding its operation rows, and
    // whether a GPS switch is expected. Type 20 has an empty entry, which means an empty operation
    // section.
    void rowsOfEachFamily_data()
    {
        QTest::addColumn<QString>("serial");
        QTest::addColumn<int>("typeId");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("gpsSwitch");
        QTest::newRow("007") << kFamilyCar << 2 << "operateFor007" << false;
        QTest::newRow("008") << kDeliveryVan << 3 << "operateFor008" << false;
        QTest::newRow("006") << kSchoolBag << 4 << "operateFor006" << false;
        QTest::newRow("200") << kMotorbike << 6 << "operateFor200" << false;
        QTest::newRow("New006") << kScooter << 16 << "operateForNew006" << true;
        QTest::newRow("302OBD") << kPickup << 21 << "operateFor302OBD" << false;
        QTest::newRow("20 has none") << kSpareTracker << 20 << "" << false;
    }

    // Every family gets three sections. The information section always has 7 rows, matching the
    // seven information actions that DeviceFamiliesTest checks.
    void rowsOfEachFamily()
    {
        QFETCH(QString, serial);
        QFETCH(int, typeId);
        QFETCH(QString, entry);
        QFETCH(bool, gpsSwitch);
        MenuFixture f;
        f.openLoaded(serial, typeId);
        QCOMPARE(f.menu->tableView()->numberOfSections(), 3);
        QCOMPARE(rowTexts(f.menu->tableView(), DeviceDetailVC::Operation),
                 entry.isEmpty() ? QStringList() : configTexts(entry));
        // Only the New006 row in the data expects the switch, so its presence is tied to the
        // family and not to any row count.
        QCOMPARE(f.menu->gpsSwitch() != nullptr, gpsSwitch);
        QCOMPARE(f.menu->tableView()->numberOfRows(DeviceDetailVC::Information), 7);
    }

    // Once the record is held its family decides the rows, so a row's text and its action agree.
    void rowsFollowTheRecord()
    {
        MenuFixture f;
        f.open(listRow(kScooter, 2));   // a list row that names another family than the device's
        QTRY_VERIFY(!f.menu->isLoading());
        // The list row claims type 2, but the rows must end up as those of the family named by the
        // loaded record. QTRY is used because the table is rebuilt only after the answer arrives.
        QTRY_COMPARE(rowTexts(f.menu->tableView(), DeviceDetailVC::Operation),
                     configTexts(QStringLiteral("operateForNew006")));
        QVERIFY(f.menu->gpsSwitch());
    }

    // Taps 606 operation row 7 and then row 2. It checks that each popup holds the menu's own
    // Device object, by comparing raw pointers and not contents, and that the sound popup is the
    // shared modal's content.
    void popupGetsTheVeryRecord()
    {
        MenuFixture f;
        f.openLoaded(kFamilySuv, 13);
        f.tap(DeviceDetailVC::Operation, 7);
        auto *popup = qobject_cast<SendSoundCommandVC *>(f.menu->popup(PopupKind::SendSoundCommand));
        QVERIFY(popup);
        QCOMPARE(popup->deviceDetail().get(), f.menu->deviceDetail().get());
        QCOMPARE(ModalPopup::shared()->contentView(), popup);
        QVERIFY(ModalPopup::shared()->isShowing());
        popup->cancelBtn()->click();
        // Cancelling closes the popup asynchronously; the menu forgets it once it is gone, so the
        // next tap can open a fresh one.
        QTRY_VERIFY(!f.menu->popup(PopupKind::SendSoundCommand));

        // The phone number row opens its popup on the same record.
        f.tap(DeviceDetailVC::Operation, 2);
        QVERIFY(ModalPopup::shared()->isShowing());
        CommandPopup *numbers = f.menu->popup(PopupKind::LikeNumber);
        QVERIFY(numbers);
        QCOMPARE(numbers->deviceDetail().get(), f.menu->deviceDetail().get());
    }

    // Information rows sit in section 1 and 606 operation rows in section 2. Each row names the
    // screen it must push and the argument key the screen must receive, together with the expected
    // value.
    void pushesHandOverTheirInput_data()
    {
        QTest::addColumn<int>("section");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QVariant>("expected");   // invalid: the record itself
        QTest::newRow("monitor") << 1 << 0 << ScreenName::kOnlineTrackVC << ScreenArg::kIsShowTrack << QVariant(false);
        QTest::newRow("tracking") << 1 << 1 << ScreenName::kOnlineTrackVC << ScreenArg::kIsShowTrack << QVariant(true);
        QTest::newRow("playback") << 1 << 2 << ScreenName::kOnlineTrackVC << ScreenArg::kCurrentModel << QVariant(1);
        QTest::newRow("sim history") << 1 << 5 << ScreenName::kMobileCartHistoreVC << ScreenArg::kTelPhoneNum
                                     << QVariant(QStringLiteral("13800000013"));
        QTest::newRow("fence") << 1 << 6 << ScreenName::kElectricRailVC << ScreenArg::kDeviceInfo << QVariant(kFamilySuv);
        QTest::newRow("dashboard") << 2 << 0 << ScreenName::kVehicleOBDVC << ScreenArg::kDeviceInfo << QVariant(kFamilySuv);
        QTest::newRow("examination") << 2 << 1 << ScreenName::kVehicleExamineVC << ScreenArg::kSerialNumber
                                     << QVariant(kFamilySuv);
        QTest::newRow("model") << 2 << 11 << ScreenName::kVehicleModelVC << ScreenArg::kDeviceDetail << QVariant();
        QTest::newRow("drives") << 2 << 12 << ScreenName::kDriveRecordVC << ScreenArg::kSerialNumber
                                << QVariant(kFamilySuv);
        QTest::newRow("journeys") << 2 << 14 << ScreenName::kJourneyStatisticsVC << ScreenArg::kDeviceDetail << QVariant();
    }

    void pushesHandOverTheirInput()
    {
        QFETCH(int, section);
        QFETCH(int, row);
        QFETCH(QString, screen);
        QFETCH(QString, argument);
        QFETCH(QVariant, expected);
        // Every screen in ScreenTable is made a FakeScreen, so any push in this test lands on an
        // object whose arguments can be read.
        for (const ScreenEntry &entry : ScreenTable::entries())
            ScreenFactory::registerScreen(entry.name, [](const QVariantMap &args) { return new FakeScreen(args); });
        MenuFixture f;
        f.openLoaded(kFamilySuv, 13);
        // A known phone number is written into the record before tapping, so the sim-history row
        // must hand over the record's own field.
        f.menu->deviceDetail()->telPhoneNum = QStringLiteral("13800000013");
        f.tap(section, row);
        auto *pushed = qobject_cast<FakeScreen *>(f.host.nav->topViewController());
        QVERIFY(pushed);
        QCOMPARE(f.menu->openedScreen(screen), pushed);
        const QVariant value = pushed->args.value(argument);
        // An invalid expected value means the argument must be the shared Device pointer.
        // Device-info arguments are compared by their serial, and any other argument is compared
        // as a plain value.
        if (!expected.isValid())
            QCOMPARE(value.value<std::shared_ptr<Device>>().get(), f.menu->deviceDetail().get());
        else if (argument == ScreenArg::kDeviceInfo)
            QCOMPARE(ValueKinds::display(value.value<MobileDeviceAndLocation>().Serialnumber), expected.toString());
        else
            QCOMPARE(value, expected);
        // Only information pushes are checked to set the back title while the menu is covered.
        // Popping restores the serial as the title in both sections.
        if (section == DeviceDetailVC::Information)
            QCOMPARE(f.menu->title(), text("Back"));
        f.host.nav->popViewControllerAnimated(false);
        QCOMPARE(f.menu->title(), kFamilySuv);
    }

    // No factories are registered here, so rows 3 and 4 push the real basic-info and location-info
    // screens. The basic-info screen must show the menu's record, with the serial in its first
    // row.
    void informationScreensGetTheRecord()
    {
        MenuFixture f;
        f.openLoaded(kFamilyCar, 2);
        f.tap(DeviceDetailVC::Information, 3);
        auto *basic = qobject_cast<DeviceBasicInfoVC *>(f.host.nav->topViewController());
        QVERIFY(basic);
        QCOMPARE(basic->deviceDetail().get(), f.menu->deviceDetail().get());
        QCOMPARE(basic->tv()->row(0, 0)->detailText(), kFamilyCar);
        f.host.nav->popViewControllerAnimated(false);
        // Popping makes the menu reappear and reload, so the test waits for loading to end before
        // tapping the next row.
        QTRY_VERIFY(!f.menu->isLoading());
        f.tap(DeviceDetailVC::Information, 4);
        QVERIFY(qobject_cast<DeviceLocationInfoVC *>(f.host.nav->topViewController()));
    }

    // Columns per case: the family, the row in its operation section, the command code stored
    // while the confirmation is open, the confirmation text key, the operation that is sent, and
    // the outcome alert key. The 006 locate uses a different operation from the other locate rows,
    // but the same texts.
    void oneShotCommands_data()
    {
        QTest::addColumn<QString>("serial");
        QTest::addColumn<int>("typeId");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("outcome");
        const QString locate = QStringLiteral("KVD007RequestOneSingleLocationReport");
        QTest::newRow("007 locate") << kFamilyCar << 2 << 5 << 0 << "is_do_quick_locate" << locate << "locate_success";
        QTest::newRow("201 locate") << kCompanySedan << 7 << 4 << 1 << "is_do_quick_locate" << locate << "locate_success";
        QTest::newRow("006 locate") << kSchoolBag << 4 << 3 << 2 << "is_do_quick_locate" << "QuenloCall"
                                    << "locate_success";
        QTest::newRow("606 locate") << kFamilySuv << 13 << 10 << 3 << "is_do_quick_locate" << locate << "locate_success";
        QTest::newRow("606 road") << kFamilySuv << 13 << 8 << 4 << "is_send_lukuang" << "KVD606SendLuKuang" << "success";
        QTest::newRow("202 balance") << kTaxi << 18 << 7 << 5 << "is_send_balance" << "KVD606SendBalance" << "success";
        QTest::newRow("606 update") << kFamilySuv << 13 << 13 << 6 << "is_update_data" << "KVD606UpdateData" << "success";
        QTest::newRow("302OBD locate") << kPickup << 21 << 6 << 3 << "is_do_quick_locate" << locate << "locate_success";
    }

    // Each case taps the same row twice. The first time it cancels with button 0: the stored code
    // goes back to -1 and nothing is sent. The second time it confirms with button 1: exactly one
    // request goes out, carrying the serial under "Serialnumber", and the outcome alert is shown.
    void oneShotCommands()
    {
        QFETCH(QString, serial);
        QFETCH(int, typeId);
        QFETCH(int, row);
        QFETCH(int, code);
        QFETCH(QString, confirmation);
        QFETCH(QString, operation);
        QFETCH(QString, outcome);
        MenuFixture f;
        f.openLoaded(serial, typeId);

        // Cancel sends nothing.
        f.tap(DeviceDetailVC::Operation, row);
        QCOMPARE(f.menu->commandType(), code);
        QCOMPARE(alertMessages(), QStringList{Texts::text(confirmation)});
        QVERIFY(f.menu->confirmationAlert());
        QCOMPARE(f.menu->confirmationAlert()->buttonTexts(), (QStringList{text("cancel"), text("done")}));
        QVERIFY(f.answerConfirmation(0));
        QCOMPARE(f.menu->commandType(), -1);
        QCOMPARE(ServiceClient::sharedClient().requestsInFlight(), 0);
        QVERIFY(f.requests(operation).isEmpty());

        f.tap(DeviceDetailVC::Operation, row);
        QVERIFY(f.answerConfirmation(1));
        QCOMPARE(f.menu->commandType(), -1);
        QTRY_COMPARE(alertMessages(), QStringList{Texts::text(outcome)});
        const QList<RecordedRequest> sent = f.requests(operation);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().json.toObject(), (QJsonObject{{"Serialnumber", serial}}));
        QCOMPARE(sent.first().path, QStringLiteral("/Server/Mobileservice.asmx/") + operation);
        // The full operation URL is the simulator root followed by the service path and the
        // operation name.
        QCOMPARE(ServiceRequest::operationURL(operation),
                 f.session.sim().root().toString() + QStringLiteral("/Server/Mobileservice.asmx/") + operation);
        // Waiting for idle keeps any trailing reply from reaching the next data row.
        QTRY_VERIFY(DeviceScreensSession::idle());
    }

    // All rows tap 606 operation rows: 10 locate, 8 road, 9 balance, 13 update. Locate failures
    // map to locate_failure and the others to failure. A null d from the update operation still
    // counts as success.
    void oneShotFailures_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<SimFault>("fault");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("locate 500") << 10 << "KVD007RequestOneSingleLocationReport" << SimFault::status(500)
                                    << "locate_failure";
        QTest::newRow("locate refused") << 10 << "KVD007RequestOneSingleLocationReport"
                                        << SimFault::status(200, R"({"d":false})") << "locate_failure";
        QTest::newRow("road html") << 8 << "KVD606SendLuKuang" << SimFault::html() << "failure";
        QTest::newRow("balance dropped") << 9 << "KVD606SendBalance" << SimFault::drop() << "failure";
        QTest::newRow("update null d") << 13 << "KVD606UpdateData" << SimFault::nullD() << "success";
    }

    void oneShotFailures()
    {
        QFETCH(int, row);
        QFETCH(QString, operation);
        QFETCH(SimFault, fault);
        QFETCH(QString, outcome);
        MenuFixture f;
        f.openLoaded(kFamilySuv, 13);
        f.session.sim().scriptFault(operation, fault);
        f.tap(DeviceDetailVC::Operation, row);
        QVERIFY(f.answerConfirmation(1));
        QTRY_COMPARE(alertMessages(), QStringList{Texts::text(outcome)});
        QTRY_VERIFY(DeviceScreensSession::idle());
    }

    // With the serial set to JSON null, confirming the 007 locate row shows the failure alert
    // without sending anything.
    void recordWithoutSerialSendsNothing()
    {
        MenuFixture f;
        f.openLoaded(kFamilyCar, 2);
        f.menu->deviceDetail()->serialNumber = QJsonValue::Null;
        f.tap(DeviceDetailVC::Operation, 5);
        QVERIFY(f.answerConfirmation(1));
        QTRY_COMPARE(alertMessages(), QStringList{text("locate_failure")});
        QVERIFY(f.requests(QStringLiteral("KVD007RequestOneSingleLocationReport")).isEmpty());
    }

    // Faults applied to the reload after a record is already held. The endless case must also
    // reach the end of loading and then idle, so the menu cannot depend on the answer finishing.
    void failedReloadKeepsTheRecord_data()
    {
        QTest::addColumn<SimFault>("fault");
        QTest::newRow("500") << SimFault::status(500);
        QTest::newRow("html") << SimFault::html();
        QTest::newRow("cut short") << SimFault::status(200, R"({"d":{"SerialNumber")");
        QTest::newRow("dropped") << SimFault::drop();
        QTest::newRow("endless") << SimFault::endless();
    }

    // After any failed reload the menu stops loading, shows the network notice, keeps the very
    // same Device object and keeps its three sections.
    void failedReloadKeepsTheRecord()
    {
        QFETCH(SimFault, fault);
        MenuFixture f;
        f.openLoaded(kFamilySuv, 13);
        const std::shared_ptr<Device> record = f.menu->deviceDetail();
        f.session.sim().scriptFault(kDetail, fault);
        f.reappear();
        QTRY_VERIFY(!f.menu->isLoading());
        QTRY_COMPARE(notices(f.menu), QStringList{text("bad_netword")});
        QCOMPARE(f.menu->deviceDetail().get(), record.get());
        QTRY_COMPARE(f.menu->tableView()->numberOfSections(), 3);
        QTRY_VERIFY(DeviceScreensSession::idle());
    }

    // An answer whose d is null clears the record but leaves three sections. Tapping the 007
    // locate row then opens no confirmation and leaves the command code at -1.
    void answerWithoutRecordDisablesOperations()
    {
        MenuFixture f;
        f.openLoaded(kFamilyCar, 2);
        f.session.sim().scriptFault(kDetail, SimFault::nullD());
        f.reappear();
        QTRY_VERIFY(!f.menu->isLoading());
        QTRY_VERIFY(!f.menu->deviceDetail());
        QTRY_COMPARE(f.menu->tableView()->numberOfSections(), 3);
        f.tap(DeviceDetailVC::Operation, 5);
        QVERIFY(alertMessages().isEmpty());
        QCOMPARE(f.menu->commandType(), -1);
    }

    // The first detail answer, for the car, is delayed. The SUV is picked while the menu is
    // covered, so its answer arrives first. Waiting for idle lets the car's late answer arrive as
    // well, and the record and rows must still be the SUV's.
    void lateAnswerForThePreviousDeviceIsDropped()
    {
        MenuFixture f;
        f.session.sim().scriptFault(kDetail, SimFault::delay(400), 1);
        f.open(listRow(kFamilyCar, 2));
        QTRY_COMPARE(f.requests(kDetail).size(), 1);
        f.host.nav->pushViewController(new Screen, false);
        f.menu->chooseDevice(listRow(kFamilySuv, 13));
        QVERIFY(!f.menu->deviceDetail());
        f.host.nav->popViewControllerAnimated(false);
        QTRY_VERIFY(f.menu->deviceDetail());
        QCOMPARE(ValueKinds::display(f.menu->deviceDetail()->serialNumber), kFamilySuv);
        QTRY_VERIFY(DeviceScreensSession::idle());   // the late answer came too
        QCOMPARE(ValueKinds::display(f.menu->deviceDetail()->serialNumber), kFamilySuv);
        QCOMPARE(f.menu->operateList(), configTexts(QStringLiteral("operateFor606")));
    }

    // Rows for the scripted device-list page. The address is taken only from the row whose serial
    // matches the shown device, whatever its position. Without such a row, the address stays at
    // the one the menu already showed.
    void reloginTakesOnlyTheShownDevicesRow_data()
    {
        QTest::addColumn<QJsonArray>("rows");
        QTest::addColumn<QString>("address");
        const auto row = [](const QString &serial, int type, const QString &address) {
            return QJsonObject{{"Serialnumber", serial}, {"DeviceTypeID", type}, {"Address", address},
                               {"DeviecName", "x"}};
        };
        QTest::newRow("own row second") << QJsonArray{row(kDeliveryVan, 3, "Elsewhere"), row(kFamilyCar, 2, "Moved on")}
                                        << "Moved on";
        QTest::newRow("only another device") << QJsonArray{row(kDeliveryVan, 3, "Elsewhere")} << "Home";
        QTest::newRow("no rows") << QJsonArray{} << "Home";
    }

    // Posting the recover notice shows the tip animation at once and sends one device-list query
    // filtered to the shown serial. It must leave the record, the operation rows and the
    // detail-request count unchanged; only the first row's address may change.
    void reloginTakesOnlyTheShownDevicesRow()
    {
        QFETCH(QJsonArray, rows);
        QFETCH(QString, address);
        MenuFixture f;
        f.openLoaded(kFamilyCar, 2);
        const std::shared_ptr<Device> record = f.menu->deviceDetail();
        const QStringList operations = f.menu->operateList();
        const QJsonObject page{{"d", QJsonObject{{"total", rows.size()}, {"rows", rows}}}};
        f.session.sim().scriptFault(QStringLiteral("GetDeviceList"),
                                    SimFault::status(200, QJsonDocument(page).toJson(QJsonDocument::Compact)));
        NotificationCenter::defaultCenter().post(QStringLiteral("notice_recover_from"));
        QVERIFY(!f.menu->tableView()->findChildren<TipAnimationView *>().isEmpty());
        QTRY_COMPARE(f.requests(QStringLiteral("GetDeviceList")).size(), 1);
        QTRY_VERIFY(DeviceScreensSession::idle());
        const RecordedRequest request = f.requests(QStringLiteral("GetDeviceList")).first();
        QCOMPARE(request.path, QStringLiteral("/Server/Mobileservice.asmx/GetDeviceList"));
        QCOMPARE(DeviceScreensSession::opt(request),
                 (QJsonObject{{"LoginName", "demo"}, {"IncludLow", true}, {"PageIndex", 1}, {"PageSize", 100},
                              {"Serialnumber", kFamilyCar}, {"DeviceName", QJsonValue::Null}, {"DeviceType", 0}}));
        QTRY_COMPARE(f.menu->tableView()->row(0, 0)->text(), address);
        QCOMPARE(ValueKinds::display(f.menu->deviceInfo()->Serialnumber), kFamilyCar);
        QCOMPARE(f.menu->deviceDetail().get(), record.get());
        QCOMPARE(f.menu->operateList(), operations);
        QCOMPARE(f.requests(kDetail).size(), 1);
    }

    // Type 16 is loaded with GPS off. A click flips the switch at once and disables it until the
    // delayed answer arrives. On success the alert has no title, the record's gpsState becomes 1,
    // and IsOpen is sent as the string "true".
    void gpsSwitchSendsItsNewPosition()
    {
        MenuFixture f;
        f.openLoaded(kScooter, 16);   // its GPS is off
        ToggleSwitch *toggle = f.menu->gpsSwitch();
        QVERIFY(toggle);
        QVERIFY(!toggle->isChecked());
        // The switch is identified by a tag property whose value must equal the menu's
        // kGpsSwitchTag constant.
        QCOMPARE(toggle->property("tag").toInt(), DeviceDetailVC::kGpsSwitchTag);
        f.session.sim().scriptFault(QStringLiteral("KVD007SetGPSOpen"), SimFault::delay(300), 1);
        toggle->click();
        QVERIFY(toggle->isChecked());
        QVERIFY(!toggle->isEnabled());
        QTRY_COMPARE(alertMessages(), QStringList{text("gps_open")});
        QCOMPARE(openAlerts().first()->title(), QString());
        QCOMPARE(f.menu->deviceDetail()->kVD007DeviceConfig->gpsState, QJsonValue(1));
        QVERIFY(toggle->isEnabled());
        QVERIFY(toggle->isChecked());
        QCOMPARE(f.requests(QStringLiteral("KVD007SetGPSOpen")).first().json.toObject(),
                 (QJsonObject{{"Serialnumber", kScooter}, {"IsOpen", "true"}}));
        closeAlerts();

        // The service stored it: the next record says on, and so does the switch.
        f.reappear();
        // The reloaded record now reports GPS on, and the rebuilt switch starts checked. Clicking
        // it off sends "false" and sets gpsState to 0.
        QTRY_VERIFY(!f.menu->isLoading());
        QTRY_VERIFY(f.menu->gpsSwitch() && f.menu->gpsSwitch()->isChecked());
        f.menu->gpsSwitch()->click();
        QTRY_COMPARE(alertMessages(), QStringList{text("gps_close")});
        QCOMPARE(f.requests(QStringLiteral("KVD007SetGPSOpen")).last().json.toObject().value(QLatin1String("IsOpen")),
                 QJsonValue(QStringLiteral("false")));
        QCOMPARE(f.menu->deviceDetail()->kVD007DeviceConfig->gpsState, QJsonValue(0));
    }

    void gpsFailurePutsTheSwitchBack_data()
    {
        QTest::addColumn<SimFault>("fault");
        QTest::newRow("500") << SimFault::status(500);
        QTest::newRow("refused") << SimFault::status(200, R"({"d":false})");
        QTest::newRow("dropped") << SimFault::drop();
    }

    // On any failure the switch is re-enabled and unchecked again. gpsState stays 0, and the error
    // shows as a notice rather than as an alert.
    void gpsFailurePutsTheSwitchBack()
    {
        QFETCH(SimFault, fault);
        MenuFixture f;
        f.openLoaded(kScooter, 16);
        f.session.sim().scriptFault(QStringLiteral("KVD007SetGPSOpen"), fault);
        ToggleSwitch *toggle = f.menu->gpsSwitch();
        toggle->click();
        QVERIFY(toggle->isChecked());
        QTRY_VERIFY(toggle->isEnabled());
        QVERIFY(!toggle->isChecked());
        QCOMPARE(f.menu->deviceDetail()->kVD007DeviceConfig->gpsState, QJsonValue(0));
        QTRY_COMPARE(notices(f.menu), QStringList{text("bad_netword")});
        QVERIFY(alertMessages().isEmpty());
    }

    // Calling the value-changed handler directly for a family without a switch raises the only_for
    // alert and sends nothing.
    void gpsOnlyForItsFamilies()
    {
        MenuFixture f;
        f.openLoaded(kFamilyCar, 2);
        QVERIFY(!f.menu->gpsSwitch());
        f.menu->switchBtnValueChanged(true);
        QCOMPARE(alertMessages(), QStringList{text("only_for")});
        QCOMPARE(ServiceClient::sharedClient().requestsInFlight(), 0);
        QVERIFY(f.requests(QStringLiteral("KVD007SetGPSOpen")).isEmpty());
    }

    // A pull during the initial load only ends the pull and starts no second detail request. Once
    // loading is over, a pull sends exactly one more request and then ends.
    void pullWhileLoadingOnlyEndsThePull()
    {
        MenuFixture f;
        f.session.sim().scriptFault(kDetail, SimFault::delay(300), 1);
        f.open(listRow(kFamilyCar, 2));
        QVERIFY(f.menu->isLoading());
        f.menu->pullToRefresh()->startRefresh();
        QVERIFY(f.menu->pullToRefresh()->isRefreshing());
        QTRY_VERIFY(!f.menu->pullToRefresh()->isRefreshing());
        QTRY_VERIFY(!f.menu->isLoading());
        QCOMPARE(f.requests(kDetail).size(), 1);
        f.menu->pullToRefresh()->startRefresh();
        QTRY_COMPARE(f.requests(kDetail).size(), 2);
        QTRY_VERIFY(!f.menu->pullToRefresh()->isRefreshing());
    }
};

VG_TEST(DeviceDetailVCTest)
#include "DeviceDetailVCTest.moc"
