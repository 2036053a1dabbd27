// Seeded random numbers: the same sequence for the same seed, and the ends of each range.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

namespace {

TEST(RandomNumbers, SameSeedSameSequence) {
  hoist::RandomState a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    uint32_t x = a.NextU32();
    EXPECT_EQ(x, b.NextU32());
    differs = differs || x != c.NextU32();
  }
  EXPECT_TRUE(differs);
  // Seed 0 is a seed like any other, not a stuck generator.
  hoist::RandomState z(0);
  EXPECT_NE(z.NextU32(), z.NextU32());
}

TEST(RandomNumbers, RangeEnds) {
  hoist::RandomState r(7);
  bool sawLow = false, sawHigh = false;
  for (int i = 0; i < 2000; ++i) {
    int v = r.Range(3, 6);
    ASSERT_GE(v, 3);
    ASSERT_LT(v, 6);  // the upper bound is excluded
    sawLow = sawLow || v == 3;
    sawHigh = sawHigh || v == 5;
    float f = r.Range(2.0f, -1.0f);  // min above max is the same range
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 2.0f);
    float u = r.Value();
    ASSERT_GE(u, 0.0f);
    ASSERT_LE(u, 1.0f);
    Vector2 p = r.InsideUnitCircle();
    ASSERT_LE(p.x * p.x + p.y * p.y, 1.0f);
    Vector3 q = r.InsideUnitSphere();
    ASSERT_LE(q.x * q.x + q.y * q.y + q.z * q.z, 1.0f);
  }
  EXPECT_TRUE(sawLow && sawHigh);
  EXPECT_EQ(r.Range(5, 5), 5);
  EXPECT_EQ(r.Range(5, 2), 5);
  EXPECT_EQ(r.Range(4.0f, 4.0f), 4.0f);
  int wide = r.Range(-2147483647 - 1, 2147483647);  // the full span does not overflow
  (void)wide;
}

TEST(RandomNumbers, EngineSeedDrivesTheFacade) {
  EngineConfig cfg;
  cfg.seed = 99;
  cfg.logToStderr = false;
  Engine engine(std::move(cfg));
  hoist::RandomState same(99);
  EXPECT_EQ(Random::Range(0, 1000000), same.Range(0, 1000000));
  Random::InitState(5);
  hoist::RandomState five(5);
  EXPECT_FLOAT_EQ(Random::value(), five.Value());
}

}  // namespace
