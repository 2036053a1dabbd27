/*
 * Runs a fall as a repeated action that moves the object down, compares its bottom point with the
 * floor, and ends once the floor is reached.
 */
#include "units/ItemGravity.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/GameManager.h"
#include "util/Public_Ctrl.h"

HOIST_REGISTER_COMPONENT(ItemGravity)

Vector3 ItemGravity::bottomPos() const {
  return bottomPoint ? bottomPoint->position() : transform()->position();
}

float ItemGravity::floorHeight() const {
  if (haveDroppoint) return limitBottomHeight;
  return GameManager::instance ? GameManager::instance->limitBottomHeight : limitBottomHeight;
}

void ItemGravity::DropDown() {
  if (!Public_Ctrl::Instance()) return;
  currentVelocicty = 0;
  Public_Ctrl::Instance()->KeepTrueDoing("", [this](bool) {
    // With gravity 0.5 and frames of 0.02 s, the moves are -0.01, -0.02 and -0.03, a drop of 0.06
    // after three steps.
    currentVelocicty -= gravity * Time::deltaTime();
    // The speed is a displacement per frame, not multiplied by the frame time again.
    transform()->SetPosition(transform()->position() + Vector3(0, currentVelocicty, 0));
    float floor = floorHeight();
    if (bottomPos().y > floor) return true;
    Vector3 p = transform()->position();
    // Lifts the object by the overshoot: with the floor at 0.5, the bottom at 0.4 and the object
    // at 1.0, it ends at 1.1.
    transform()->SetPosition(Vector3(p.x, p.y + (floor - bottomPos().y), p.z));
    return false;
  });
}
