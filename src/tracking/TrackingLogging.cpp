/*
 * Defines the tracking log category, with messages below warning off by default.
 */
#include "TrackingLogging.h"

Q_LOGGING_CATEGORY(lcTracking, "vg.tracking", QtWarningMsg)
