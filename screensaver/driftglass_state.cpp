/*
 * Defines the single zero-initialized state that the screen saver's files share.
 */
#include "screensaver/driftglass_state.h"

DriftglassState g_saver = {};
