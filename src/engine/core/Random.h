#pragma once
// Seedable random numbers. The same seed gives the same sequence on every machine (replays rely on it).
#include <cstdint>

#include "engine/core/Math.h"

struct Random {
  static void InitState(uint32_t seed);
  // Integer in [min, maxExclusive); min when maxExclusive <= min.
  static int Range(int min, int maxExclusive);
  // Float in [min, max], both ends included; min > max is allowed (the range is the same).
  static float Range(float min, float max);
  static float value();  // [0, 1], both ends included
  static Vector2 insideUnitCircle();
  static Vector3 insideUnitSphere();
  static Vector2 onUnitCircle();
};

namespace hoist {
// xoshiro128** seeded through splitmix64.
class RandomState {
public:
  explicit RandomState(uint32_t seed = 1) { Seed(seed); }
  void Seed(uint32_t seed);
  uint32_t NextU32();
  int Range(int min, int maxExclusive);
  float Range(float min, float max);
  float Value();
  Vector2 InsideUnitCircle();
  Vector3 InsideUnitSphere();

private:
  uint32_t s_[4];
};
}  // namespace hoist
