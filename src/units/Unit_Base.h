#pragma once
// Every stage object the game logic talks to (a figure, the item it holds, a body, a tossed item, a group
// item) is a unit. The game tells units apart only by `unitType()`.
//
// A unit keeps the list of other touchable units overlapping its trigger (from the engine's trigger
// callbacks), finds its named sub-parts, and caches its sprite renderer, sprite mask and sorting group.
#include <cstdint>
#include <string>
#include <vector>

#include "data/ObjectTeam.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"
#include "engine/render/SpriteRenderer.h"
#include "util/Events.h"

class Unit_Base : public Component {
public:
  bool isKeep = false;                 // the unit is being held
  std::string className;               // a label; not read by the game
  std::vector<Unit_Base*> touchUnits;  // overlapping touchable units, arrival order, no duplicates
  std::vector<Transform*> childs;      // separable pieces: 0 goes to the right hand, 1 to the left
  int32_t state = 0;                   // pose number; the figure's "list" comes from the held item's state
  float value = 0;                     // size factor of a held item; <= 0 counts as 1
  bool isBusy = false;                 // busy units are skipped by GetClosestUnitUnlessBusyByUnitTypes
  Vector3 initPos;                     // a remembered start position (world)
  ObjectGroup parts;                   // sub-objects found by GetParts, by object name
  Transform* holdPoint = nullptr;      // where the unit is held
  Transform* bottomPoint = nullptr;    // the unit's lowest point, to stand it on a surface
  SpriteRenderer* _spriteRenderer = nullptr;
  GameObject* mask = nullptr;          // object carrying the unit's sprite mask
  SpriteMask* _spriteMask = nullptr;
  SortingGroup* _sortingGroup = nullptr;
  BoolEvent finishEvent;               // completion callback (run time only)

  template <class V> void Reflect(V& v) {
    v("isKeep", isKeep);
    v("className", className);
    v("touchUnits", touchUnits);
    v("childs", childs);
    v("state", state);
    v("value", value);
    v("isBusy", isBusy);
    v("initPos", initPos);
    v("parts", parts);
    v("holdPoint", holdPoint);
    v("bottomPoint", bottomPoint);
    v("mask", mask);
  }

  // ---- what the unit is ----
  virtual std::string unitType() const = 0;
  virtual bool canKeepThis() const = 0;
  virtual bool canTouchThis() const = 0;
  virtual void Init() = 0;

  // Searches the unit and all its descendants (inactive ones too, depth first) and files the first
  // object of each wanted name in `parts`. Names not found are left out.
  virtual void GetParts(const std::vector<std::string>& names);
  // Lists `unit` when it is touchable and not yet listed.
  virtual void AddTouchUnit(Unit_Base* unit);
  // Unlists `unit` (its flags are not consulted).
  virtual void RemoveTouchUnit(Unit_Base* unit);
  // The nearest listed unit (world distance); the earliest listed wins a tie. Null when none qualifies.
  virtual Unit_Base* GetClosestUnit();
  virtual Unit_Base* GetClosestUnitByUnitTypes(const std::vector<std::string>& unitTypes);
  virtual Unit_Base* GetClosestUnitUnlessBusyByUnitTypes(const std::vector<std::string>& unitTypes);

  void OnTriggerEnter2D(Collider2D* other) override;
  void OnTriggerExit2D(Collider2D* other) override;

  // ---- cached look-ups ----
  SpriteRenderer* spriteRenderer();
  SpriteMask* spriteMask();
  SortingGroup* sortingGroup();

  // Moves the unit's sorting group and mask to another sorting layer.
  void SetLayer(const std::string& layer);
  // The same, and the sorting group's order within the layer (the mask keeps its order).
  void SetLayer(const std::string& layer, int sortingOrder);

protected:
  // Part collection from `root` (the figure starts at its skin model instead of itself).
  void CollectParts(Transform* root, const std::vector<std::string>& names);

private:
  template <class Pred> Unit_Base* Closest(Pred&& accept);
};
