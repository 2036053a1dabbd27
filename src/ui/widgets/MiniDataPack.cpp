/*
 * Registers the component; its integer lives entirely in the header.
 */
#include "ui/widgets/MiniDataPack.h"

HOIST_REGISTER_COMPONENT(MiniDataPack)
