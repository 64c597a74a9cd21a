#pragma once

#include <QLoggingCategory>

// The subordinate accounts and account details.
Q_DECLARE_LOGGING_CATEGORY(lcAccounts)
// Settings, about, more functions and the manuals.
Q_DECLARE_LOGGING_CATEGORY(lcSettingScreens)
