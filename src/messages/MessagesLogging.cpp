/*
 * Defines lcMessages as "vg.messages"; below warning it is off unless rules enable it.
 */
#include "MessagesLogging.h"

Q_LOGGING_CATEGORY(lcMessages, "vg.messages", QtWarningMsg)
