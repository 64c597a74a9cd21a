// The report screens of the demo run: the OBD dashboard opened from the home screen's entry, first with the
// device left current, then with an OBD device picked in the dashboard's picker; its data list,
// drive records with a drive's detail open, the route list, the journey chart, the SIM history and one of
// its records, the OBD device list, the examination mid-scan and at its end, and the vehicle model sheet and
// chooser.

#include "DemoRun.h"

#include "AlertBox.h"
#include "AppDelegate.h"
#include "DeviceListModel.h"
#include "DeviceListVC.h"
#include "DriveRecordVC.h"
#include "FolderTableView.h"
#include "JourneyStatisticsVC.h"
#include "MainMenuVC.h"
#include "MobileCartHistoreVC.h"
#include "NavViewController.h"
#include "PagedRowsModel.h"
#include "RootWindow.h"
#include "ScreenFactory.h"
#include "ScreenTable.h"
#include "SegmentedControl.h"
#include "StripedProgressBar.h"
#include "ValueKinds.h"
#include "VehicleExamineVC.h"
#include "VehicleModelSettingVC.h"
#include "VehicleModelVC.h"
#include "VehicleOBDVC.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>

#include <memory>

namespace {

// An alert an earlier stage left open would stand over the pictures that follow.
void closeStrayAlerts()
{
    for (QWidget *widget : QApplication::allWidgets()) {
        if (auto *box = qobject_cast<AlertBox *>(widget); box && box->isVisible())
            box->clickButton(std::max(box->cancelButtonIndex(), 0));
    }
}

bool openAlert()
{
    for (QWidget *widget : QApplication::allWidgets()) {
        if (qobject_cast<AlertBox *>(widget) && widget->isVisible())
            return true;
    }
    return false;
}

// The dashboard of an OBD device, with the answer of its load on screen.
bool showsReading(const VehicleOBDVC *dashboard)
{
    return dashboard && VehicleOBDVC::isObdDevice(dashboard->deviceInfo()) && dashboard->obdInfo().v041
           && dashboard->reloadTimer().isActive();
}

} // namespace

QList<DemoRun::Stage> DemoRun::reportStages()
{
    // The account's first OBD device, found once the stages begin.
    auto obd = std::make_shared<std::optional<MobileDeviceAndLocation>>();
    const auto push = [this](const QString &name, const QVariantMap &args) { pushScreen(name, args); };
    const auto serial = [obd] { return *obd ? ValueKinds::display((*obd)->Serialnumber) : QString(); };

    return {
        // The home screen's OBD entry with the device the earlier stages left current: its dashboard, or,
        // for a device of another family, the request to choose an OBD device.
        {QStringLiteral("obd-home-entry.png"),
         [this] {
             closeStrayAlerts();
             if (MainMenuVC *home = homeScreen())
                 home->clickOBD();
         },
         [this] {
             const VehicleOBDVC *dashboard = topScreen<VehicleOBDVC>();
             return dashboard && (openAlert() || dashboard->obdInfo().v041);
         },
         20000, {}, [] { closeStrayAlerts(); }},
        // Its device picker, listing the OBD devices.
        {QStringLiteral("obd-picker.png"),
         [this] {
             if (VehicleOBDVC *dashboard = topScreen<VehicleOBDVC>())
                 dashboard->selectOtherDevice();
         },
         [this] {
             const DeviceListVC *picker = topScreen<DeviceListVC>();
             return picker && picker->model()->deviceCount() > 0 && !picker->isLoading();
         },
         20000},
        // A tap on the first one makes it current, as a user picks it, and the dashboard loads it.
        {QStringLiteral("obd-picked.png"),
         [this] {
             if (DeviceListVC *picker = topScreen<DeviceListVC>(); picker && picker->model()->deviceCount() > 0)
                 picker->didSelectRow(0);
         },
         [this] { return showsReading(topScreen<VehicleOBDVC>()); }, 20000},
        // From then on the home screen's OBD entry opens the dashboard of that device, with its readings.
        {QStringLiteral("obd-dashboard.png"),
         [this] {
             if (MainMenuVC *home = homeScreen())
                 home->clickOBD();
         },
         [this, obd] {
             const VehicleOBDVC *dashboard = topScreen<VehicleOBDVC>();
             if (!showsReading(dashboard))
                 return false;
             *obd = dashboard->deviceInfo();
             return true;
         },
         20000},
        {QStringLiteral("obd-data.png"), [push, serial] { push(ScreenName::kDeviceOBDVC, {{ScreenArg::kSerialNumber, serial()}}); },
         [] { return true; }, 20000},
        {QStringLiteral("drive-records.png"), [push, serial] { push(ScreenName::kDriveRecordVC, {{ScreenArg::kSerialNumber, serial()}}); },
         [this] {
             const DriveRecordVC *drives = topScreen<DriveRecordVC>();
             return drives && !drives->drives().isEmpty();
         },
         20000},
        {QStringLiteral("drive-detail.png"), [this] { if (DriveRecordVC *drives = topScreen<DriveRecordVC>()) drives->didSelectRow(0); },
         [] { return true; }, 5000},
        {QStringLiteral("route-list.png"), [this] { if (DriveRecordVC *drives = topScreen<DriveRecordVC>()) drives->doMoreDetail(); },
         [] { return true; }, 5000},
        {QStringLiteral("journey.png"),
         [push, serial] {
             Device device;
             device.serialNumber = serial();
             push(ScreenName::kJourneyStatisticsVC, {{ScreenArg::kDeviceDetail, QVariant::fromValue(device)}});
         },
         [] { return true; }, 20000},
        {QStringLiteral("journey-both.png"),
         [this] {
             if (JourneyStatisticsVC *journey = topScreen<JourneyStatisticsVC>())
                 journey->segment()->segment(2)->click();
         },
         [] { return true; }, 5000},
        {QStringLiteral("sim-history.png"),
         [push, obd] {
             const QString number = *obd ? ValueKinds::display((*obd)->telPhoneNum) : QString();
             push(ScreenName::kMobileCartHistoreVC, {{ScreenArg::kTelPhoneNum, number}});
         },
         [this] {
             const MobileCartHistoreVC *sim = topScreen<MobileCartHistoreVC>();
             return sim && !sim->records().isEmpty();
         },
         20000},
        {QStringLiteral("sim-detail.png"),
         [this] {
             if (MobileCartHistoreVC *sim = topScreen<MobileCartHistoreVC>())
                 Q_EMIT sim->tv()->clicked(sim->model()->index(0, 0));
         },
         [] { return true; }, 5000},
        {QStringLiteral("obd-devices.png"), [push] { push(ScreenName::kOBDDeviceListVC, {}); }, [] { return true; }, 20000},
        {QStringLiteral("obd-examine-scan.png"),
         [this, serial] {
             closeStrayAlerts();
             NavViewController *nav = navigation();
             if (!nav)
                 return;
             std::unique_ptr<Screen> screen(
                 ScreenFactory::create(ScreenName::kVehicleExamineVC, {{ScreenArg::kSerialNumber, serial()}}));
             auto *examine = qobject_cast<VehicleExamineVC *>(screen.get());
             if (!examine)
                 return;
             screen.release();
             // The longest scan, so the picture catches it under way.
             examine->setRandomSource([] { return 7u; });
             nav->popToRootViewControllerAnimated(false);
             nav->pushViewController(examine, false);
         },
         [this] {
             const VehicleExamineVC *examine = topScreen<VehicleExamineVC>();
             return examine && examine->phase() == VehicleExamineVC::Phase::Scanning
                    && examine->progressView()->value() >= 45;
         },
         20000},
        {QStringLiteral("obd-examine-result.png"), [] {},
         [this] {
             const VehicleExamineVC *examine = topScreen<VehicleExamineVC>();
             return examine && examine->phase() == VehicleExamineVC::Phase::Finished && examine->dataList()
                    && !examine->tableView()->graphicsEffect();
         },
         20000},
        {QStringLiteral("vehicle-model.png"),
         [push, serial] {
             closeStrayAlerts();
             Device device;
             device.serialNumber = serial();
             push(ScreenName::kVehicleModelVC, {{ScreenArg::kDeviceDetail, QVariant::fromValue(device)}});
         },
         [this] {
             const VehicleModelVC *sheet = topScreen<VehicleModelVC>();
             return sheet && sheet->imageView() && !sheet->imageView()->pixmap().isNull();
         },
         20000},
        {QStringLiteral("vehicle-model-engine.png"),
         [this] {
             if (VehicleModelVC *sheet = topScreen<VehicleModelVC>())
                 sheet->segment()->segment(3)->click();
         },
         [] { return true; }, 5000},
        {QStringLiteral("vehicle-model-setting.png"),
         [this] {
             if (VehicleModelVC *sheet = topScreen<VehicleModelVC>())
                 sheet->setCarType();
             if (VehicleModelSettingVC *chooser = topScreen<VehicleModelSettingVC>())
                 chooser->doBrand();
         },
         [this] {
             const VehicleModelSettingVC *chooser = topScreen<VehicleModelSettingVC>();
             return chooser && !chooser->isLoading() && !chooser->dataList().isEmpty();
         },
         20000},
        {QStringLiteral("vehicle-model-setting-filled.png"),
         [this] {
             VehicleModelSettingVC *chooser = topScreen<VehicleModelSettingVC>();
             if (!chooser)
                 return;
             chooser->didSelectRow(0);
             chooser->carSeriesTextField()->setText(QStringLiteral("Aurora Breeze"));
             chooser->carTypeTextField()->setText(QStringLiteral("Breeze 1.5L Manual Comfort"));
             chooser->carTypeTextField()->setCursorPosition(0);
             chooser->carBodyCodeTextField()->setText(QStringLiteral("LVSHFFAL0CF123456"));
             chooser->carCodeTextField()->setText(QStringLiteral("B-12345"));
             chooser->milTextField()->setText(QStringLiteral("12000"));
         },
         [] { return true; }, 5000},
    };
}
