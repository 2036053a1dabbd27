/*
 * Keeps named colours in a plain list that reflection exposes, and hands them out by value, so
 * changing a result leaves the list alone. Both subscript operators forward to the matching Get.
 */
#pragma once
// Colours by name. A value container: every miss gives opaque white.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

struct ColorPack {
  std::string name;
  Color color = Color::white();

  ColorPack() = default;
  ColorPack(std::string name_, Color color_) : name(std::move(name_)), color(color_) {}
  template <class V> void Reflect(V& v) {
    v("name", name);
    v("color", color);
  }
};

struct ColorGroup {
  std::vector<ColorPack> colorPacks;

  int Count() const { return static_cast<int>(colorPacks.size()); }
  Color operator[](int index) const { return Get(index); }
  Color operator[](std::string_view name) const { return Get(name); }
  Color Get(std::string_view name) const {
    // The scan stops at the first match, so a later entry with a duplicate name is not reached.
    for (const auto& p : colorPacks)
      if (p.name == name) return p.color;
    return Color::white();
  }
  Color Get(int index) const {
    // Nothing is logged here: with 3 colours, Get(3) and Get(-1) quietly give white.
    if (index < 0 || index >= Count()) return Color::white();
    return colorPacks[static_cast<size_t>(index)].color;
  }
  template <class V> void Reflect(V& v) { v("colorPacks", colorPacks); }
};
