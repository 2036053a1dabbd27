/*
 * Expands a 32-bit seed into four state words and steps them to produce integers, floats and
 * random points. Each result is built on NextU32, so a draw moves the sequence on for whoever
 * draws next. The Random functions share the current engine's generator, which means
 * Engine::Current() must be valid before they are used.
 */
#include "engine/core/Random.h"

#include "engine/core/Engine.h"

namespace hoist {

static uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// One SplitMix result is 64 bits wide and fills two words, so two rounds fill the state.
void RandomState::Seed(uint32_t seed) {
  uint64_t x = seed;
  for (int i = 0; i < 4; i += 2) {
    uint64_t v = SplitMix(x);
    s_[i] = static_cast<uint32_t>(v);
    s_[i + 1] = static_cast<uint32_t>(v >> 32);
  }
  // An all-zero state would stay zero forever, since the steps only xor, shift and rotate.
  if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

static inline uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

uint32_t RandomState::NextU32() {
  const uint32_t result = Rotl(s_[1] * 5, 7) * 9;
  const uint32_t t = s_[1] << 9;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 11);
  return result;
}

// An empty range returns min without drawing, so the sequence does not move. For a span of 6, 2^32
// % 6 is 4, so draws from 4294967292 up are thrown away and redrawn.
int RandomState::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  // Widened to 64 bits because the distance between two ints can exceed an int.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
  // Unbiased: reject the tail of the 32-bit range that does not divide evenly.
  uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
  uint64_t r;
  do {
    r = NextU32();
  } while (r >= limit);
  return static_cast<int>(min + static_cast<int64_t>(r % span));
}

float RandomState::Value() {
  // 24 random bits over 2^24 - 1 steps: both 0 and 1 can come out.
  return static_cast<float>(NextU32() >> 8) / 16777215.0f;
}

float RandomState::Range(float min, float max) { return min + (max - min) * Value(); }

// Draws points in the enclosing square until one lands in the circle, so the number of draws used
// varies from call to call.
Vector2 RandomState::InsideUnitCircle() {
  for (;;) {
    float x = Range(-1.0f, 1.0f), y = Range(-1.0f, 1.0f);
    if (x * x + y * y <= 1.0f) return {x, y};
  }
}

Vector3 RandomState::InsideUnitSphere() {
  for (;;) {
    float x = Range(-1.0f, 1.0f), y = Range(-1.0f, 1.0f), z = Range(-1.0f, 1.0f);
    if (x * x + y * y + z * z <= 1.0f) return {x, y, z};
  }
}

}  // namespace hoist

static hoist::RandomState& R() { return Engine::Current()->random(); }

void Random::InitState(uint32_t seed) { R().Seed(seed); }
int Random::Range(int min, int maxExclusive) { return R().Range(min, maxExclusive); }
float Random::Range(float min, float max) { return R().Range(min, max); }
float Random::value() { return R().Value(); }
Vector2 Random::insideUnitCircle() { return R().InsideUnitCircle(); }
Vector3 Random::insideUnitSphere() { return R().InsideUnitSphere(); }
Vector2 Random::onUnitCircle() {
  float a = R().Range(0.0f, 2.0f * Mathf::PI);
  return {std::cos(a), std::sin(a)};
}
