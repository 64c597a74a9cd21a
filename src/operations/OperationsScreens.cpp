/*
 * Registers two screen builders, each of which reads an optional MobileDeviceAndLocation from the
 * deviceInfo argument.
 */
#include "OperationsScreens.h"

#include "DeviceDetailVC.h"
#include "ScreenFactory.h"
#include "ScreenTable.h"
#include "SecuritySettingVC.h"

void registerOperationsScreens()
{
    ScreenFactory::registerScreen(ScreenName::kDeviceDetailVC, [](const QVariantMap &args) {
        std::optional<MobileDeviceAndLocation> device;
        const QVariant row = args.value(ScreenArg::kDeviceInfo);
        // A missing or unconvertible argument leaves device empty, and DeviceDetailVC receives it
        // that way.
        if (row.canConvert<MobileDeviceAndLocation>())
            device = row.value<MobileDeviceAndLocation>();
        return new DeviceDetailVC(device);
    });
    ScreenFactory::registerScreen(ScreenName::kSecuritySettingVC, [](const QVariantMap &args) {
        auto *screen = new SecuritySettingVC;
        const QVariant row = args.value(ScreenArg::kDeviceInfo);
        // Without the argument the settings screen starts with no device, which isObdDevice treats
        // as not OBD.
        if (row.canConvert<MobileDeviceAndLocation>())
            screen->setDeviceInfo(row.value<MobileDeviceAndLocation>());
        return screen;
    });
}
