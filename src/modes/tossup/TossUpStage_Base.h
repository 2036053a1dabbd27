#pragma once
// A stage effect of the toss game's sky: a scene component that owns a band of heights
// [minValue, maxValue] and maps the scene value to one visual property (colour, material colour,
// position, rotation, scale, visibility, or an endless row of tiles). TossUpScene_Base pushes the value
// to every effect of its list each frame (see TossUpScene_Base::SetValue for when an effect outside its
// band still gets a value). The effects themselves are in TossUpStageEffects.h.
#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

class TossUpStage_Base : public Component {
public:
  float minValue = 0;      // scene value where the band starts
  float maxValue = 1;      // scene value where it ends
  bool isUsed = false;     // it was inside its band, or kept running, at the last push
  bool iskeepRun = false;  // scene: update it outside its band too

  template <class V> void Reflect(V& v) {
    v("minValue", minValue);
    v("maxValue", maxValue);
    v("isUsed", isUsed);
    v("iskeepRun", iskeepRun);
  }

  float valueLengh() const { return std::abs(maxValue - minValue); }
  // The only call the scene makes.
  virtual void SetValue(float value) = 0;

protected:
  // (value − minValue) / |maxValue − minValue|, not clamped; an empty band reads 0 below it and 1 from it on.
  float Fraction(float value) const {
    float length = valueLengh();
    if (length > 0) return (value - minValue) / length;
    return value < minValue ? 0.0f : 1.0f;
  }
};
