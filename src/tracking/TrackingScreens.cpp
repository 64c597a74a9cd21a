/*
 * Registers a factory for each of the two tracking screens; each factory builds a new screen and
 * applies the arguments taken from its map.
 */
#include "TrackingScreens.h"

#include "ElectricRailVC.h"
#include "OnlineTrackVC.h"
#include "ScreenFactory.h"
#include "ScreenTable.h"

void registerTrackingScreens()
{
    ScreenFactory::registerScreen(ScreenName::kOnlineTrackVC, [](const QVariantMap &args) {
        auto *screen = new OnlineTrackVC;
        // Missing arguments fall back to model 0 and no track shown.
        screen->setCurrentModel(args.value(ScreenArg::kCurrentModel, 0).toInt());
        screen->setIsShowTrack(args.value(ScreenArg::kIsShowTrack, false).toBool());
        return screen;
    });
    ScreenFactory::registerScreen(ScreenName::kElectricRailVC, [](const QVariantMap &args) {
        auto *screen = new ElectricRailVC;
        const QVariant device = args.value(ScreenArg::kDeviceInfo);
        // A deviceInfo that is absent or cannot convert leaves the screen without device info; the
        // factory does not fail.
        if (device.canConvert<MobileDeviceAndLocation>())
            screen->setDeviceInfo(device.value<MobileDeviceAndLocation>());
        return screen;
    });
}
