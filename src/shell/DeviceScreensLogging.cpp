/*
 * Defines both categories, with warnings and worse enabled by default.
 */
#include "DeviceScreensLogging.h"

Q_LOGGING_CATEGORY(lcHome, "vg.home", QtWarningMsg)
Q_LOGGING_CATEGORY(lcDeviceList, "vg.devicelist", QtWarningMsg)
