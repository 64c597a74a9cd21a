/*
 * Registers three places screens with the screen factory, each under its screen-name key; only the
 * speed-camera screen reads an argument.
 */
#include "PlacesScreens.h"

#include "CloudDogTV.h"
#include "NavigationOptVC.h"
#include "NearSearchVC.h"
#include "ScreenFactory.h"
#include "ScreenTable.h"

void registerPlacesScreens()
{
    ScreenFactory::registerScreen(ScreenName::kNearSearchVC, [](const QVariantMap &) { return new NearSearchVC; });
    ScreenFactory::registerScreen(ScreenName::kNavigationOptVC, [](const QVariantMap &) { return new NavigationOptVC; });
    ScreenFactory::registerScreen(ScreenName::kCloudDogTV, [](const QVariantMap &args) {
        auto *screen = new CloudDogTV;
        // A missing isCloudDog argument counts as true.
        screen->setIsCloudDog(args.value(ScreenArg::kIsCloudDog, true).toBool());
        return screen;
    });
}
