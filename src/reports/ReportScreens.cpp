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

// The device menu hands its record as a Device or as the shared pointer it holds.
std::optional<Device> deviceArgument(const QVariantMap &args)
{
    const QVariant value = args.value(ScreenArg::kDeviceDetail);
    if (value.canConvert<Device>())
        return value.value<Device>();
    if (value.canConvert<std::shared_ptr<Device>>()) {
        if (const auto device = value.value<std::shared_ptr<Device>>())
            return *device;
    }
    return std::nullopt;
}

} // namespace

void registerReportScreens()
{
    ScreenFactory::registerScreen(ScreenName::kVehicleOBDVC, [](const QVariantMap &args) {
        auto *screen = new VehicleOBDVC;
        const QVariant device = args.value(ScreenArg::kDeviceInfo);
        if (device.canConvert<MobileDeviceAndLocation>())
            screen->setDeviceInfo(device.value<MobileDeviceAndLocation>());
        return screen;
    });
    ScreenFactory::registerScreen(ScreenName::kDeviceOBDVC, [](const QVariantMap &args) {
        auto *screen = new DeviceOBDVC;
        screen->setSerialNumber(args.value(ScreenArg::kSerialNumber).toString());
        return screen;
    });
    ScreenFactory::registerScreen(ScreenName::kJourneyStatisticsVC, [](const QVariantMap &args) {
        auto *screen = new JourneyStatisticsVC;
        if (const std::optional<Device> device = deviceArgument(args))
            screen->setDeviceDetail(*device);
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
    ScreenFactory::registerScreen(ScreenName::kOBDDeviceListVC, [](const QVariantMap &) { return new OBDDeviceListVC; });
    ScreenFactory::registerScreen(ScreenName::kVehicleExamineVC, [](const QVariantMap &args) {
        auto *screen = new VehicleExamineVC;
        screen->setSerialNumber(args.value(ScreenArg::kSerialNumber).toString());
        return screen;
    });
    ScreenFactory::registerScreen(ScreenName::kVehicleModelVC, [](const QVariantMap &args) {
        auto *screen = new VehicleModelVC;
        if (std::optional<Device> device = deviceArgument(args))
            screen->setDeviceDetail(std::make_shared<const Device>(std::move(*device)));
        return screen;
    });
    ScreenFactory::registerScreen(ScreenName::kVehicleModelSettingVC, [](const QVariantMap &args) {
        auto *screen = new VehicleModelSettingVC;
        if (std::optional<Device> device = deviceArgument(args))
            screen->setDeviceDetail(std::make_shared<const Device>(std::move(*device)));
        return screen;
    });
}
