#pragma once

#include <QLoggingCategory>

// The subordinate accounts and account details.
Q_DECLARE_LOGGING_CATEGORY(lcAccounts)
// Settings, about, more functions and the manuals.
Q_DECLARE_LOGGING_CATEGORY(lcSettingScreens)
// The in-app web views. Never log an address here: the report page's carries the credentials.
Q_DECLARE_LOGGING_CATEGORY(lcWeb)
