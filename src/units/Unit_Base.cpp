/*
 * Maintains the list of touching units from trigger callbacks and answers nearest-unit queries
 * over it. A collider is resolved to the unit on its own object and passed to the virtual add and
 * remove methods, so a subclass can change what gets listed. The queries share one search and
 * differ in their filter. Named parts are gathered by a tree walk, and component look-ups are
 * cached on first success.
 */
#include "units/Unit_Base.h"

#include <algorithm>

#include "engine/core/Collider2D.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace {
// Depth first, the object before its children, children in sibling order; inactive objects included.
void Walk(Transform* t, std::vector<std::string>& wanted, ObjectGroup& parts) {
  if (!t || wanted.empty()) return;
  GameObject* go = t->gameObject();
  // An invalid object ends the walk for its whole subtree, not just for itself.
  if (!go->IsValid()) return;
  auto it = std::find(wanted.begin(), wanted.end(), go->name);
  if (it != wanted.end()) {
    parts.Add(go->name, go);
    // Erasing the matched entry makes the first object met win and lets the walk stop once the
    // list is empty. A name requested twice can match two objects.
    wanted.erase(it);
  }
  for (Transform* child : t->children()) Walk(child, wanted, parts);
}

Unit_Base* UnitOf(Collider2D* other) {
  if (!other || !other->gameObject()) return nullptr;
  return other->gameObject()->GetComponent<Unit_Base>();
}
}  // namespace

void Unit_Base::CollectParts(Transform* root, const std::vector<std::string>& names) {
  // The walk consumes its list, so it gets a copy of the caller's names.
  std::vector<std::string> wanted = names;
  Walk(root, wanted, parts);
}

void Unit_Base::GetParts(const std::vector<std::string>& names) { CollectParts(transform(), names); }

void Unit_Base::AddTouchUnit(Unit_Base* unit) {
  if (!unit || !unit->canTouchThis()) return;
  if (std::find(touchUnits.begin(), touchUnits.end(), unit) != touchUnits.end()) return;
  touchUnits.push_back(unit);
}

void Unit_Base::RemoveTouchUnit(Unit_Base* unit) {
  auto it = std::find(touchUnits.begin(), touchUnits.end(), unit);
  if (it != touchUnits.end()) touchUnits.erase(it);
}

template <class Pred> Unit_Base* Unit_Base::Closest(Pred&& accept) {
  Unit_Base* best = nullptr;
  float bestDistance = 0;
  const Vector3 here = transform()->position();
  for (Unit_Base* u : touchUnits) {
    // The null and validity tests come before `accept`, so the filters can use their unit without
    // checking it.
    if (!u || !u->IsValid() || !accept(u)) continue;
    float d = Vector3::Distance(here, u->transform()->position());
    // Only a strictly nearer candidate replaces the best, so the earliest listed wins a tie.
    if (!best || d < bestDistance) {
      best = u;
      bestDistance = d;
    }
  }
  return best;
}

Unit_Base* Unit_Base::GetClosestUnit() {
  return Closest([](Unit_Base*) { return true; });
}

Unit_Base* Unit_Base::GetClosestUnitByUnitTypes(const std::vector<std::string>& unitTypes) {
  return Closest([&](Unit_Base* u) {
    return std::find(unitTypes.begin(), unitTypes.end(), u->unitType()) != unitTypes.end();
  });
}

Unit_Base* Unit_Base::GetClosestUnitUnlessBusyByUnitTypes(const std::vector<std::string>& unitTypes) {
  return Closest([&](Unit_Base* u) {
    return !u->isBusy && std::find(unitTypes.begin(), unitTypes.end(), u->unitType()) != unitTypes.end();
  });
}

void Unit_Base::OnTriggerEnter2D(Collider2D* other) {
  if (Unit_Base* u = UnitOf(other)) AddTouchUnit(u);
}

void Unit_Base::OnTriggerExit2D(Collider2D* other) {
  if (Unit_Base* u = UnitOf(other)) RemoveTouchUnit(u);
}

SpriteRenderer* Unit_Base::spriteRenderer() {
  // A failed look-up is not remembered, so the next call searches again.
  if (!_spriteRenderer) _spriteRenderer = GetComponent<SpriteRenderer>();
  return _spriteRenderer;
}

SpriteMask* Unit_Base::spriteMask() {
  // The mask component sits on the separate `mask` object, so nothing is looked up while that is
  // null.
  if (!_spriteMask && mask) _spriteMask = mask->GetComponent<SpriteMask>();
  return _spriteMask;
}

SortingGroup* Unit_Base::sortingGroup() {
  if (!_sortingGroup) _sortingGroup = GetComponent<SortingGroup>();
  return _sortingGroup;
}

void Unit_Base::SetLayer(const std::string& layer) {
  if (SortingGroup* g = sortingGroup()) g->sortingLayerName = layer;
  // Our sprite masks clip by rectangle and draw nothing themselves, so they have no layer to move.
}

void Unit_Base::SetLayer(const std::string& layer, int sortingOrder) {
  SetLayer(layer);
  if (SortingGroup* g = sortingGroup()) g->sortingOrder = sortingOrder;
}
