// The HUD's counting, stage row and fly-path rules.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ui/HudMath.h"

using namespace hud;

TEST(HudMath, MoneyCountCutsTowardZeroAndEndsExact) {
  // Counting down from 1250 to 1000 over 0.32 s: every shown value is the lerp cut toward zero.
  EXPECT_EQ(MoneyCountAt(1000, 1250, 0.32f, 0.32f), 1250);
  EXPECT_EQ(MoneyCountAt(1000, 1250, 0.16f, 0.32f), 1125);
  EXPECT_EQ(MoneyCountAt(1000, 1250, 0.001f, 0.32f), 1000);  // 1000.78 → 1000
  EXPECT_EQ(MoneyCountAt(1000, 1250, 0.0f, 0.32f), 1000);
  // Counting up: 0 → 10 at 0.75 remaining of 1 is 2.5, shown as 2.
  EXPECT_EQ(MoneyCountAt(10, 0, 0.75f, 1.0f), 2);
  // Negative values cut toward zero too (-2.5 → -2), never down to -3.
  EXPECT_EQ(MoneyCountAt(-10, 0, 0.75f, 1.0f), -2);
  // Values stay monotonic on the way down.
  int last = 1250;
  for (float r = 0.32f; r >= 0; r -= 0.0125f) {
    const int v = MoneyCountAt(1000, 1250, r, 0.32f);
    EXPECT_LE(v, last);
    last = v;
  }
  EXPECT_EQ(MoneyCountAt(1000, 1250, 0, 0.32f), 1000);
  // Large sums do not lose their last digits mid-count.
  EXPECT_EQ(MoneyCountAt(2000000001, 2000000001, 0.5f, 1.0f), 2000000001);
}

TEST(HudMath, ExpCountRoundsHalvesToEven) {
  struct Case {
    int start, target;
    float remaining, time;
    int shown;
  } cases[] = {
      {0, 4, 2.0f, 2.0f, 0},   // first step shows the start
      {0, 4, 1.75f, 2.0f, 0},  // 0.5 → 0 (even)
      {0, 4, 1.25f, 2.0f, 2},  // 1.5 → 2
      {0, 4, 0.75f, 2.0f, 2},  // 2.5 → 2
      {0, 4, 0.25f, 2.0f, 4},  // 3.5 → 4
      {0, 4, 0.0f, 2.0f, 4},
      {0, 5, 0.0f, 0.16f, 5},  // the last step shows the target exactly
      {0, 3, 0.5f, 1.0f, 2},     // 1.5 → 2
      {10, 0, 0.25f, 1.0f, 2},   // 2.5 → 2, counting down
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ExpCountAt(c.start, c.target, c.remaining, c.time), c.shown)
        << c.start << "→" << c.target << " r=" << c.remaining;
  }
}

TEST(HudMath, StagePointRowIsCentredWithItsSpacing) {
  const float W = 800;
  struct Case {
    int count;
    std::vector<float> xs;
  } cases[] = {
      {1, {0}},
      {2, {-50, 50}},
      {3, {-100, 0, 100}},
      {4, {-150, -50, 50, 150}},
      {5, {-200, -100, 0, 100, 200}},
      // From six points on the row spans 0.8 of the case: spacing 0.8·W/8 for eight.
      {8, {-280, -200, -120, -40, 40, 120, 200, 280}},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(static_cast<int>(c.xs.size()), c.count);
    for (int j = 0; j < c.count; ++j) EXPECT_NEAR(StagePointX(j, c.count, W), c.xs[j], 1e-3f) << c.count << "/" << j;
  }
  EXPECT_FLOAT_EQ(StagePointSpacing(5, W), W / 8);
  EXPECT_FLOAT_EQ(StagePointSpacing(6, W), 0.8f * W / 6);
  EXPECT_FLOAT_EQ(StagePointSpacing(0, W), 0);
  EXPECT_FLOAT_EQ(StagePointSpacing(-3, W), 0);
}

TEST(HudMath, FirstFlyImageAlwaysTakesTheShortestTime) {
  const Point3 a{0, 0, 0}, b{100, 0, 0};
  EXPECT_FLOAT_EQ(FlyPathFor(a, b, 0.93f, 0.4f, 10, true).time, kFirstFlyTime);
  EXPECT_FLOAT_EQ(FlyPathFor(a, b, 0.93f, 0.4f, 10, false).time, 0.93f);
}

TEST(HudMath, FlyHandleBendsAlongTheNormal) {
  // Flight to the right: the normal (D.y, -D.x) points down, so a positive m bends below the line.
  const FlyPath p = FlyPathFor({0, 0, 0}, {100, 0, 0}, 0.8f, 0.5f, 100, false);
  EXPECT_NEAR(p.handle.x, 50, 1e-4f);
  EXPECT_NEAR(p.handle.y, -32, 1e-4f);
  // The handle is (init + target)·k, not the midpoint, when k is below one half.
  const FlyPath q = FlyPathFor({100, 200, 0}, {300, 200, 0}, 0.8f, 0.32f, 0, false);
  EXPECT_NEAR(q.handle.x, 128, 1e-3f);
  EXPECT_NEAR(q.handle.y, 128, 1e-3f);
  // A flight of zero length does not divide by zero.
  const FlyPath z = FlyPathFor({5, 5, 0}, {5, 5, 0}, 0.8f, 0.5f, 300, false);
  EXPECT_TRUE(std::isfinite(z.handle.x));
  EXPECT_TRUE(std::isfinite(z.handle.y));
}

TEST(HudMath, BezierStartsAndEndsOnItsPoints) {
  const Point3 a{0, 0, 0}, h{50, 100, 0}, e{100, 0, 0};
  EXPECT_FLOAT_EQ(BezierAt(a, h, e, 0).x, 0);
  EXPECT_FLOAT_EQ(BezierAt(a, h, e, 1).x, 100);
  EXPECT_FLOAT_EQ(BezierAt(a, h, e, 0.5f).y, 50);
  EXPECT_FLOAT_EQ(BezierAt(a, h, e, 2).x, 100);  // clamped
}
