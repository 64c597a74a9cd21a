/*
 * Defines the operations log category; debug and info output stay off by default.
 */
#include "OperationsLogging.h"

Q_LOGGING_CATEGORY(lcOperations, "vg.operations", QtWarningMsg)
