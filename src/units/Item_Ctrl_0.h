#pragma once
// The items the figures hold in the modes ("Item_0"), with the kind that decides how they are held.
#include <cstdint>
#include <string>

#include "engine/render/Sprite.h"
#include "units/Unit_Base.h"

// How a figure holds an "Item_0": Heavy and Thing at the body point, Middle and Light split into the hands.
enum class Item_0_Type : int32_t { Heavy = 0, Middle = 1, Light = 2, Thing = 3 };
HOIST_ENUM(Item_0_Type, Heavy, Middle, Light, Thing)

class Item_Ctrl_0 : public Unit_Base {
  HOIST_COMPONENT(Item_Ctrl_0)
public:
  Item_0_Type item_Type = Item_0_Type::Heavy;
  int32_t figurePoseIndex = 0;  // not read by the game
  template <class V> void Reflect(V& v) {
    Unit_Base::Reflect(v);
    v("item_Type", item_Type);
    v("figurePoseIndex", figurePoseIndex);
  }
  std::string unitType() const override { return "Item_0"; }
  bool canKeepThis() const override { return false; }
  bool canTouchThis() const override { return false; }
  void Awake() override { Init(); }
  // A Thing draws above the figure: every active sprite of it goes to sorting order 3.
  void Init() override;
  bool isHandHeld() const { return item_Type == Item_0_Type::Middle || item_Type == Item_0_Type::Light; }
};

// A record no part of the game reads; kept for scene data that carries it.
struct Item_0_Data {
  std::string name;
  Sprite* sprite = nullptr;
  int32_t value = 0;
  template <class V> void Reflect(V& v) {
    v("name", name);
    v("sprite", sprite);
    v("value", value);
  }
};
