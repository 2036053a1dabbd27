/*
 * Gives the static instance pointer its storage, null at program start.
 */
#include "game/Mode_Base.h"

Mode_Base* Mode_Base::instance = nullptr;
