/*
 * Exercises the OBD security screen, which SecurityFixture builds through the screen factory and
 * pushes over a plain root screen. Opening it with a type 21 or type 13 device sends a detail load
 * and an alarm search. The detail's vehicle settings fill four switches and a held option set, and
 * a switch flip sends that set whole under "opt" with the SetKVD913DOpt operation. Other types, or
 * no device, bring an alert and no loads. Faults scripted on the simulator cover refused changes,
 * failed and empty loads, and answers that arrive after the device changed. expectedOptions
 * rebuilds the set from the simulator's stored config for comparison.
 */
#include "OperationsFixture.h"

#include "DBManager.h"
#include "DemoDevices.h"
#include "DeviceListVCDelegate.h"
#include "FaultRows.h"
#include "HomePageButton.h"
#include "LocalDates.h"
#include "MainMenuVC.h"
#include "NetworkActivity.h"
#include "OperationsScreens.h"
#include "ScreenTable.h"
#include "ServiceDates.h"
#include "SecuritySettingVC.h"
#include "ServiceRequest.h"
#include "TabBarController.h"
#include "TestRegistry.h"
#include "ToggleSwitch.h"
#include "VehicleOptions.h"
#include "WaitingOverlay.h"

#include <QJsonDocument>
#include <QPushButton>

using namespace OperationsTest;

namespace {

// The operation names that requestsFor and scriptFault match on.
const QString kDetail = QStringLiteral("GetDeviceDetial");
const QString kAlarms = QStringLiteral("Rep_SearchAlarm");
const QString kOptions = QStringLiteral("SetKVD913DOpt");

// A screen that keeps what it was made with, in place of another folder's screen.
class FakeScreen : public Screen
{
public:
    // Registered in place of the device list and alarm detail factories, so a test can read the
    // arguments the screen passed without building those screens.
    explicit FakeScreen(const QVariantMap &made)
        : args(made)
    {
    }
    QVariantMap args;
};

// The simulator with the demo session, the package's configuration, and the security screen made by the
// screen factory and pushed over a plain root screen.
struct SecurityFixture
{
    SecurityFixture()
    {
        // The configuration dictionary and the operations screen table must be in place before
        // ScreenFactory::create can make the security screen.
        Singleton::shared().setPlistDic(AppConfig::dictionary());
        registerOperationsScreens();
        CommandSender::setDeadline(0);
        // Keeps a notice up for a minute, longer than the ten-second waits in failedLoads.
        Helper::setNoticeTiming({std::chrono::milliseconds(60000), std::chrono::milliseconds(1)});
        host.open(new Screen);
    }

    ~SecurityFixture()
    {
        // Undoes what single tests change: the send deadline, the client transfer timeouts that
        // failedLoads may shorten, and the two factory entries replaced by pickerOpensInObdMode
        // and alarmTapHandsThatAlarmOn.
        CommandSender::setDeadline(0);
        ServiceClient::sharedClient().setTransferTimeouts(ServiceClient::kTransferTimeoutMs,
                                                          ServiceClient::kTraceTransferTimeoutMs);
        ScreenFactory::unregisterScreen(ScreenName::kDeviceListVC);
        ScreenFactory::unregisterScreen(ScreenName::kAlarmDetailInfoVC);
    }

    void open(const std::optional<MobileDeviceAndLocation> &row)
    {
        QVariantMap args;
        // Without a row, no device argument is passed, so the screen starts with no device.
        if (row)
            args.insert(ScreenArg::kDeviceInfo, QVariant::fromValue(*row));
        // QVERIFY returns from this helper only, not from the calling test, so callers go on to
        // use screen.
        screen = qobject_cast<SecuritySettingVC *>(ScreenFactory::create(ScreenName::kSecuritySettingVC, args));
        QVERIFY(screen);
        host.push(screen);
    }

    void openLoaded(const QString &serial, int typeId)
    {
        // The detail record is waited for first, then an idle session, so the alarm load is also
        // finished.
        open(listRow(serial, typeId));
        QTRY_VERIFY(screen->deviceDetail());
        QTRY_VERIFY(DeviceScreensSession::idle());
    }

    // The raw vehicle settings of the simulator's next detail answer.
    QJsonObject storedConfig(const QString &serial)
    {
        // The simulator's stored family config is what the next detail answer carries and, after a
        // successful set, what the service holds.
        DemoDevices &devices = DemoDevices::of(session.sim());
        return devices.familyConfigs(*devices.find(serial)).value(QLatin1String("KVD913Device_Config")).toObject();
    }

    QList<RecordedRequest> requests(const QString &operation) { return session.sim().requestsFor(operation); }
    // Callers must have waited for at least one request of that operation before calling this.
    QJsonObject lastBody(const QString &operation) { return requests(operation).constLast().json.toObject(); }

    QList<bool> switchStates() const
    {
        QList<bool> states;
        // One entry per switch row in row order; index 0 is the switch that the tests pair with
        // AlV1.
        for (int row = 0; row < VehicleOptions::kSwitchCount; ++row)
            states.append(screen->switchView(row)->isChecked());
        return states;
    }

    bool anySwitchEnabled() const
    {
        // Used to check that switches stay disabled until a detail record exists.
        for (int row = 0; row < VehicleOptions::kSwitchCount; ++row) {
            if (screen->switchView(row)->isEnabled())
                return true;
        }
        return false;
    }

    // A user's tap on a switch.
    void flip(int row) { QTest::mouseClick(screen->switchView(row), Qt::LeftButton); }

    DeviceScreensSession session;
    ScreenHost host;
    // QPointer becomes null if the screen object is destroyed, instead of dangling.
    QPointer<SecuritySettingVC> screen;
};

// The nine members the screen must send for a stored configuration, with one switch changed.
QJsonObject expectedOptions(const QJsonObject &stored, int changedRow, bool on)
{
    // Five members are copied from the stored config unchanged, except BuyTime, which goes through
    // the same date parse and format the app uses. Each switch member then gets the text for its
    // state: the stored state, or on for changedRow. A changedRow of -1 leaves every switch as
    // stored; a changedRow of 1 with on true gives AlV2 the text for true.
    QJsonObject options{
        {QStringLiteral("CartTId"), stored.value(QLatin1String("CartTId"))},
        {QStringLiteral("Mil"), stored.value(QLatin1String("Mil"))},
        {QStringLiteral("CarCode"), stored.value(QLatin1String("CarCode"))},
        {QStringLiteral("CarBodyCode"), stored.value(QLatin1String("CarBodyCode"))},
        {QStringLiteral("BuyTime"), *Tool::stringFromDate(Helper::getDateString(stored.value(QLatin1String("BuyTime")).toString()))},
    };
    for (int row = 0; row < VehicleOptions::kSwitchCount; ++row) {
        const QString member = VehicleOptions::switchMember(row);
        const bool state = row == changedRow ? on : stored.value(member).toBool();
        options.insert(member, VehicleOptions::switchText(state));
    }
    return options;
}

} // namespace

// The OBD security settings: the two loads, the switches and the option set they send, what a refusal
// puts back, device changes and the alarm rows.
class SecuritySettingVCTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void entryOfTheScreenTable()
    {
        // Registration alone has to make the factory able to build this screen.
        registerOperationsScreens();
        QVERIFY(ScreenFactory::hasFactory(ScreenName::kSecuritySettingVC));
        // Made with no arguments and never pushed, so the unique_ptr deletes it.
        std::unique_ptr<Screen> made(ScreenFactory::create(ScreenName::kSecuritySettingVC, {}));
        QVERIFY(qobject_cast<SecuritySettingVC *>(made.get()));
    }

    // Both loads go out with the stored session and their bodies; the answers may come in either order.
    void obdDeviceLoadsBoth_data()
    {
        QTest::addColumn<QString>("serial");
        QTest::addColumn<int>("type");
        // Names the load delayed by 300 ms once so the other answer comes first; an empty value
        // delays neither.
        QTest::addColumn<QString>("slow");
        QTest::newRow("type 21, detail last") << kPickup << 21 << kDetail;
        QTest::newRow("type 21, alarms last") << kPickup << 21 << kAlarms;
        QTest::newRow("type 13") << kFamilySuv << 13 << QString();
    }

    void obdDeviceLoadsBoth()
    {
        QFETCH(QString, serial);
        QFETCH(int, type);
        QFETCH(QString, slow);
        SecurityFixture f;
        // The final 1 limits the delay to a single request.
        if (!slow.isEmpty())
            f.session.sim().scriptFault(slow, SimFault::delay(300), 1);
        f.open(listRow(serial, type));
        // The title is the serial at once, before any answer arrives.
        QCOMPARE(f.screen->title(), serial);
        // While the loads are out, the progress overlay shows and network activity is counted.
        QVERIFY(f.screen->hud() && f.screen->hud()->isShowing());
        QVERIFY(NetworkActivity::shared().count() > 0);
        QTRY_VERIFY(DeviceScreensSession::idle());
        QTRY_VERIFY(!f.screen->hud()->isShowing());

        // Each load goes out exactly once and carries the session cookie.
        for (const QString &operation : {kDetail, kAlarms}) {
            QCOMPARE(f.requests(operation).size(), 1);
            const RecordedRequest request = f.requests(operation).constFirst();
            QCOMPARE(QString::fromLatin1(request.header("Cookie")), f.session.cookie());
        }
        QCOMPARE(ServiceRequest::operationURL(kOptions),
                 f.session.sim().root().toString() + QStringLiteral("/Server/Mobileservice.asmx/") + kOptions);
        // The detail body holds only the serial; the alarm search asks for page 0 of 5 with no
        // time range or alarm type and carries the demo login name.
        QCOMPARE(f.lastBody(kDetail), (QJsonObject{{QStringLiteral("SerialNumber"), serial}}));
        QCOMPARE(f.lastBody(kAlarms),
                 (QJsonObject{{"StartTime", QJsonValue::Null}, {"EndTime", QJsonValue::Null}, {"LoginName", "demo"},
                              {"Serialnumber", serial}, {"AlarmType", QJsonValue::Null}, {"PageIndex", 0},
                              {"PageSize", 5}}));

        const QJsonObject stored = f.storedConfig(serial);
        // Five recent-alarm rows, matching the page size requested.
        QTRY_COMPARE(f.screen->tableView()->numberOfRows(SecuritySettingVC::RecentAlarms), 5);
        QCOMPARE(f.screen->tableView()->headerTitle(SecuritySettingVC::AlarmTypes), text("alarm_type"));
        QCOMPARE(f.screen->tableView()->headerTitle(SecuritySettingVC::RecentAlarms), text("recently_alarm"));
        const RepAlarmInfo first = f.screen->alarmInfoList().constFirst();
        TableRowView *firstRow = f.screen->tableView()->row(SecuritySettingVC::RecentAlarms, 0);
        // The row text is the alarm type for display, and the detail is the GPS time formatted by
        // the app's date tool.
        QCOMPARE(firstRow->text(), ValueKinds::display(first.alarmTypeStr));
        QCOMPARE(firstRow->detailText(), *Tool::stringFromDate(first.gpsTime));
        // Switches mirror AlV1 to AlV4 in order.
        QCOMPARE(f.switchStates(), (QList<bool>{stored.value("AlV1").toBool(), stored.value("AlV2").toBool(),
                                                stored.value("AlV3").toBool(), stored.value("AlV4").toBool()}));
        QVERIFY(f.screen->switchView(0)->isEnabled());
        // Before any flip, the held set equals the stored config with nothing changed.
        QCOMPARE(f.screen->settingDic(), expectedOptions(stored, -1, false));
        QCOMPARE(f.screen->tableView()->row(SecuritySettingVC::AlarmTypes, 0)->text(),
                 text("security_vibration_alarm"));
        QVERIFY(f.screen->tableView()->row(SecuritySettingVC::AlarmTypes, 3)->hasImage());
        QVERIFY(alertMessages().isEmpty());
    }

    // The home screen's security entry opens the screen for the stored current device.
    void homeEntryOpensTheCurrentDevice_data()
    {
        QTest::addColumn<QString>("serial");
        QTest::addColumn<int>("type");
        QTest::newRow("type 21") << kPickup << 21;
        QTest::newRow("type 2") << kFamilyCar << 2;
    }

    void homeEntryOpensTheCurrentDevice()
    {
        QFETCH(QString, serial);
        QFETCH(int, type);
        SecurityFixture f;
        // The security entry opens on the stored current device, so this serial is saved as the
        // last serial and as a device database row before the home screen is built.
        Singleton::shared().setLastSerialnumber(serial);
        QVERIFY(DBManager::saveOrUpdataMobileDeviceDB(listRow(serial, type)));
        auto *tabs = new TabBarController;
        auto *home = new MainMenuVC;
        tabs->setViewControllers({home});
        // Pushed without animation over the fixture's root screen; the entry appears later, hence
        // the QTRY wait.
        f.host.nav->pushViewController(tabs, false);
        QTRY_VERIFY(home->entry(QStringLiteral("security")));
        home->entry(QStringLiteral("security"))->backgroundBtn()->click();
        QTRY_VERIFY(qobject_cast<SecuritySettingVC *>(f.host.nav->topViewController()));
        // The fixture's helpers then work on the screen the home page opened.
        f.screen = qobject_cast<SecuritySettingVC *>(f.host.nav->topViewController());
        QCOMPARE(ValueKinds::display(f.screen->deviceInfo()->Serialnumber), serial);
        // A type 2 device still opens the screen, but it gets the OBD alert and no loads; type 21
        // goes on to load both.
        if (type != 21) {
            QTRY_COMPARE(alertMessages(), QStringList{text("select_obd_device")});
            QVERIFY(f.requests(kDetail).isEmpty() && f.requests(kAlarms).isEmpty());
            return;
        }
        QCOMPARE(f.screen->title(), serial);
        QTRY_VERIFY(f.screen->deviceDetail());
        QTRY_COMPARE(f.screen->alarmInfoList().size(), 5);
        QCOMPARE(f.lastBody(kDetail), (QJsonObject{{QStringLiteral("SerialNumber"), serial}}));
        QCOMPARE(f.lastBody(kAlarms).value("Serialnumber").toString(), serial);
        QCOMPARE(f.switchStates().at(1), f.storedConfig(serial).value("AlV2").toBool());
        QVERIFY(f.screen->switchView(0)->isEnabled());
        QVERIFY(alertMessages().isEmpty());
    }

    void otherFamiliesAlertAndLoadNothing_data()
    {
        QTest::addColumn<bool>("hasDevice");
        QTest::addColumn<int>("type");
        QTest::newRow("no device") << false << 0;
        QTest::newRow("type 2") << true << 2;
        QTest::newRow("type 18") << true << 18;
    }

    void otherFamiliesAlertAndLoadNothing()
    {
        QFETCH(bool, hasDevice);
        QFETCH(int, type);
        SecurityFixture f;
        f.open(hasDevice ? std::optional(listRow(kFamilyCar, type)) : std::nullopt);
        QTRY_COMPARE(alertMessages(), QStringList{text("select_obd_device")});
        // The alert is titled with the prompt text and has one done button.
        QCOMPARE(openAlerts().constFirst()->title(), text("prompt"));
        QCOMPARE(openAlerts().constFirst()->buttonTexts(), QStringList{text("done")});
        QVERIFY(f.requests(kDetail).isEmpty() && f.requests(kAlarms).isEmpty());
        QCOMPARE(f.switchStates(), (QList<bool>{false, false, false, false}));
        QVERIFY(!f.anySwitchEnabled());
        // A switch change here has no option set to send.
        f.screen->switchView(1)->setChecked(true);
        // Calling the slot directly reaches the change handler even though the switch is disabled;
        // the screen turns the switch back off and sends nothing.
        f.screen->switchValueChanged(f.screen->switchView(1));
        QVERIFY(!f.screen->switchView(1)->isChecked());
        QVERIFY(f.requests(kOptions).isEmpty());
        QVERIFY(f.screen->settingDic().isEmpty());
    }

    // The set goes out whole: switch 2 on, the other eight members from the detail answer, exactly.
    void switchSendsTheWholeSet()
    {
        SecurityFixture f;
        f.openLoaded(kPickup, 21);
        const QJsonObject stored = f.storedConfig(kPickup);
        // The stored AlV2 value; switch index 1 is flipped to its opposite.
        const bool was = stored.value("AlV2").toBool();
        f.flip(1);
        QTRY_COMPARE(f.requests(kOptions).size(), 1);
        const RecordedRequest request = f.requests(kOptions).constFirst();
        QCOMPARE(QString::fromLatin1(request.header("Cookie")), f.session.cookie());
        // The body wraps the set under "opt" beside the serial; all nine members must match
        // exactly.
        QCOMPARE(request.json.toObject(),
                 (QJsonObject{{"Serialnumber", kPickup}, {"opt", expectedOptions(stored, 1, !was)}}));
        QTRY_VERIFY(DeviceScreensSession::idle());
        QVERIFY(alertMessages().isEmpty());   // success shows nothing
        // Success updates the screen's own record as well.
        QCOMPARE(f.screen->deviceDetail()->kvd913DeviceConfig->ALV2, !was);
        // The service holds it: the next opening shows it.
        QCOMPARE(f.storedConfig(kPickup).value("AlV2").toBool(), !was);
        // A fresh screen loads the detail again and must show the changed switch.
        f.host.nav->popViewControllerAnimated(false);
        f.openLoaded(kPickup, 21);
        QCOMPARE(f.switchStates().at(1), !was);
    }

    // A member the detail answer did not carry stays out of "opt" (the service keeps its value); one that
    // came as null goes out as null, and the service then holds null.
    void absentAndNullSourcesOfTheSet_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<bool>("null");
        for (const char *member : {"CartTId", "Mil", "CarCode", "CarBodyCode", "BuyTime"}) {
            QTest::addRow("%s absent", member) << QString::fromLatin1(member) << false;
            QTest::addRow("%s null", member) << QString::fromLatin1(member) << true;
        }
    }

    void absentAndNullSourcesOfTheSet()
    {
        QFETCH(QString, member);
        QFETCH(bool, null);
        SecurityFixture f;
        const QJsonObject stored = f.storedConfig(kPickup);
        // The demo config holds a value for every tested member, so both the absent and the null
        // rows differ from what is stored.
        QVERIFY(!stored.value(member).isNull());
        QJsonObject answered = stored;
        if (null)
            answered.insert(member, QJsonValue::Null);
        else
            answered.remove(member);
        // A 200 answer carrying the edited config under "d", served to one detail request only.
        const QJsonObject detail{{"d", QJsonObject{{"SerialNumber", kPickup}, {"KVD913Device_Config", answered}}}};
        f.session.sim().scriptFault(kDetail, SimFault::status(200, QJsonDocument(detail).toJson()), 1);
        f.openLoaded(kPickup, 21);
        f.flip(0);
        QTRY_COMPARE(f.requests(kOptions).size(), 1);
        QTRY_VERIFY(DeviceScreensSession::idle());
        QVERIFY(alertMessages().isEmpty());

        // Built from the unedited stored config, then edited the same way as the answer.
        QJsonObject expected = expectedOptions(stored, 0, !stored.value("AlV1").toBool());
        if (null)
            expected.insert(member, QJsonValue::Null);
        else
            expected.remove(member);
        const QJsonObject opt = f.lastBody(kOptions).value("opt").toObject();
        QCOMPARE(opt, expected);
        QCOMPARE(opt.contains(member), null);
        // On the service side, null is stored as null, while an absent member keeps its old value.
        QCOMPARE(f.storedConfig(kPickup).value(member), null ? QJsonValue(QJsonValue::Null) : stored.value(member));
    }

    void switchesWaitForTheDetail()
    {
        SecurityFixture f;
        // Delays one detail answer by 1500 ms, so the alarm answer arrives first.
        f.session.sim().scriptFault(kDetail, SimFault::delay(1500), 1);
        f.open(listRow(kPickup, 21));
        QTRY_COMPARE(f.screen->alarmInfoList().size(), 5);
        QVERIFY(!f.screen->deviceDetail());
        QVERIFY(!f.anySwitchEnabled());
        // A tap on a disabled switch changes nothing.
        f.flip(2);
        QVERIFY(!f.screen->switchView(2)->isChecked());
        QTRY_VERIFY(f.screen->deviceDetail());
        QVERIFY(f.screen->switchView(2)->isEnabled());
        // Enabling the switches when the detail arrives sends no set on its own.
        QVERIFY(f.requests(kOptions).isEmpty());
    }

    // A refused change puts the switch, the set and the record back; the next change of another switch
    // sends the restored value.
    void refusedChangeRestores_data()
    {
        // From an error status to a stream that never ends; the screen treats each of them as a
        // refusal of the change.
        QTest::addColumn<SimFault>("fault");
        QTest::newRow("500") << SimFault::status(500);
        QTest::newRow("d false") << SimFault::status(200, "{\"d\":false}");
        QTest::newRow("html") << SimFault::html();
        QTest::newRow("drop") << SimFault::drop();
        QTest::newRow("no answer") << SimFault::noAnswer();
        QTest::newRow("endless") << SimFault::endless();
        QTest::newRow("trickle") << SimFault::trickle(kFaultTrickleMs);
    }

    void refusedChangeRestores()
    {
        QFETCH(SimFault, fault);
        SecurityFixture f;
        f.openLoaded(kPickup, 21);
        // A short deadline makes the no answer, endless and trickle rows end within the ten-second
        // wait below.
        CommandSender::setDeadline(kFaultDeadlineMs);
        const QList<bool> before = f.switchStates();
        const QJsonObject setBefore = f.screen->settingDic();
        f.session.sim().scriptFault(kOptions, fault);
        f.flip(0);
        // The switch moves at once, before any answer.
        QCOMPARE(f.switchStates().at(0), !before.at(0));
        QTRY_COMPARE_WITH_TIMEOUT(alertMessages(), QStringList{text("set_models")}, 10000);
        QCOMPARE(openAlerts().constFirst()->title(), text("prompt"));
        // A refusal puts back the switch, the held set and the record's ALV1.
        QCOMPARE(f.switchStates(), before);
        QCOMPARE(f.screen->settingDic(), setBefore);
        QCOMPARE(f.screen->deviceDetail()->kvd913DeviceConfig->ALV1, before.at(0));
        QTRY_VERIFY(DeviceScreensSession::idle());
        closeAlerts();

        f.session.sim().clearFaults();
        // The refused request is recorded too, so the count is taken before the next flip.
        const int sent = int(f.requests(kOptions).size());
        f.flip(3);
        QTRY_COMPARE(f.requests(kOptions).size(), sent + 1);
        const QJsonObject opt = f.lastBody(kOptions).value("opt").toObject();
        // The next set carries the restored AlV1 beside the new AlV4, which shows the held set was
        // restored and not just the switch.
        QCOMPARE(opt.value("AlV1").toString(), VehicleOptions::switchText(before.at(0)));
        QCOMPARE(opt.value("AlV4").toString(), VehicleOptions::switchText(!before.at(3)));
        QTRY_VERIFY(DeviceScreensSession::idle());
        QVERIFY(alertMessages().isEmpty());
    }

    // A failed load says so, leaves the switches off and disabled, and sends nothing.
    void failedLoads_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<SimFault>("fault");
        for (const QString &operation : {kDetail, kAlarms}) {
            const QByteArray name = operation.toLatin1();
            QTest::addRow("%s 500", name.constData()) << operation << SimFault::status(500);
            QTest::addRow("%s html", name.constData()) << operation << SimFault::html();
            QTest::addRow("%s d null", name.constData()) << operation << SimFault::nullD();
            QTest::addRow("%s drop", name.constData()) << operation << SimFault::drop();
            QTest::addRow("%s trickle", name.constData()) << operation << SimFault::trickle(kFaultTrickleMs);
            QTest::addRow("%s endless", name.constData()) << operation << SimFault::endless();
        }
    }

    void failedLoads()
    {
        QFETCH(QString, operation);
        QFETCH(SimFault, fault);
        SecurityFixture f;
        // The other load goes out beside the failing one: only a row that needs the short deadline takes it.
        if (endsOnDeadline(fault))
            ServiceClient::sharedClient().setTransferTimeouts(kFaultDeadlineMs, ServiceClient::kTraceTransferTimeoutMs);
        f.session.sim().scriptFault(operation, fault);
        f.open(listRow(kPickup, 21));
        // A failed load shows a notice on the screen, not an alert, as the final check confirms.
        QTRY_COMPARE_WITH_TIMEOUT(notices(f.screen), QStringList{text("bad_netword")}, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(DeviceScreensSession::idle(), 10000);
        QTRY_VERIFY(!f.screen->hud()->isShowing());
        // A failed detail leaves no record and disabled switches while the alarms still load; a
        // failed alarm search leaves the record and an empty alarm list with zero rows.
        if (operation == kDetail) {
            QVERIFY(!f.screen->deviceDetail());
            QVERIFY(!f.anySwitchEnabled());
            QCOMPARE(f.screen->alarmInfoList().size(), 5);   // the other load stands
        } else {
            QVERIFY(f.screen->deviceDetail());
            QVERIFY(f.screen->alarmInfoList().isEmpty());
            QCOMPARE(f.screen->tableView()->numberOfRows(SecuritySettingVC::RecentAlarms), 0);
        }
        QVERIFY(f.requests(kOptions).isEmpty());
        QVERIFY(alertMessages().isEmpty());
    }

    void emptyAlarmAnswers_data()
    {
        QTest::addColumn<SimFault>("answer");
        QTest::newRow("no rows") << SimFault::status(200, "{\"d\":{\"total\":0,\"rows\":[]}}");
        QTest::newRow("blank") << SimFault::empty();
    }

    void emptyAlarmAnswers()
    {
        QFETCH(SimFault, answer);
        SecurityFixture f;
        f.session.sim().scriptFault(kAlarms, answer);
        f.openLoaded(kPickup, 21);
        // An empty alarm answer is not a failure: both sections and the header stay, there are
        // zero rows, and no notice shows.
        QCOMPARE(f.screen->tableView()->numberOfSections(), 2);
        QCOMPARE(f.screen->tableView()->headerTitle(SecuritySettingVC::RecentAlarms), text("recently_alarm"));
        QCOMPARE(f.screen->tableView()->numberOfRows(SecuritySettingVC::RecentAlarms), 0);
        QVERIFY(notices(f.screen).isEmpty());
    }

    void pickerOpensInObdMode()
    {
        SecurityFixture f;
        QVariantMap seen;
        // Records the arguments the picker hands to the device list and pushes a FakeScreen
        // instead.
        ScreenFactory::registerScreen(ScreenName::kDeviceListVC, [&seen](const QVariantMap &args) {
            seen = args;
            return new FakeScreen(args);
        });
        // Opened with no device, so the single OBD alert is closed before the picker button is
        // pressed.
        f.open(std::nullopt);
        QTRY_COMPARE(alertMessages().size(), 1);
        closeAlerts();
        f.screen->pickerButton()->click();
        // The picker opens with the screen's select type, the DeviceListVC nib name, and the
        // security screen itself as delegate.
        QCOMPARE(seen.value(ScreenArg::kSelectType).toInt(), SecuritySettingVC::kPickerSelectType);
        QCOMPARE(seen.value(ScreenArg::kNibName).toString(), QStringLiteral("DeviceListVC"));
        QCOMPARE(seen.value(ScreenArg::kDeviceDelegate).value<QObject *>(), f.screen.data());
        f.host.nav->popViewControllerAnimated(false);
        // The picked OBD device loads at once.
        QVERIFY(DeviceListVCDelegate::sendChooseDevice(f.screen, listRow(kFamilySuv, 13)));
        QCOMPARE(f.screen->title(), kFamilySuv);
        QTRY_VERIFY(f.screen->deviceDetail());
        QCOMPARE(f.lastBody(kDetail).value("SerialNumber").toString(), kFamilySuv);
        QVERIFY(f.screen->switchView(0)->isEnabled());
    }

    // A device change clears what belonged to the one before; its late answers are dropped.
    void deviceChangeClearsAndDropsLateAnswers()
    {
        SecurityFixture f;
        f.openLoaded(kPickup, 21);
        // Delays the next answer of each load by 300 ms, so both are still out when the device
        // changes again.
        f.session.sim().scriptFault(kDetail, SimFault::delay(300), 1);
        f.session.sim().scriptFault(kAlarms, SimFault::delay(300), 1);
        f.screen->chooseDevice(listRow(kFamilySuv, 13));
        // Changing the device clears the previous record, set, alarms and switches before any new
        // answer arrives.
        QVERIFY(!f.screen->deviceDetail());
        QVERIFY(f.screen->settingDic().isEmpty());
        QVERIFY(f.screen->alarmInfoList().isEmpty());
        QVERIFY(!f.anySwitchEnabled());
        QVERIFY(f.screen->hud()->isShowing());
        // Refused as not OBD while the answers for the one before are out: nothing is loading any more.
        f.screen->chooseDevice(listRow(kFamilyCar, 2));
        // The overlay hides at once, and the title goes back to the security text.
        QVERIFY(!f.screen->hud()->isShowing());
        QTRY_COMPARE(alertMessages(), QStringList{text("select_obd_device")});
        QCOMPARE(f.screen->title(), text("security"));
        // Once the late answers for the type 13 device arrive, they are dropped: record, set and
        // alarms stay empty.
        QTRY_VERIFY(DeviceScreensSession::idle());
        QVERIFY(!f.screen->deviceDetail());
        QVERIFY(f.screen->settingDic().isEmpty());
        QVERIFY(f.screen->alarmInfoList().isEmpty());
        QVERIFY(!f.anySwitchEnabled());
        QVERIFY(!f.screen->hud()->isShowing());
        QVERIFY(f.requests(kOptions).isEmpty());
    }

    // A refusal that comes back after the device changed leaves the new device's state alone.
    void lateRefusalLeavesTheNextDevice()
    {
        SecurityFixture f;
        // The next device's first switch differs from what the refusal would put back.
        QVERIFY(DemoDevices::of(f.session.sim())
                    .setConfigValue(kFamilySuv, QStringLiteral("KVD913Device_Config"), QStringLiteral("AlV1"), false));
        f.openLoaded(kPickup, 21);
        // The pickup's first switch is on, so a restore from its refusal would turn the type 13
        // device's switch on.
        QVERIFY(f.switchStates().at(0));
        // With no answer and an 800 ms deadline, the refusal comes after the device change below.
        CommandSender::setDeadline(800);
        f.session.sim().scriptFault(kOptions, SimFault::noAnswer());
        f.flip(0);
        // The device changes while the set is still out.
        f.screen->chooseDevice(listRow(kFamilySuv, 13));
        QTRY_VERIFY(f.screen->deviceDetail());
        const QJsonObject suvSet = f.screen->settingDic();
        const QList<bool> suvStates = f.switchStates();
        // The refusal alert still shows, but the type 13 device's set and switches are left as
        // loaded.
        QTRY_COMPARE_WITH_TIMEOUT(alertMessages(), QStringList{text("set_models")}, 5000);
        QCOMPARE(f.screen->settingDic(), suvSet);
        QCOMPARE(f.switchStates(), suvStates);
        QVERIFY(!suvStates.at(0));
    }

    void alarmTapHandsThatAlarmOn()
    {
        SecurityFixture f;
        QVariantMap seen;
        ScreenFactory::registerScreen(ScreenName::kAlarmDetailInfoVC, [&seen](const QVariantMap &args) {
            seen = args;
            return new FakeScreen(args);
        });
        f.openLoaded(kPickup, 21);
        QTRY_COMPARE(f.screen->alarmInfoList().size(), 5);
        // A tap on an alarm type row opens nothing.
        f.screen->tableView()->row(SecuritySettingVC::AlarmTypes, 1)->tap();
        QVERIFY(seen.isEmpty());
        // A recent-alarm tap hands the alarm at that index to the alarm detail screen, which is
        // pushed on top.
        f.screen->tableView()->row(SecuritySettingVC::RecentAlarms, 1)->tap();
        QVERIFY(seen.value(ScreenArg::kAlarmInfo).canConvert<RepAlarmInfo>());
        QVERIFY(seen.value(ScreenArg::kAlarmInfo).value<RepAlarmInfo>() == f.screen->alarmInfoList().at(1));
        QVERIFY(dynamic_cast<FakeScreen *>(f.host.nav->topViewController()) != nullptr);
    }

    void optionsFromTheRecord_data()
    {
        QTest::addColumn<bool>("hasConfig");
        QTest::addColumn<QJsonValue>("cartTID");
        QTest::addColumn<QJsonValue>("mil");
        QTest::addColumn<bool>("hasBuyTime");
        QTest::addColumn<QStringList>("nulls");
        QTest::addColumn<QJsonObject>("expected");
        // With no config, fromConfig gives just the four switches as "False". A text id and a
        // number mileage stay as given, and BuyTime comes out as the same date text. A number id
        // of 77 stays a number, and mileage text " 12.5" becomes 12.5. "12km" is not a number and
        // leaves Mil out, as an id without value does. Members named as null go out as null; AlV1
        // in that list still goes out as "False".
        const QJsonObject switchesOff{{"AlV1", "False"}, {"AlV2", "False"}, {"AlV3", "False"}, {"AlV4", "False"}};
        QTest::newRow("no vehicle settings") << false << QJsonValue() << QJsonValue() << false << QStringList()
                                             << switchesOff;
        QJsonObject full = switchesOff;
        full.insert("CartTId", "m-1");
        full.insert("Mil", 1200);
        full.insert("BuyTime", "03/15/2024 08:30:00");
        QTest::newRow("text id, number mileage") << true << QJsonValue("m-1") << QJsonValue(1200) << true
                                                 << QStringList() << full;
        QJsonObject numeric = switchesOff;
        numeric.insert("CartTId", 77);
        numeric.insert("Mil", 12.5);
        QTest::newRow("number id, mileage text") << true << QJsonValue(77) << QJsonValue(" 12.5") << false
                                                 << QStringList() << numeric;
        QTest::newRow("without values, mileage junk") << true << QJsonValue() << QJsonValue("12km") << false
                                                      << QStringList() << switchesOff;
        QJsonObject nulls = switchesOff;
        for (const char *member : {"CartTId", "Mil", "CarCode", "CarBodyCode", "BuyTime"})
            nulls.insert(QLatin1String(member), QJsonValue::Null);
        QTest::newRow("nulls go out as null")
            << true << QJsonValue() << QJsonValue() << false
            << QStringList{"CartTId", "Mil", "CarCode", "CarBodyCode", "BuyTime", "AlV1"} << nulls;
    }

    void optionsFromTheRecord()
    {
        QFETCH(bool, hasConfig);
        QFETCH(QJsonValue, cartTID);
        QFETCH(QJsonValue, mil);
        QFETCH(bool, hasBuyTime);
        QFETCH(QStringList, nulls);
        QFETCH(QJsonObject, expected);
        KVD913DeviceConfig config;
        config.cartTID = cartTID;
        config.mil = mil;
        // Names the members that fromConfig sends as JSON null.
        config.nullMembers = QSet<QString>(nulls.cbegin(), nulls.cend());
        // Parsed from the same text the "full" row expects back, so this row checks that the date
        // survives the round trip.
        if (hasBuyTime)
            config.buyTime = Tool::dateFromString(QStringLiteral("03/15/2024 08:30:00"));
        QCOMPARE(VehicleOptions::fromConfig(hasConfig ? &config : nullptr), expected);
    }
};

VG_TEST(SecuritySettingVCTest)
#include "SecuritySettingVCTest.moc"
