/*
 * Defines the "vg.controls" logging category, with info messages and above enabled by default.
 */
#include "ControlsLogging.h"

Q_LOGGING_CATEGORY(lcControls, "vg.controls", QtInfoMsg)
