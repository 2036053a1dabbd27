#pragma once
// One sector of the reward wheel: a span of the wheel as fractions of a full turn, its colour and the
// picture placed in its middle; and the wheel's list of sectors.
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

struct WheelStage {
  std::string name;       // the sector's position as decimal text ("0" to "3")
  float initRate = 0;     // start of the sector, fraction of the wheel (0..1)
  float targetRate = 0;   // end of the sector
  Color color = Color::white();
  Sprite* sprite = nullptr;

  WheelStage() = default;
  WheelStage(std::string name_, float initRate_, float targetRate_, Color color_)
      : name(std::move(name_)), initRate(initRate_), targetRate(targetRate_), color(color_) {}

  float countRate() const { return std::fabs(targetRate - initRate); }

  template <class V> void Reflect(V& v) {
    v("name", name);
    v("initRate", initRate);
    v("targetRate", targetRate);
    v("color", color);
    v("sprite", sprite);
  }
};

struct WheelGroup {
  std::vector<WheelStage> wheelStages;

  int Count() const { return static_cast<int>(wheelStages.size()); }
  // None for an index outside the list.
  WheelStage* operator[](int index) {
    if (index < 0 || index >= Count()) return nullptr;
    return &wheelStages[static_cast<size_t>(index)];
  }
  void Add(WheelStage wheelStage) { wheelStages.push_back(std::move(wheelStage)); }
  const std::vector<WheelStage>& ToArray() const { return wheelStages; }
  // The first sector with initRate <= progress < targetRate, or none.
  const WheelStage* GetWheelStage(float progress) const {
    for (const WheelStage& s : wheelStages)
      if (s.initRate <= progress && progress < s.targetRate) return &s;
    return nullptr;
  }

  template <class V> void Reflect(V& v) { v("wheelStages", wheelStages); }
};
