#pragma once
// Skins of the figures, one group per figure with one skin per level (level 0 first).
#include <string>
#include <string_view>
#include <vector>

#include "data/ValuePacks.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"

struct FigureSkinPack {
  std::string name;
  GameObject* gameObject = nullptr;  // template of the skin body
  float value = 0;                   // scale factor of the body; <= 0 means 1
  float cameraSize = 0;              // camera size while this skin is worn
  Sprite* defaultFace = nullptr;
  Sprite* failFace = nullptr;
  Sprite* hardFace = nullptr;
  int oneHandPoseCount = 2;                  // carrying pose variants ("list") with the item in the hands
  int twoHandPoseCount = 2;                  // carrying pose variants with the item at the body
  std::vector<DoubleFloatPack> danceActionNames;  // dance moves: animator "id" = value_0, "list" = value_1

  // The scale factor with the "<= 0 means 1" rule applied.
  float scale() const { return value <= 0 ? 1.f : value; }

  template <class V> void Reflect(V& v) {
    v("name", name);
    v("gameObject", gameObject);
    v("value", value);
    v("cameraSize", cameraSize);
    v("defaultFace", defaultFace);
    v("failFace", failFace);
    v("hardFace", hardFace);
    v("oneHandPoseCount", oneHandPoseCount);
    v("twoHandPoseCount", twoHandPoseCount);
    v("danceActionNames", danceActionNames);
  }
};

struct FigureSkinGroup {
  std::string name;
  std::vector<FigureSkinPack> figureSkinPacks;

  int Count() const { return static_cast<int>(figureSkinPacks.size()); }
  FigureSkinPack* operator[](int index) {
    if (index < 0 || index >= Count()) return nullptr;
    return &figureSkinPacks[static_cast<size_t>(index)];
  }
  FigureSkinPack* operator[](std::string_view skinName) {
    for (auto& p : figureSkinPacks)
      if (p.name == skinName) return &p;
    return nullptr;
  }
  template <class V> void Reflect(V& v) {
    v("name", name);
    v("figureSkinPacks", figureSkinPacks);
  }
};

struct FigureSkinTeam {
  std::vector<FigureSkinGroup> figureSkinGroups;

  int Count() const { return static_cast<int>(figureSkinGroups.size()); }
  FigureSkinGroup* operator[](int index) {
    if (index < 0 || index >= Count()) return nullptr;
    return &figureSkinGroups[static_cast<size_t>(index)];
  }
  FigureSkinGroup* operator[](std::string_view groupName) {
    for (auto& g : figureSkinGroups)
      if (g.name == groupName) return &g;
    return nullptr;
  }
  template <class V> void Reflect(V& v) { v("figureSkinGroups", figureSkinGroups); }
};
