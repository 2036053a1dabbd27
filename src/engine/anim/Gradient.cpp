/*
 * Evaluates a gradient at a time, reading each colour channel and alpha separately from unsorted
 * keys.
 */
#include "engine/anim/Gradient.h"

namespace {

// Linear (or held) reading of keys by time without sorting: the nearest key on each side of `t`.
template <class Key, class Get>
float Read(const std::vector<Key>& keys, float t, bool fixed, float fallback, Get get) {
  if (keys.empty()) return fallback;
  const Key* before = nullptr;
  const Key* after = nullptr;
  for (const Key& k : keys) {
    // On equal times `before` takes the last key listed and `after` the first, so two keys at 0.5
    // make a hard step.
    if (k.time <= t && (!before || k.time >= before->time)) before = &k;
    if (k.time >= t && (!after || k.time < after->time)) after = &k;
  }
  if (!before) return get(*after);
  if (!after) return get(*before);
  // Fixed gives the value of the next key, not the previous one.
  if (fixed) return get(*after);
  float span = after->time - before->time;
  if (!(span > 0)) return get(*after);
  // Keys at 0.2 and 0.6 read at 0.3 give s = 0.25.
  float s = (t - before->time) / span;
  return get(*before) + (get(*after) - get(*before)) * s;
}

}  // namespace

Color Gradient::Evaluate(float time) const {
  float t = time > 0 ? (time < 1 ? time : 1) : 0;  // NaN reads as 0
  bool fixed = mode == GradientMode::Fixed;
  Color c;
  c.r = Read(colorKeys, t, fixed, 1.f, [](const GradientColorKey& k) { return k.color.r; });
  c.g = Read(colorKeys, t, fixed, 1.f, [](const GradientColorKey& k) { return k.color.g; });
  c.b = Read(colorKeys, t, fixed, 1.f, [](const GradientColorKey& k) { return k.color.b; });
  c.a = Read(alphaKeys, t, fixed, 1.f, [](const GradientAlphaKey& k) { return k.alpha; });
  return c;
}
