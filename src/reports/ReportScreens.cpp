/*
 * Registers one creating function per report screen name with ScreenFactory. Each function reads
 * its arguments from the opener's map and passes them to the new screen before returning it.
 */
#include "ReportScreens.h"

#include "DeviceOBDVC.h"
#include "DriveRecordVC.h"
#include "JourneyStatisticsVC.h"
#include "MobileCartHistoreVC.h"
#include "OBDDeviceListVC.h"
#include "ScreenFactory.h"
#include "ScreenTable.h"
#include "VehicleExamineVC.h"
#include "VehicleModelSettingVC.h"
#include "VehicleModelVC.h"
#include "VehicleOBDVC.h"

#include <memory>

namespace {

// The record the opener holds, itself: none when the argument is missing or of another type.
std::shared_ptr<Device> deviceArgument(const QVariantMap &args)
{
    // A missing argument or one of another type gives an empty shared pointer, which is passed on
    // to the screen as it is.
    return args.value(ScreenArg::kDeviceDetail).value<std::shared_ptr<Device>>();
}

} // namespace

void registerReportScreens()
{
    ScreenFactory::registerScreen(ScreenName::kVehicleOBDVC, [](const QVariantMap &args) {
        auto *screen = new VehicleOBDVC;
        const QVariant device = args.value(ScreenArg::kDeviceInfo);
        // Without a convertible device the dashboard is returned with no device set.
        if (device.canConvert<MobileDeviceAndLocation>())
            screen->setDeviceInfo(device.value<MobileDeviceAndLocation>());
        return screen;
    });
    ScreenFactory::registerScreen(ScreenName::kDeviceOBDVC, [](const QVariantMap &args) {
        auto *screen = new DeviceOBDVC;
        // A missing serial number becomes an empty string rather than blocking the screen.
        screen->setSerialNumber(args.value(ScreenArg::kSerialNumber).toString());
        return screen;
    });
    ScreenFactory::registerScreen(ScreenName::kJourneyStatisticsVC, [](const QVariantMap &args) {
        auto *screen = new JourneyStatisticsVC;
        screen->setDeviceDetail(deviceArgument(args));
        return screen;
    });
    ScreenFactory::registerScreen(ScreenName::kMobileCartHistoreVC, [](const QVariantMap &args) {
        auto *screen = new MobileCartHistoreVC;
        screen->setTelPhoneNum(args.value(ScreenArg::kTelPhoneNum).toString());
        return screen;
    });
    ScreenFactory::registerScreen(ScreenName::kDriveRecordVC, [](const QVariantMap &args) {
        auto *screen = new DriveRecordVC;
        screen->setSerialNumber(args.value(ScreenArg::kSerialNumber).toString());
        return screen;
    });
    // The device list needs no arguments and ignores the map.
    ScreenFactory::registerScreen(ScreenName::kOBDDeviceListVC, [](const QVariantMap &) { return new OBDDeviceListVC; });
    ScreenFactory::registerScreen(ScreenName::kVehicleExamineVC, [](const QVariantMap &args) {
        auto *screen = new VehicleExamineVC;
        screen->setSerialNumber(args.value(ScreenArg::kSerialNumber).toString());
        return screen;
    });
    ScreenFactory::registerScreen(ScreenName::kVehicleModelVC, [](const QVariantMap &args) {
        auto *screen = new VehicleModelVC;
        screen->setDeviceDetail(deviceArgument(args));
        return screen;
    });
    ScreenFactory::registerScreen(ScreenName::kVehicleModelSettingVC, [](const QVariantMap &args) {
        auto *screen = new VehicleModelSettingVC;
        screen->setDeviceDetail(deviceArgument(args));
        return screen;
    });
}
