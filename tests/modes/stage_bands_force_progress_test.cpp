// The stand-alone force bar: stepping, turning at the ends, and the reported value.
#include <gtest/gtest.h>

#include <vector>

#include "modes/arrow/ForceProgress_Ctrl.h"

// Steps a bar by hand, without a scene, and checks how progress, direction and callbacks follow.
// Step moves progress by speed times the time given, stops at 0 or 1 and turns there. Init returns
// to 0 and rising without firing an event. The curve turns progress into the rate, and limitValue
// scales that rate.
TEST(ForceProgress, StopsExactlyAtTheEndsReportsOnceAndTurns) {
  ForceProgress_Ctrl bar;
  bar.curve = AnimationCurve::Linear(0, 0, 1, 1);
  bar.speed = 2;
  std::vector<bool> ends;
  std::vector<float> rates;
  bar.finishEvent = BoolEvent([&](bool top) {
    ends.push_back(top);
    return true;
  });
  bar.runEvent = FloatEvent([&](float r) { rates.push_back(r); });
  bar.Init();
  EXPECT_EQ(ends.size(), 0u);
  EXPECT_EQ(rates.size(), 0u);

  bar.progress = 0.9f;
  bar.Step(0.25f);  // 0.5 past the top: stops at 1
  EXPECT_EQ(bar.progress, 1);
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_TRUE(ends[0]);
  EXPECT_FALSE(bar.isAddOrSubtract);
  // Now falling: 1 - 2 × 0.1 = 0.8, with no end reached.
  bar.Step(0.1f);
  EXPECT_FLOAT_EQ(bar.progress, 0.8f);
  EXPECT_EQ(ends.size(), 1u);
  bar.Step(1.0f);
  EXPECT_EQ(bar.progress, 0);
  ASSERT_EQ(ends.size(), 2u);
  EXPECT_FALSE(ends[1]);
  EXPECT_TRUE(bar.isAddOrSubtract);
  // One report for each of the three steps, the two stopped ones included.
  EXPECT_EQ(rates.size(), 3u);

  bar.Init();
  EXPECT_EQ(bar.progress, 0);
  EXPECT_EQ(bar.rate(), 0);
  EXPECT_TRUE(bar.isAddOrSubtract);
}

TEST(ForceProgress, ValueScalesTheCurvedRateNotThePosition) {
  ForceProgress_Ctrl bar;
  // At progress 0.5 this curve gives 0.25, hence the value 0.25 × 100 = 25.
  bar.curve = AnimationCurve::Linear(0, 0, 1, 0.5f);
  bar.limitValue = 100;
  bar.Init();
  bar.Step(0.5f);
  EXPECT_FLOAT_EQ(bar.progress, 0.5f);
  EXPECT_FLOAT_EQ(bar.rate(), 0.25f);
  EXPECT_FLOAT_EQ(bar.value(), 25);
}

TEST(ForceProgress, SetAndAddDataKeepOrder) {
  ForceProgress_Ctrl bar;
  bar.AddData(StagePack("good", 0.1f, 0.2f, Color::white()));
  // SetData drops the band added before it, so 0.15 finds none below.
  bar.SetData({StagePack("good", 0.3f, 0.6f, Color::white()), StagePack("perfect", 0.4f, 0.45f, Color::white())});
  bar.AddData(StagePack("good", 0.8f, 0.9f, Color::white()));
  ASSERT_EQ(bar.stageGroup.Count(), 3);
  // 0.42 lies in both the first "good" band and "perfect"; the later one wins.
  EXPECT_EQ(bar.stageGroup[0.42f].name, "perfect");
  EXPECT_EQ(bar.stageGroup[0.15f].name, "none");
  EXPECT_EQ(bar.stageGroup[0.85f].name, "good");
}
