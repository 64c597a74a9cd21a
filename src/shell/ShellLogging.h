#pragma once

#include <QLoggingCategory>

// Start-up, login and the main interface.
Q_DECLARE_LOGGING_CATEGORY(lcShell)
