/*
 * Registers the group unit, whose overrides are defined in its class.
 */
#include "units/GroupItem_Ctrl.h"

HOIST_REGISTER_COMPONENT(GroupItem_Ctrl)
