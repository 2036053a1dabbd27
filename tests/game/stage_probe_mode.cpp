/*
 * Registers the counting mode once, outside the header that several tests include.
 */
#include "stage_rig.h"

HOIST_REGISTER_COMPONENT(StageProbeMode)
