#include "TrackingScreens.h"

#include "ElectricRailVC.h"
#include "OnlineTrackVC.h"
#include "ScreenFactory.h"

void registerTrackingScreens()
{
    ScreenFactory::registerScreen(QStringLiteral("OnlineTrackVC"), [](const QVariantMap &args) {
        auto *screen = new OnlineTrackVC;
        screen->setCurrentModel(args.value(QStringLiteral("currentModel"), 0).toInt());
        screen->setIsShowTrack(args.value(QStringLiteral("isShowTrack"), false).toBool());
        return screen;
    });
    ScreenFactory::registerScreen(QStringLiteral("ElectricRailVC"), [](const QVariantMap &args) {
        auto *screen = new ElectricRailVC;
        const QVariant device = args.value(QStringLiteral("deviceInfo"));
        if (device.canConvert<MobileDeviceAndLocation>())
            screen->setDeviceInfo(device.value<MobileDeviceAndLocation>());
        return screen;
    });
}
