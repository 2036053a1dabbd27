/*
 * Registers the held-item component and, for Thing items alone, sets the sprites' drawing order.
 */
#include "units/Item_Ctrl_0.h"

#include "engine/core/GameObject.h"

HOIST_REGISTER_COMPONENT(Item_Ctrl_0)

void Item_Ctrl_0::Init() {
  if (item_Type != Item_0_Type::Thing) return;
  for (SpriteRenderer* r : GetComponentsInChildren<SpriteRenderer>(false)) r->sortingOrder = 3;
}

