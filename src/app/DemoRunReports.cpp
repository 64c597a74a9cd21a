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

NavViewController *navigation(RootWindow *window)
{
    return qobject_cast<NavViewController *>(window->topLayer());
}

template<typename T>
T *topScreen(RootWindow *window)
{
    NavViewController *nav = navigation(window);
    return nav ? qobject_cast<T *>(nav->topViewController()) : nullptr;
}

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
    RootWindow *window = m_delegate.window();
    // The account's first OBD device, found once the stages begin.
    auto obd = std::make_shared<std::optional<MobileDeviceAndLocation>>();
    const auto push = [window](const QString &name, const QVariantMap &args) {
        NavViewController *nav = navigation(window);
        if (!nav)
            return;
        nav->popToRootViewControllerAnimated(false);
        if (Screen *screen = ScreenFactory::create(name, args))
            nav->pushViewController(screen, false);
    };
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
         [window] {
             const DriveRecordVC *drives = topScreen<DriveRecordVC>(window);
             return drives && !drives->drives().isEmpty();
         },
         20000},
        {QStringLiteral("drive-detail.png"), [window] { if (DriveRecordVC *drives = topScreen<DriveRecordVC>(window)) drives->didSelectRow(0); },
         [] { return true; }, 5000},
        {QStringLiteral("route-list.png"), [window] { if (DriveRecordVC *drives = topScreen<DriveRecordVC>(window)) drives->doMoreDetail(); },
         [] { return true; }, 5000},
        {QStringLiteral("journey.png"),
         [push, serial] {
             Device device;
             device.serialNumber = serial();
             push(ScreenName::kJourneyStatisticsVC, {{ScreenArg::kDeviceDetail, QVariant::fromValue(device)}});
         },
         [] { return true; }, 20000},
        {QStringLiteral("journey-both.png"),
         [window] {
             if (JourneyStatisticsVC *journey = topScreen<JourneyStatisticsVC>(window))
                 journey->segment()->segment(2)->click();
         },
         [] { return true; }, 5000},
        {QStringLiteral("sim-history.png"),
         [push, obd] {
             const QString number = *obd ? ValueKinds::display((*obd)->telPhoneNum) : QString();
             push(ScreenName::kMobileCartHistoreVC, {{ScreenArg::kTelPhoneNum, number}});
         },
         [window] {
             const MobileCartHistoreVC *sim = topScreen<MobileCartHistoreVC>(window);
             return sim && !sim->records().isEmpty();
         },
         20000},
        {QStringLiteral("sim-detail.png"),
         [window] {
             if (MobileCartHistoreVC *sim = topScreen<MobileCartHistoreVC>(window))
                 Q_EMIT sim->tv()->clicked(sim->model()->index(0, 0));
         },
         [] { return true; }, 5000},
        {QStringLiteral("obd-devices.png"), [push] { push(ScreenName::kOBDDeviceListVC, {}); }, [] { return true; }, 20000},
        {QStringLiteral("obd-examine-scan.png"),
         [window, serial] {
             closeStrayAlerts();
             NavViewController *nav = navigation(window);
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
         [window] {
             const VehicleExamineVC *examine = topScreen<VehicleExamineVC>(window);
             return examine && examine->phase() == VehicleExamineVC::Phase::Scanning
                    && examine->progressView()->value() >= 45;
         },
         20000},
        {QStringLiteral("obd-examine-result.png"), [] {},
         [window] {
             const VehicleExamineVC *examine = topScreen<VehicleExamineVC>(window);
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
         [window] {
             const VehicleModelVC *sheet = topScreen<VehicleModelVC>(window);
             return sheet && sheet->imageView() && !sheet->imageView()->pixmap().isNull();
         },
         20000},
        {QStringLiteral("vehicle-model-engine.png"),
         [window] {
             if (VehicleModelVC *sheet = topScreen<VehicleModelVC>(window))
                 sheet->segment()->segment(3)->click();
         },
         [] { return true; }, 5000},
        {QStringLiteral("vehicle-model-setting.png"),
         [window] {
             if (VehicleModelVC *sheet = topScreen<VehicleModelVC>(window))
                 sheet->setCarType();
             if (VehicleModelSettingVC *chooser = topScreen<VehicleModelSettingVC>(window))
                 chooser->doBrand();
         },
         [window] {
             const VehicleModelSettingVC *chooser = topScreen<VehicleModelSettingVC>(window);
             return chooser && !chooser->isLoading() && !chooser->dataList().isEmpty();
         },
         20000},
        {QStringLiteral("vehicle-model-setting-filled.png"),
         [window] {
             VehicleModelSettingVC *chooser = topScreen<VehicleModelSettingVC>(window);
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
