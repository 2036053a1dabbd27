#pragma once
// Authored easing curves: keyframes with tangents, evaluated as cubic Hermite segments.
#include <limits>
#include <vector>

struct Keyframe {
  float time = 0;        // seconds, or any unit the curve is authored in (0..1 for easing curves)
  float value = 0;
  float inTangent = 0;   // slope arriving at the key (value per time unit); +inf makes the segment a step
  float outTangent = 0;  // slope leaving the key
  template <class V> void Reflect(V& v) {
    v("time", time);
    v("value", value);
    v("inTangent", inTangent);
    v("outTangent", outTangent);
  }
  bool operator==(const Keyframe&) const = default;
};

class AnimationCurve {
public:
  std::vector<Keyframe> keys;  // by time; keys authored out of order are still read by time

  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> k) : keys(std::move(k)) {}

  // Value at `time`: Hermite between neighbouring keys, clamped to the first/last key's value outside them.
  // An empty curve evaluates to 0.
  float Evaluate(float time) const;

  int length() const { return static_cast<int>(keys.size()); }
  void AddKey(float time, float value);  // keeps the keys sorted; tangents 0
  // Tangents of every key set to the slope between its neighbours (what authoring tools call "auto").
  void SmoothTangents();

  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
  static AnimationCurve Constant(float t0, float t1, float value);

  template <class V> void Reflect(V& v) { v("keys", keys); }
  bool operator==(const AnimationCurve&) const = default;
};
