/*
 * Defines the shared instance pointer, null until Awake sets it, and registers the component.
 */
#include "data/GameData_Ctrl.h"

GameData_Ctrl* GameData_Ctrl::instance = nullptr;

HOIST_REGISTER_COMPONENT(GameData_Ctrl)
