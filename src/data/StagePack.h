#pragma once
// Scoring bands on a force bar. A bar value runs from 0 (empty) to 1 (full); a band is the interval
// (initValue, targetValue] with a kind ("good", "perfect") and a colour. The generators may shift a band
// partly outside [0, 1]; nothing clamps it.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

struct StagePack {
  std::string name;       // "good", "perfect", or "none" for the no-band result
  float initValue = 0;    // lower bound, exclusive
  float targetValue = 0;  // upper bound, inclusive
  Color color = Color::clear();

  StagePack() = default;
  StagePack(std::string name_, float initValue_, float targetValue_, Color color_)
      : name(std::move(name_)), initValue(initValue_), targetValue(targetValue_), color(color_) {}

  // Width of the band (the name keeps the game's spelling).
  float lengh() const { return std::fabs(initValue - targetValue); }
  bool Contains(float value) const { return initValue < value && value <= targetValue; }

  template <class V> void Reflect(V& v) {
    v("name", name);
    v("initValue", initValue);
    v("targetValue", targetValue);
    v("color", color);
  }
};

struct StageGroup {
  std::vector<StagePack> stagePacks;  // in insertion order: every "good" band before every "perfect" band

  void Add(StagePack stagePack) { stagePacks.push_back(std::move(stagePack)); }
  int Count() const { return static_cast<int>(stagePacks.size()); }

  // The band that holds `value`, scanning from the last band to the first so that a value inside both a
  // "good" and a "perfect" band gets the "perfect" one; a transparent, empty "none" band when no band does.
  StagePack operator[](float value) const {
    for (auto it = stagePacks.rbegin(); it != stagePacks.rend(); ++it)
      if (it->Contains(value)) return *it;
    return StagePack("none", 0, 0, Color::clear());
  }
  // The name of that band without building a copy ("none" when there is none); allocation-free.
  const char* KindAt(float value) const {
    for (auto it = stagePacks.rbegin(); it != stagePacks.rend(); ++it)
      if (it->Contains(value)) return it->name.c_str();
    return "none";
  }

  template <class V> void Reflect(V& v) { v("stagePacks", stagePacks); }
};
