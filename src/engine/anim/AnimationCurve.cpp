/*
 * Evaluates keyframed curves and builds common easing shapes. Evaluate picks the keys around a
 * time and Segment blends them with a cubic; the factories only choose tangents that give the
 * cubic its shape. Evaluate accepts keys in any order, whereas AddKey and SmoothTangents rely on
 * the stored order.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace {

float Segment(const Keyframe& a, const Keyframe& b, float time) {
  float dt = b.time - a.time;
  if (!(dt > 0)) return b.value;
  if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;  // stepped key
  float s = (time - a.time) / dt;
  float s2 = s * s, s3 = s2 * s;
  float h00 = 2 * s3 - 3 * s2 + 1;
  float h10 = s3 - 2 * s2 + s;
  float h01 = -2 * s3 + 3 * s2;
  float h11 = s3 - s2;
  // Slopes are per time unit while s runs 0..1, hence the factor dt. With values 0 and 10, flat
  // tangents and s = 0.25, h01 is 0.15625 and the result 1.5625.
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace

float AnimationCurve::Evaluate(float time) const {
  if (keys.empty()) return 0;
  // Keys authored out of order are read by time without copying: find the first key, the last key and the
  // neighbours of `time` in one pass.
  const Keyframe* first = &keys[0];
  const Keyframe* last = &keys[0];
  const Keyframe* before = nullptr;
  const Keyframe* after = nullptr;
  for (const Keyframe& k : keys) {
    if (k.time < first->time) first = &k;
    if (k.time >= last->time) last = &k;
    // Of keys sharing a time, >= keeps the last stored and the strict < below the first, so two
    // keys at one inner time make a jump.
    if (k.time <= time && (!before || k.time >= before->time)) before = &k;
    if (k.time > time && (!after || k.time < after->time)) after = &k;
  }
  if (std::isnan(time) || time <= first->time) return first->value;
  if (time >= last->time || !before || !after) return last->value;
  return Segment(*before, *after, time);
}

void AnimationCurve::AddKey(float time, float value) {
  Keyframe key{time, value, 0, 0};
  auto it = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& x) { return t < x.time; });
  keys.insert(it, key);
}

void AnimationCurve::SmoothTangents() {
  size_t n = keys.size();
  for (size_t i = 0; i < n; ++i) {
    const Keyframe& prev = keys[i == 0 ? 0 : i - 1];
    const Keyframe& next = keys[i + 1 < n ? i + 1 : n - 1];
    float dt = next.time - prev.time;
    // End keys stand in for their missing neighbour: (0,0), (1,2), (2,0) get slopes 2, 0 and -2.
    float slope = dt > 0 ? (next.value - prev.value) / dt : 0;
    keys[i].inTangent = keys[i].outTangent = slope;
  }
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0;
  return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
  return AnimationCurve({{t0, value, 0, 0}, {t1, value, 0, 0}});
}
