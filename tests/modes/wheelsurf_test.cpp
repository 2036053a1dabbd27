// The prize wheel on its own: how its four sectors are built (sizes, the fourth ending at exactly 1,
// colours by index and the empty colour group), the sector lookup, and spin requests while not idle.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "modes/wheelsurf/Mode_WheelSurf.h"
#include "util/Public_Ctrl.h"

namespace {

// Gives a test an engine of its own, seeded and with stderr logging off, and one object that
// carries the wheel. The rig owns the engine but not the wheel, which it holds as a raw pointer.
class WheelRig {
public:
  explicit WheelRig(uint32_t seed) {
    EngineConfig config;
    config.logToStderr = false;
    config.seed = seed;
    engine = std::make_unique<Engine>(std::move(config));
    GameObject* o = GameObject::Create("Mode_WheelSurf");
    o->AddComponent<Public_Ctrl>();
    wheel = o->AddComponent<Mode_WheelSurf>();
    engine->Frame();
  }
  std::unique_ptr<Engine> engine;
  Mode_WheelSurf* wheel = nullptr;
};

// Takes the first n entries of the table under the names "0", "1" and so on. n must lie between 0
// and 5, as nothing checks it against the table's size; 0 gives an empty group.
ColorGroup Colours(int n) {
  const Color all[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}, {0, 1, 1, 1}};
  ColorGroup g;
  for (int i = 0; i < n; ++i) g.colorPacks.emplace_back(std::to_string(i), all[i]);
  return g;
}

}  // namespace

TEST(WheelSurfSectors, FourSectorsOfRandomSizeTheFourthEndingAtOne) {
  for (uint32_t seed = 1; seed <= 200; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    WheelRig rig(seed);
    rig.wheel->wheelStageColors = Colours(4);
    rig.wheel->StartGame();
    const WheelGroup& g = rig.wheel->wheelStages;
    ASSERT_EQ(g.Count(), 4);
    float start = 0;
    for (int i = 0; i < 4; ++i) {
      const WheelStage& s = g.wheelStages[static_cast<size_t>(i)];
      EXPECT_EQ(s.name, std::to_string(i));
      EXPECT_FLOAT_EQ(s.initRate, start) << "sector " << i << " starts where the one before ends";
      // Only the first three sizes have bounds, because the fourth takes what is left: three of
      // 0.125 leave it 0.625, three of 0.375 leave it -0.125. The 1e-6 absorbs float rounding.
      if (i < 3) {
        EXPECT_GE(s.countRate(), 0.125f - 1e-6f);
        EXPECT_LE(s.countRate(), 0.375f + 1e-6f);
      }
      start = s.targetRate;
    }
    // Compared without tolerance, since an end a rounding step below 1 would leave a sliver of the
    // wheel that belongs to no sector.
    EXPECT_EQ(g.wheelStages[3].targetRate, 1.0f) << "exactly 1";
    EXPECT_GE(rig.wheel->progress, 5);
    EXPECT_LE(rig.wheel->progress, 6);
  }
}

TEST(WheelSurfSectors, WhenTheFirstThreeCoverTheWheelTheFourthStillEndsAtOne) {
  // Three sectors of 37.5 % reach 112.5 %: the fourth starts beyond 1 and ends at 1.
  bool seen = false;
  // Stops at the first seed whose three sizes add up to more than 1. The check after the loop
  // keeps the test from passing without having met the case.
  for (uint32_t seed = 1; seed <= 4000 && !seen; ++seed) {
    WheelRig rig(seed);
    rig.wheel->BuildWheel();
    const WheelStage& last = rig.wheel->wheelStages.wheelStages[3];
    if (last.initRate <= 1) continue;
    seen = true;
    EXPECT_EQ(last.targetRate, 1.0f);
    // With sizes of 0.35 the third sector runs from 0.70 to 1.05 and so holds 0.999, while the
    // fourth, from 1.05 back to 1, holds nothing. Comparing addresses also shows that the lookup
    // returns the stored sector, not a copy.
    EXPECT_EQ(rig.wheel->wheelStages.GetWheelStage(0.999f), &rig.wheel->wheelStages.wheelStages[2])
        << "the lookup finds the third, which runs past the end";
  }
  EXPECT_TRUE(seen) << "no seed gave three sectors over 100 %";
}

TEST(WheelSurfSectors, ColoursByIndexAndWhiteWithoutAny) {
  struct Case {
    int colours;
    int want[4];  // colour index of each sector, -1 for white
  };
  // Three colours give the fourth sector colour 0 again, and of five the last stays unused.
  const Case cases[] = {{4, {0, 1, 2, 3}}, {3, {0, 1, 2, 0}}, {1, {0, 0, 0, 0}}, {5, {0, 1, 2, 3}}, {0, {-1, -1, -1, -1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.colours) + " colours");
    WheelRig rig(7);
    rig.wheel->wheelStageColors = Colours(c.colours);
    rig.wheel->BuildWheel();
    for (int i = 0; i < 4; ++i) {
      Color want = c.want[i] < 0 ? Color::white() : rig.wheel->wheelStageColors.Get(c.want[i]);
      EXPECT_EQ(rig.wheel->wheelStages.wheelStages[static_cast<size_t>(i)].color, want) << "sector " << i;
    }
  }
}

TEST(WheelSurfSectors, EveryStartBuildsAFreshWheel) {
  WheelRig rig(3);
  Sprite* coin = reinterpret_cast<Sprite*>(&rig);  // any distinct address: the sectors only carry it
  rig.wheel->coin = coin;
  rig.wheel->StartGame();
  float firstEnd = rig.wheel->wheelStages.wheelStages[0].targetRate;
  rig.wheel->StartGame();
  // Still four and not eight: the second start replaces the sectors instead of appending to them.
  ASSERT_EQ(rig.wheel->wheelStages.Count(), 4);
  EXPECT_NE(rig.wheel->wheelStages.wheelStages[0].targetRate, firstEnd);
  for (const WheelStage& s : rig.wheel->wheelStages.ToArray()) EXPECT_EQ(s.sprite, coin);
}

TEST(WheelSurfGroup, LookupAndIndexer) {
  WheelGroup g;
  g.Add(WheelStage("0", 0, 0.25f, Color::white()));
  g.Add(WheelStage("1", 0.25f, 1, Color::white()));
  EXPECT_EQ(g.GetWheelStage(0)->name, "0");
  EXPECT_EQ(g.GetWheelStage(0.25f)->name, "1") << "a sector holds its start, not its end";
  // 1 is the end of the last sector, so no sector holds it.
  EXPECT_EQ(g.GetWheelStage(1), nullptr);
  EXPECT_EQ(g.GetWheelStage(-0.1f), nullptr);
  EXPECT_EQ(g[1]->name, "1");
  // The group's own indexer answers null outside its range, unlike indexing the vector inside it.
  EXPECT_EQ(g[2], nullptr);
  EXPECT_EQ(g[-1], nullptr);
  EXPECT_FLOAT_EQ(g[1]->countRate(), 0.75f);
}

TEST(WheelSurfSpin, RequestsWhileNotIdleAreIgnored) {
  WheelRig rig(5);
  Mode_WheelSurf* w = rig.wheel;
  w->StartGame();
  ASSERT_GE(w->progress, 5);
  ASSERT_LE(w->progress, 6);
  w->RunProgress();
  EXPECT_EQ(w->gameStage, 1);
  w->RunGame();
  EXPECT_EQ(w->gameStage, 2);
  const float target = w->targetProgress;
  EXPECT_GE(target, 0);
  EXPECT_LE(target, 1);
  // Stage 0 is left out because it is the idle one, where a request is accepted.
  for (int stage : {1, 2, 4, 5}) {
    w->gameStage = stage;
    w->RunProgress();
    EXPECT_EQ(w->gameStage, stage) << "a request in stage " << stage;
  }
  // The loop above left stage 5 behind; the spin has to go on from stage 2.
  w->gameStage = 2;
  // The spin runs its 2 s, then the dance its 8 s, then 1.6 s in the fail pose; the wheel is idle again.
  int frames = 0;
  // At 0.0125 s a frame the spin takes about 160 frames. The cap of 400 ends the loop if stage 4
  // never comes, and the time check then fails.
  while (w->gameStage != 4 && frames < 400) {
    rig.engine->Frame();
    ++frames;
  }
  EXPECT_NEAR(frames * 0.0125, 2.0, 0.03);
  EXPECT_EQ(w->targetProgress, target) << "the ignored requests drew no new stop";
  // The wheel stays where it stopped: the next spin starts from the stop with the same whole turns to go.
  EXPECT_NEAR(w->progress, 5 + target, 1e-5);
  w->RunGame();
  EXPECT_EQ(w->gameStage, 5);
  w->RunProgress();
  EXPECT_EQ(w->gameStage, 5);
  frames = 0;
  // 8 s and 1.6 s make 9.6 s, or 768 frames, well under the cap.
  while (w->gameStage != 0 && frames < 2000) {
    rig.engine->Frame();
    ++frames;
  }
  EXPECT_NEAR(frames * 0.0125, 9.6, 0.05);
  w->RunProgress();
  EXPECT_EQ(w->gameStage, 1) << "idle again: the next request is taken";
}
