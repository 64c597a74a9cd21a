#include "OperationsScreens.h"

#include "DeviceDetailVC.h"
#include "ScreenFactory.h"
#include "ScreenTable.h"

void registerOperationsScreens()
{
    ScreenFactory::registerScreen(ScreenName::kDeviceDetailVC, [](const QVariantMap &args) {
        std::optional<MobileDeviceAndLocation> device;
        const QVariant row = args.value(ScreenArg::kDeviceInfo);
        if (row.canConvert<MobileDeviceAndLocation>())
            device = row.value<MobileDeviceAndLocation>();
        return new DeviceDetailVC(device);
    });
}
