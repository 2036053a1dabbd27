/*
 * Defines the shared instance pointer, null until a component awakes, and registers the type.
 */
#include "game/ModeDatas_Ctrl.h"

ModeDatas_Ctrl* ModeDatas_Ctrl::instance = nullptr;

HOIST_REGISTER_COMPONENT(ModeDatas_Ctrl)
