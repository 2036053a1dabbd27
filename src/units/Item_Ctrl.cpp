/*
 * Drives an item's stages and touches. Init() resets it to stage 0, and SetStage() shows a stage
 * in the way performanceType selects.
 */
#include "units/Item_Ctrl.h"

#include "engine/core/GameObject.h"
#include "units/Body_Ctrl.h"

HOIST_REGISTER_COMPONENT(Item_Ctrl)

void FoodStage_Data::SetActive(bool isSwitch) {
  for (GameObject* o : stages)
    if (o) o->SetActive(isSwitch);
  // Runs second, so an object in both lists ends up in its unStages state.
  for (GameObject* o : unStages)
    if (o) o->SetActive(!isSwitch);
}

void Item_Ctrl::Start() {
  if (!holdPoint) holdPoint = transform();
}

void Item_Ctrl::Init() {
  isBusy = false;
  touchUnits.clear();
  initPos = transform()->position();
  SetStage(0);
}

void Item_Ctrl::SetStage(int32_t stageIndex) {
  // Stored before the range check: an index outside the list is remembered while the look stays
  // unchanged.
  index = stageIndex;
  if (stageIndex < 0 || stageIndex >= static_cast<int32_t>(foodStage_Datas.size())) return;
  FoodStage_Data& stage = foodStage_Datas[static_cast<size_t>(stageIndex)];
  switch (performanceType) {
    case PerformanceType::Sprite:
      if (SpriteRenderer* r = spriteRenderer()) r->sprite = stage.sprite;
      break;
    case PerformanceType::Object:
      // Only this stage is switched: each stage's unStages name what it hides.
      stage.SetActive(true);
      break;
    // This mode only records the index.
    case PerformanceType::Anime:
      break;
  }
}

void Item_Ctrl::AnimeFinishEvent() {
  if (finishEvent) finishEvent.Invoke(true);
}

void Item_Ctrl::AddTouchUnit(Unit_Base* unit) {
  Unit_Base::AddTouchUnit(unit);
  // Only a tool with isKeep set makes a touched "Face" play "Hate"; the cast skips units that are
  // not a Body_Ctrl.
  if (isKeep && itemType == ItemType::Tool && unit && unit->unitType() == "Face")
    if (auto* body = dynamic_cast<Body_Ctrl*>(unit)) body->PlayAnime("Hate", true, nullptr, nullptr);
}

void Item_Ctrl::RemoveTouchUnit(Unit_Base* unit) { Unit_Base::RemoveTouchUnit(unit); }
