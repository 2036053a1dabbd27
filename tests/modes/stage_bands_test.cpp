// Stage bands: lookup by bar value, the two band generators, and the per-round target counters.
#include <gtest/gtest.h>

#include <deque>

#include "modes/arrow/StageBands.h"
#include "data/StagePack.h"
#include "modes/arrow/StageValueData.h"

namespace {

// Draws handed out in order; when the script runs out, the lower end of the asked range.
std::deque<float> gScript;
float Scripted(float a, float b) {
  if (gScript.empty()) return a < b ? a : b;
  float v = gScript.front();
  gScript.pop_front();
  return v;
}

// A small deterministic generator honouring the inclusive range in either order.
uint32_t gSeed = 12345;
float Spread(float a, float b) {
  gSeed = gSeed * 1664525u + 1013904223u;
  float u = static_cast<float>(gSeed >> 8) / static_cast<float>(1u << 24);
  return a + (b - a) * u;
}

const stage_bands::BandColors kColors{Color(0, 1, 0, 1), Color(1, 0.8f, 0, 1)};

}  // namespace

TEST(StageBands, LookupBoundsOverlapAndNone) {
  StageGroup g;
  g.Add(StagePack("good", 0.4f, 0.7f, kColors.good));
  g.Add(StagePack("perfect", 0.5f, 0.55f, kColors.perfect));
  struct Case {
    float value;
    const char* kind;
  } cases[] = {
      {0.4f, "none"},      // the lower bound is outside
      {0.40001f, "good"},
      {0.7f, "good"},      // the upper bound is inside
      {0.5f, "good"},      // perfect's lower bound: outside perfect, inside good
      {0.52f, "perfect"},  // inside both: the later (perfect) band wins
      {0.55f, "perfect"},
      {0.9f, "none"},
      {-1.f, "none"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(g[c.value].name, c.kind) << c.value;
    EXPECT_STREQ(g.KindAt(c.value), c.kind) << c.value;
  }
  StagePack none = g[0.95f];
  EXPECT_EQ(none.initValue, 0);
  EXPECT_EQ(none.targetValue, 0);
  EXPECT_EQ(none.lengh(), 0);
  EXPECT_EQ(none.color.a, 0);
  EXPECT_FLOAT_EQ(StagePack("good", 0.7f, 0.4f, kColors.good).lengh(), 0.3f);
}

TEST(StageBands, MiddleRandomModePlacementWithPinnedDraws) {
  std::vector<StagePack> out;
  // good: size 0.2, r = 1 -> centre moved up by size/2; perfect: size 0.06, r = -0.06 -> down by 0.03
  gScript = {0.2f, 1.f, 0.06f, -0.06f};
  stage_bands::MiddleRandom(out, kColors, true, 0.5f, 0.16f, 0.2f, 0.08f, 0.04f, &Scripted);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].name, "good");
  EXPECT_FLOAT_EQ(out[0].initValue, 0.5f);
  EXPECT_FLOAT_EQ(out[0].targetValue, 0.7f);
  EXPECT_EQ(out[1].name, "perfect");
  EXPECT_FLOAT_EQ(out[1].initValue, 0.44f);
  EXPECT_FLOAT_EQ(out[1].targetValue, 0.5f);
  EXPECT_EQ(out[1].color.b, kColors.perfect.b);
}

TEST(StageBands, MiddleRandomOffsetFactorVersion) {
  std::vector<StagePack> out;
  gScript = {0.2f, 0.2f, 0.04f, -0.04f};
  stage_bands::MiddleRandom(out, kColors, false, 0.25f, 0.2f, 0.2f, 0.04f, 0.04f, &Scripted);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_FLOAT_EQ(out[0].initValue, 0.45f);  // 0.4 + 0.2 * 0.25
  EXPECT_FLOAT_EQ(out[0].targetValue, 0.65f);
  EXPECT_FLOAT_EQ(out[1].initValue, 0.47f);  // 0.48 - 0.04 * 0.25
  EXPECT_FLOAT_EQ(out[1].targetValue, 0.51f);
}

TEST(StageBands, MiddleRandomWhichBandsAppear) {
  struct Case {
    float goodMin, goodMax, perfectMin, perfectMax;
    std::vector<std::string> kinds;
  } cases[] = {
      {0, 0.2f, 0.04f, 0.08f, {"perfect"}},          // good tests its minimum only
      {0.16f, 0.2f, 0, 0.08f, {"good", "perfect"}},  // perfect tests either size
      {0.16f, 0.2f, 0.08f, 0, {"good", "perfect"}},
      {0.16f, 0.2f, 0, 0, {"good"}},
      {0, 0, 0, 0, {}},
  };
  for (const auto& c : cases) {
    std::vector<StagePack> out;
    stage_bands::MiddleRandom(out, kColors, true, 0.5f, c.goodMin, c.goodMax, c.perfectMin, c.perfectMax, &Spread);
    ASSERT_EQ(out.size(), c.kinds.size());
    for (size_t i = 0; i < out.size(); ++i) EXPECT_EQ(out[i].name, c.kinds[i]);
  }
}

TEST(StageBands, MiddleRandomReversedSizesStayBetweenAndNearTheMiddle) {
  for (int i = 0; i < 500; ++i) {
    std::vector<StagePack> out;
    stage_bands::MiddleRandom(out, kColors, true, 0.5f, 0.16f, 0.2f, 0.08f, 0.04f, &Spread);
    ASSERT_EQ(out.size(), 2u);
    for (const auto& b : out) {
      float lo = b.name == "good" ? 0.16f : 0.04f, hi = b.name == "good" ? 0.2f : 0.08f;
      EXPECT_GE(b.lengh(), lo - 1e-6f);
      EXPECT_LE(b.lengh(), hi + 1e-6f);
      float centre = (b.initValue + b.targetValue) / 2;
      EXPECT_LE(std::fabs(centre - 0.5f), b.lengh() / 2 + 1e-6f);
    }
  }
}

TEST(StageBands, SpacedKindClampsAndMovesDownNearTheTop) {
  struct Case {
    float sDraw, eDraw;
    float s, e;
  } cases[] = {
      {0.55f, 0.6f, 0.55f, 0.75f},  // e raised to s + minimum size
      {0.55f, 0.95f, 0.55f, 0.79f}, // e capped at s + maximum size, still below 1 - 0.2
      {0.7f, 0.95f, 0.5f, 0.74f},   // e = 0.94 passes 0.8: the band moves down by 0.2
      {0.6f, 0.82f, 0.4f, 0.62f},   // moved down below the kind's start point
      {0.95f, 1.f, 0.6f, 0.8f},     // s capped at 1 - minimum size, then moved down
  };
  for (const auto& c : cases) {
    std::vector<StagePack> out;
    gScript = {c.sDraw, c.eDraw};
    stage_bands::SpacedKind(out, "good", kColors.good, 0.5f, 1, 0.2f, 0.24f, 0.2f, &Scripted);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_NEAR(out[0].initValue, c.s, 1e-5f) << c.sDraw << " " << c.eDraw;
    EXPECT_NEAR(out[0].targetValue, c.e, 1e-5f) << c.sDraw << " " << c.eDraw;
  }
}

TEST(StageBands, SpacedCountsAndOrder) {
  std::vector<StagePack> out;
  stage_bands::SpacedKind(out, "good", kColors.good, 0.5f, 0, 0.1f, 0.2f, 0.01f, &Spread);
  stage_bands::SpacedKind(out, "good", kColors.good, 0.5f, -2, 0.1f, 0.2f, 0.01f, &Spread);
  EXPECT_TRUE(out.empty());

  // Two start points from 0.2: 0.2 and 0.6; each band starts inside its own slot.
  gScript.clear();
  stage_bands::SpacedKind(out, "good", kColors.good, 0.2f, 2, 0.05f, 0.1f, 0.0f, &Scripted);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_FLOAT_EQ(out[0].initValue, 0.2f);
  EXPECT_FLOAT_EQ(out[1].initValue, 0.6f);

  out.clear();
  stage_bands::RandomSpaced(out, kColors, 0.45f, 1, 0.1f, 0.3f, 0.01f, 0.5f, 1, 0.016f, 0.032f, 0.01f, &Spread);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].name, "good");
  EXPECT_EQ(out[1].name, "perfect");
}

TEST(StageValueData, RoundLookupSkipsFullCountersAndHonoursWildcards) {
  RoundValueData round({StageValueData("good", 1), StageValueData("", 1), StageValueData("perfect", 2)});
  EXPECT_FALSE(round.isFull());
  // "perfect" is answered first by the wildcard counter, which comes before it in the list.
  ASSERT_NE(round["perfect"], nullptr);
  EXPECT_EQ(round["perfect"]->name, "");
  EXPECT_EQ(round["good"]->name, "good");
  round["good"]->currentValue = 1;
  EXPECT_EQ(round["good"]->name, "");  // the full "good" counter is never returned
  round[""]->currentValue = 1;         // an empty asked name takes the first counter not full
  EXPECT_EQ(round["good"], nullptr);
  EXPECT_EQ(round["perfect"]->name, "perfect");
  round["perfect"]->currentValue = 2;
  EXPECT_TRUE(round.isFull());
  EXPECT_EQ(round[""], nullptr);

  EXPECT_TRUE(RoundValueData().isFull());

  GameValueData game;
  EXPECT_EQ(game[0], nullptr);
  game.roundValueDatas.push_back(round);
  EXPECT_EQ(game.Count(), 1);
  EXPECT_NE(game[0], nullptr);
  EXPECT_EQ(game[1], nullptr);
  EXPECT_EQ(game[-1], nullptr);
}
