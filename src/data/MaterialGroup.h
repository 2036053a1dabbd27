/*
 * Keeps materials in an ordered list that can be reached by name or by index. Name look-ups scan
 * from the front and return the first exact match, or nullptr when there is none. The Get
 * overloads go one step further than the pack look-ups and hand out the material itself.
 */
#pragma once
// Materials by name.
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Material.h"

struct MaterialPack {
  std::string name;
  Material* material = nullptr;
  int state = 0;
  template <class V> void Reflect(V& v) {
    v("name", name);
    v("material", material);
    v("state", state);
  }
};

struct MaterialGroup {
  std::string name;
  std::vector<MaterialPack> materialPacks;

  int Count() const { return static_cast<int>(materialPacks.size()); }
  // nullptr when empty; otherwise the index must be valid (a bad one is logged, nullptr).
  MaterialPack* operator[](int index);
  MaterialPack* operator[](std::string_view packName) { return GetMaterialPack(packName); }
  MaterialPack* GetMaterialPack(std::string_view packName) {
    for (auto& p : materialPacks)
      if (p.name == packName) return &p;
    return nullptr;
  }
  // nullptr means either an unknown name or a pack whose material is unset.
  Material* Get(std::string_view packName) {
    MaterialPack* p = GetMaterialPack(packName);
    return p ? p->material : nullptr;
  }
  Material* Get(int index) {
    if (index < 0 || index >= Count()) return nullptr;
    return materialPacks[static_cast<size_t>(index)].material;
  }
  template <class V> void Reflect(V& v) {
    v("name", name);
    v("materialPacks", materialPacks);
  }
};
