#pragma once
// Colour gradients: colour keys and alpha keys over 0..1, blended linearly (or held, in Fixed mode).
#include <vector>

#include "engine/core/Math.h"

struct GradientColorKey {
  Color color = Color::white();  // alpha ignored: alpha comes from the alpha keys
  float time = 0;                // 0..1
  template <class V> void Reflect(V& v) { v("color", color); v("time", time); }
  bool operator==(const GradientColorKey&) const = default;
};

struct GradientAlphaKey {
  float alpha = 1;
  float time = 0;
  template <class V> void Reflect(V& v) { v("alpha", alpha); v("time", time); }
  bool operator==(const GradientAlphaKey&) const = default;
};

enum class GradientMode { Blend = 0, Fixed = 1 };

class Gradient {
public:
  std::vector<GradientColorKey> colorKeys;  // none: white
  std::vector<GradientAlphaKey> alphaKeys;  // none: opaque
  GradientMode mode = GradientMode::Blend;

  // Colour at `time` (clamped to 0..1; outside the keys the nearest key holds).
  Color Evaluate(float time) const;
  void SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas) {
    colorKeys = std::move(colors);
    alphaKeys = std::move(alphas);
  }
  template <class V> void Reflect(V& v) { v("colorKeys", colorKeys); v("alphaKeys", alphaKeys); v("mode", mode); }
  bool operator==(const Gradient&) const = default;
};
