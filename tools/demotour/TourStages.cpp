#include "TourStages.h"

namespace TourStages {

QList<TourStage> all(TourScreens &screens, QObject *context)
{
    return tracking(screens, context) + places(screens, context) + messages(screens) + operations(screens, context)
           + reports(screens) + webPages(screens, context);
}

} // namespace TourStages
