/*
 * Joins the topic lists into the whole tour in one fixed order, and builds the device-loading
 * step.
 */
#include "TourStages.h"

#include "TourScreens.h"

#include <memory>

namespace TourStages {

QList<TourStage> all(TourScreens &screens, QObject *context)
{
    return tabs(screens) + tracking(screens, context) + places(screens, context) + messages(screens)
           + operations(screens, context) + reports(screens) + webPages(screens, context);
}

TourStage loadDevices(TourScreens &screens, QObject *context)
{
    // The flag is shared so it outlives this call and both lambdas see it. Resetting it in start
    // makes a rerun wait for a fresh answer.
    auto loaded = std::make_shared<bool>(false);
    return {QString(),
            [&screens, context, loaded] {
                *loaded = false;
                screens.loadDevices(context, [loaded] { *loaded = true; });
                return true;
            },
            [loaded] { return *loaded; }, 20000, {}, {}, 0};
}

} // namespace TourStages
