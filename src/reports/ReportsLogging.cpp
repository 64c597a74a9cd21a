/*
 * Defines lcReports; its debug and info messages are off by default.
 */
#include "ReportsLogging.h"

Q_LOGGING_CATEGORY(lcReports, "vg.reports", QtWarningMsg)
