/*
 * Finds a sprite in two steps, first the group by class name and then the pack inside it. The
 * look-ups by name build on one another and hand a null result upwards, so a caller needs one test
 * at the end. Pack and group pointers lead into the vectors and do not survive a change in their
 * size.
 */
#pragma once
// Sprites by (class, name). Every miss yields nullptr.
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Sprite.h"

struct SpritePack {
  std::string Name;
  Sprite* sprite = nullptr;
  template <class V> void Reflect(V& v) {
    v("Name", Name);
    v("sprite", sprite);
  }
};

struct SpriteGroup {
  std::string Name;
  std::vector<SpritePack> spritePacks;

  SpritePack* GetSpritePack(std::string_view name) {
    for (auto& p : spritePacks)
      if (p.Name == name) return &p;
    return nullptr;
  }
  Sprite* Get(std::string_view name) {
    SpritePack* p = GetSpritePack(name);
    // Null can also mean that the pack exists but has no sprite set; GetSpritePack tells the two
    // cases apart.
    return p ? p->sprite : nullptr;
  }
  template <class V> void Reflect(V& v) {
    v("Name", Name);
    v("spritePacks", spritePacks);
  }
};

struct SpriteTeam {
  std::vector<SpriteGroup> spriteGroups;

  SpriteGroup* GetSpriteGroup(std::string_view className) {
    // Groups with the same name are not merged: the search stays in the first, even if the sprite
    // is in the second.
    for (auto& g : spriteGroups)
      if (g.Name == className) return &g;
    return nullptr;
  }
  SpritePack* GetSpritePack(std::string_view className, std::string_view name) {
    SpriteGroup* g = GetSpriteGroup(className);
    return g ? g->GetSpritePack(name) : nullptr;
  }
  Sprite* Get(std::string_view className, std::string_view name) {
    SpritePack* p = GetSpritePack(className, name);
    return p ? p->sprite : nullptr;
  }
  // nullptr when the group is missing; an index outside the group is a data fault (logged, nullptr).
  Sprite* Get(std::string_view className, int index);

  template <class V> void Reflect(V& v) { v("spriteGroups", spriteGroups); }
};
