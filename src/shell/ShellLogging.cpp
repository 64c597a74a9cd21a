/*
 * Defines the shell's logging category, showing info messages and above by default.
 */
#include "ShellLogging.h"

Q_LOGGING_CATEGORY(lcShell, "vg.shell", QtInfoMsg)
