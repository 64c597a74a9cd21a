/*
 * Defines the map logging category, which shows warnings and above by default.
 */
#include "MapLogging.h"

Q_LOGGING_CATEGORY(lcMap, "vg.map", QtWarningMsg)
