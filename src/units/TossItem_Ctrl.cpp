/*
 * Fills the cached renderer from a child object; if that has none, spriteRenderer() later searches
 * the unit itself.
 */
#include "units/TossItem_Ctrl.h"

#include "engine/core/GameObject.h"

HOIST_REGISTER_COMPONENT(TossItem_Ctrl)

void TossItem_Ctrl::Init(Transform* child) {
  if (!child) return;
  _spriteRenderer = child->gameObject()->GetComponent<SpriteRenderer>();
  if (_spriteRenderer) _spriteRenderer->sprite = downSprite;
}

