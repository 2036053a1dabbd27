/*
 * Registers the component, whose methods are all defined in its class.
 */
#include "units/Anime_Ctrl.h"

HOIST_REGISTER_COMPONENT(Anime_Ctrl)
