#pragma once
// A unit standing for a group of items; touchable, never held.
#include <string>

#include "units/Unit_Base.h"

class GroupItem_Ctrl : public Unit_Base {
  HOIST_COMPONENT(GroupItem_Ctrl)
public:
  GameObject* itemTemplate = nullptr;  // not read by the game
  template <class V> void Reflect(V& v) {
    Unit_Base::Reflect(v);
    v("itemTemplate", itemTemplate);
  }
  std::string unitType() const override { return "GroupItem"; }
  bool canKeepThis() const override { return false; }
  bool canTouchThis() const override { return true; }
  void Init() override {}
};
