#pragma once
// The item thrown in the toss game: it shows one picture on the way up and another at rest.
#include <string>

#include "engine/render/Sprite.h"
#include "units/Unit_Base.h"

class TossItem_Ctrl : public Unit_Base {
  HOIST_COMPONENT(TossItem_Ctrl)
public:
  Sprite* upSprite = nullptr;    // shown while it flies up
  Sprite* downSprite = nullptr;  // shown at rest and on the way down
  template <class V> void Reflect(V& v) {
    Unit_Base::Reflect(v);
    v("upSprite", upSprite);
    v("downSprite", downSprite);
  }
  std::string unitType() const override { return "TossItem"; }
  bool canKeepThis() const override { return false; }
  bool canTouchThis() const override { return false; }
  void Init() override {}
  // The unit draws through the sprite renderer on `child`, showing the resting picture.
  void Init(Transform* child);
};
