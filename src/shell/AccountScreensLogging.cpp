/*
 * Defines both categories; their debug messages are off by default.
 */
#include "AccountScreensLogging.h"

Q_LOGGING_CATEGORY(lcAccounts, "vg.accounts", QtInfoMsg)
Q_LOGGING_CATEGORY(lcSettingScreens, "vg.settingscreens", QtInfoMsg)
