/*
 * Resolves scene objects through nested lists, from team to group to pack. Each name step passes
 * nullptr on, so a caller needs to test only the final result. Returned group and pack pointers
 * aim into vectors, so an Add that grows a group can invalidate packs handed out earlier.
 */
#include "data/ObjectTeam.h"

#include "data/ContainerIndex.h"

ObjectPack* ObjectGroup::operator[](int index) {
  // Tested before CheckIndex, so an empty group gives nullptr without a range check.
  if (objectPacks.empty()) return nullptr;
  if (!hoist::containers::CheckIndex("ObjectGroup " + name, index, Count())) return nullptr;
  return &objectPacks[static_cast<size_t>(index)];
}

ObjectPack* ObjectGroup::GetObjectPack(std::string_view packName) {
  for (auto& p : objectPacks)
    if (p.name == packName) return &p;
  return nullptr;
}

// A null object is stored as it is: the pack stays as an empty slot that Get returns as nullptr
// and HideAll passes over.
void ObjectGroup::Add(std::string_view packName, GameObject* gameObject) {
  if (ObjectPack* p = GetObjectPack(packName)) {
    p->gameObject = gameObject;
    return;
  }
  objectPacks.emplace_back(std::string(packName), gameObject);
}

GameObject* ObjectGroup::Get(std::string_view packName) {
  ObjectPack* p = GetObjectPack(packName);
  return p ? p->gameObject : nullptr;
}

GameObject* ObjectGroup::Get(int index) {
  if (index < 0 || index >= Count()) return nullptr;
  return objectPacks[static_cast<size_t>(index)].gameObject;
}

void ObjectGroup::HideAll() {
  for (auto& p : objectPacks)
    if (p.gameObject) p.gameObject->SetActive(false);
}

ObjectGroup* ObjectTeam::operator[](int index) {
  if (index < 0 || index >= Count()) return nullptr;
  return &objectGroups[static_cast<size_t>(index)];
}

ObjectGroup* ObjectTeam::GetObjectGroup(std::string_view className) {
  for (auto& g : objectGroups)
    if (g.name == className) return &g;
  return nullptr;
}

ObjectPack* ObjectTeam::GetObjectPack(std::string_view className, std::string_view packName) {
  ObjectGroup* g = GetObjectGroup(className);
  return g ? g->GetObjectPack(packName) : nullptr;
}

GameObject* ObjectTeam::Get(std::string_view className, std::string_view packName) {
  ObjectPack* p = GetObjectPack(className, packName);
  return p ? p->gameObject : nullptr;
}
