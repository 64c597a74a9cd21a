// The report screens of the demo run: the OBD dashboard of the account's first OBD device, its data list,
// drive records with a drive's detail open, the route list, the journey chart, the SIM history and one of
// its records, the OBD device list, the examination mid-scan and at its end, and the vehicle model sheet and
// chooser.

#include "DemoRun.h"

#include "AlertBox.h"
#include "AppDelegate.h"
#include "DeviceListQuery.h"
#include "DeviceListReaders.h"
#include "DriveRecordVC.h"
#include "FolderTableView.h"
#include "JourneyStatisticsVC.h"
#include "MobileCartHistoreVC.h"
#include "NavViewController.h"
#include "PagedRowsModel.h"
#include "RootWindow.h"
#include "ScreenFactory.h"
#include "ScreenTable.h"
#include "SegmentedControl.h"
#include "ServiceRequest.h"
#include "StripedProgressBar.h"
#include "ValueKinds.h"
#include "VehicleExamineVC.h"
#include "VehicleModelSettingVC.h"
#include "VehicleModelVC.h"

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

} // namespace

QList<DemoRun::Stage> DemoRun::reportStages()
{
    // The account's first OBD device, found once the stages begin.
    auto obd = std::make_shared<std::optional<MobileDeviceAndLocation>>();
    const auto push = [this](const QString &name, const QVariantMap &args) { pushScreen(name, args); };
    const auto serial = [obd] { return *obd ? ValueKinds::display((*obd)->Serialnumber) : QString(); };

    return {
        {QStringLiteral("obd-dashboard.png"),
         [this, push, obd] {
             QJsonObject parameters = DeviceListQuery::parameters(1, 100, QJsonValue::Null, QJsonValue::Null);
             ServiceRequest::operation(DeviceListQuery::operation(false), parameters)
                 .read(this, &Tool::readDeviceListFromJson,
                       [push, obd](const ServiceRequest::Result<EasyUIDataGrid<MobileDeviceAndLocation>> &result) {
                           for (const MobileDeviceAndLocation &row : result.ok() ? result.value->rows : QList<MobileDeviceAndLocation>()) {
                               const int type = ValueKinds::integer(row.deviceTypeID);
                               if (type == 13 || type == 21) {
                                   *obd = row;
                                   break;
                               }
                           }
                           QVariantMap args;
                           if (*obd)
                               args.insert(ScreenArg::kDeviceInfo, QVariant::fromValue(**obd));
                           push(ScreenName::kVehicleOBDVC, args);
                       });
         },
         [] { return true; }, 20000},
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
