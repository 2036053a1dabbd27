#pragma once
// A touchable, keepable stage item ("Item") with food stages shown one after another, by sprite or by
// switching objects on and off.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/render/Sprite.h"
#include "units/Unit_Base.h"

enum class ItemType : int32_t { None = 0, Food = 1, Tool = 2 };
HOIST_ENUM(ItemType, None, Food, Tool)
enum class PerformanceType : int32_t { Sprite = 0, Object = 1, Anime = 2 };
HOIST_ENUM(PerformanceType, Sprite, Object, Anime)

// One food stage: the objects it shows, the objects it hides, and its picture in Sprite mode.
struct FoodStage_Data {
  std::vector<GameObject*> stages;
  std::vector<GameObject*> unStages;
  Sprite* sprite = nullptr;
  Transform* point = nullptr;  // not read
  std::string particleName;    // not read
  template <class V> void Reflect(V& v) {
    v("stages", stages);
    v("unStages", unStages);
    v("sprite", sprite);
    v("point", point);
    v("particleName", particleName);
  }
  // Shows `stages` and hides `unStages` (true), or the reverse (false).
  void SetActive(bool isSwitch);
};

class Item_Ctrl : public Unit_Base {
  HOIST_COMPONENT(Item_Ctrl)
public:
  ItemType itemType = ItemType::None;
  PerformanceType performanceType = PerformanceType::Sprite;
  std::vector<FoodStage_Data> foodStage_Datas;
  int32_t value = 0;          // the item's worth; not read (scene key "itemValue": "value" is the unit's size factor)
  std::string particleName;   // not read
  Animator* _anime = nullptr;
  VoidEvent objectEvent;      // not invoked
  int32_t index = 0;          // current stage

  template <class V> void Reflect(V& v) {
    Unit_Base::Reflect(v);
    v("itemType", itemType);
    v("performanceType", performanceType);
    v("foodStage_Datas", foodStage_Datas);
    v("itemValue", value);
    v("particleName", particleName);
    v("index", index);
  }

  std::string unitType() const override { return "Item"; }
  bool canKeepThis() const override { return true; }
  bool canTouchThis() const override { return true; }

  Animator* anime() {
    if (!_anime) _anime = GetComponent<Animator>();
    return _anime;
  }
  void Start() override;  // an empty holdPoint becomes the item itself
  void Init() override;   // not busy, no touches, remembers its position, stage 0
  void SetStage(int32_t index);
  void AnimeFinishEvent();  // from an animation clip: finishEvent(true)
  void AddTouchUnit(Unit_Base* unit) override;
  void RemoveTouchUnit(Unit_Base* unit) override;
};
