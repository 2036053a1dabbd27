// Authored easing curves and colour gradients evaluated against known values.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Gradient.h"

namespace {

TEST(MediaCurve, LinearCurveIsAStraightLineAndClampsOutside) {
  AnimationCurve c = AnimationCurve::Linear(0, 0, 1, 2);
  struct { float t, v; } table[] = {{-1, 0}, {0, 0}, {0.25f, 0.5f}, {0.5f, 1}, {1, 2}, {5, 2}};
  for (auto row : table) EXPECT_NEAR(c.Evaluate(row.t), row.v, 1e-5) << row.t;
}

// With both tangents zero only the value terms of the Hermite blend remain, which on a 0 to 1
// segment is 3t² - 2t³: at t = 0.25 that gives 0.0625 * 2.5 = 0.15625.
TEST(MediaCurve, FlatTangentsGiveTheSmoothStep) {
  AnimationCurve c = AnimationCurve::EaseInOut(0, 0, 1, 1);
  for (float t : {0.1f, 0.25f, 0.5f, 0.8f}) EXPECT_NEAR(c.Evaluate(t), t * t * (3 - 2 * t), 1e-5) << t;
}

TEST(MediaCurve, HermiteUsesOutAndInTangentsScaledByTheSegmentLength) {
  // A "fast to slow" curve: steep start (tangent 2), flat end, over 2 seconds.
  AnimationCurve c({{0, 0, 0, 2}, {2, 1, 0, 0}});
  // h10 * dt * m0 with s = 0.5: (0.125 - 0.5 + 0.5) * 2 * 2 = 0.5, plus h01 * 1 = 0.5
  EXPECT_NEAR(c.Evaluate(1), 1.0f, 1e-5);
  // s = 0.25: h01 = 0.15625, h10 = 0.140625 -> 0.15625 + 0.140625 * 4 = 0.71875
  EXPECT_NEAR(c.Evaluate(0.5f), 0.71875f, 1e-5);
}

TEST(MediaCurve, KeysOutOfOrderAreReadByTime) {
  // The later key is given first. With flat tangents the midpoint is halfway between the values,
  // (0 + 10) / 2 = 5, and outside the keys the earliest and latest values hold.
  AnimationCurve c({{1, 10, 0, 0}, {0, 0, 0, 0}});
  EXPECT_NEAR(c.Evaluate(0.5f), 5, 1e-4);
  EXPECT_EQ(c.Evaluate(-1), 0);
  EXPECT_EQ(c.Evaluate(3), 10);
}

TEST(MediaCurve, EdgeCurves) {
  EXPECT_EQ(AnimationCurve().Evaluate(0.3f), 0);
  AnimationCurve single({{0.5f, 3, 0, 0}});
  EXPECT_EQ(single.Evaluate(0), 3);
  EXPECT_EQ(single.Evaluate(1), 3);
  // An infinite out tangent turns the segment into a step: the left value 1 holds right up to the
  // next key, and 5 starts exactly at time 1.
  AnimationCurve stepped({{0, 1, 0, INFINITY}, {1, 5, 0, 0}});
  EXPECT_EQ(stepped.Evaluate(0.99f), 1);
  EXPECT_EQ(stepped.Evaluate(1), 5);
  // A NaN time compares false with every key, so it needs a defined answer; here that is 0.
  EXPECT_EQ(AnimationCurve::Linear(0, 0, 1, 1).Evaluate(NAN), 0);
}

TEST(MediaCurve, AddKeyKeepsOrderAndSmoothTangentsFollowTheNeighbours) {
  AnimationCurve c;
  c.AddKey(1, 1);
  c.AddKey(0, 0);
  c.AddKey(2, 0);
  ASSERT_EQ(c.length(), 3);
  EXPECT_EQ(c.keys[0].time, 0);
  c.SmoothTangents();
  EXPECT_NEAR(c.keys[1].inTangent, 0, 1e-6);  // (0 - 0) / 2
  // An end key has one neighbour, so its slope is that of its only segment: (1 - 0) / (1 - 0) = 1.
  EXPECT_NEAR(c.keys[0].outTangent, 1, 1e-6);
}

TEST(MediaGradient, BlendsColourAndAlphaKeysSeparately) {
  Gradient g;
  // The alpha keys end at 0.5 while the colour keys run to 1. At 0.25 the colour is a quarter of
  // the way (red 0.75, blue 0.25) but alpha is already halfway, 0.5.
  g.SetKeys({{Color(1, 0, 0, 1), 0}, {Color(0, 0, 1, 1), 1}}, {{1, 0}, {0, 0.5f}});
  Color mid = g.Evaluate(0.25f);
  EXPECT_NEAR(mid.r, 0.75f, 1e-5);
  EXPECT_NEAR(mid.b, 0.25f, 1e-5);
  EXPECT_NEAR(mid.a, 0.5f, 1e-5);
  EXPECT_NEAR(g.Evaluate(0.9f).a, 0, 1e-5);      // after the last alpha key it holds
  EXPECT_NEAR(g.Evaluate(-3).r, 1, 1e-5);        // time clamps
}

TEST(MediaGradient, FixedModeHoldsTheNextKeyAndEmptyIsOpaqueWhite) {
  Gradient g;
  g.mode = GradientMode::Fixed;
  g.SetKeys({{Color(1, 0, 0, 1), 0.5f}, {Color(0, 1, 0, 1), 1}}, {});
  // No blending in fixed mode: 0.2 lies before the key at 0.5 and takes its red, 0.6 has passed
  // that key and takes the green of the key at 1.
  EXPECT_EQ(g.Evaluate(0.2f), Color(1, 0, 0, 1));
  EXPECT_EQ(g.Evaluate(0.6f), Color(0, 1, 0, 1));
  EXPECT_EQ(Gradient().Evaluate(0.5f), Color::white());
}

}  // namespace
