#pragma once
// Lets an object fall under a simple gravity until its bottom point reaches a floor height.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

class ItemGravity : public Component {
  HOIST_COMPONENT(ItemGravity)
public:
  float gravity = 0;                 // fall acceleration, world units per second per frame step
  Transform* bottomPoint = nullptr;  // the lowest point; empty: the object's own position
  bool haveDroppoint = true;         // true: own floor height; false: the game manager's limitBottomHeight
  float limitBottomHeight = 0;       // floor height (world y)
  float currentVelocicty = 0;        // current fall speed (a displacement per frame)

  template <class V> void Reflect(V& v) {
    v("gravity", gravity);
    v("bottomPoint", bottomPoint);
    v("haveDroppoint", haveDroppoint);
    v("limitBottomHeight", limitBottomHeight);
    v("currentVelocicty", currentVelocicty);
  }

  Vector3 bottomPos() const;
  // Starts a fall from rest. A second call starts a second, independent fall.
  void DropDown();
  // The floor the fall stops at, read at each step.
  float floorHeight() const;
};
