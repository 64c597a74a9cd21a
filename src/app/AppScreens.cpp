/*
 * Registers the real screens by calling each folder's own registration function in turn.
 */
#include "AppScreens.h"

#include "AccountAndSettingsScreens.h"
#include "DeviceScreens.h"
#include "MessageScreens.h"
#include "OperationsScreens.h"
#include "PlacesScreens.h"
#include "ReportScreens.h"
#include "TrackingScreens.h"

void registerAppScreens()
{
    // Each folder's own screens, in any order.
    registerTrackingScreens();
    registerDeviceScreens();
    registerAccountAndSettingsScreens();
    registerReportScreens();
    registerOperationsScreens();
    registerPlacesScreens();
    registerMessageScreens();
}
