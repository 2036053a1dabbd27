#pragma once
// One sector of the reward wheel: a span of the wheel as fractions of a full turn, its colour and the
// picture placed in its middle.
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

struct WheelStage {
  std::string name;       // the sector's position as decimal text ("0" to "3")
  float initRate = 0;     // start of the sector, fraction of the wheel (0..1)
  float targetRate = 0;   // end of the sector
  Color color = Color::white();
  Sprite* sprite = nullptr;

  template <class V> void Reflect(V& v) {
    v("name", name);
    v("initRate", initRate);
    v("targetRate", targetRate);
    v("color", color);
    v("sprite", sprite);
  }
};
