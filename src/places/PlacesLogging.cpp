/*
 * Logging category for the places screens; only warnings and above show by default.
 */
#include "PlacesLogging.h"

Q_LOGGING_CATEGORY(lcPlaces, "vg.places", QtWarningMsg)
