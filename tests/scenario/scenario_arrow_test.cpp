// The hold-and-release Arrow mode through the real game scene: an overcharge fails; a release exactly at
// a band's lower bound misses and exactly at its upper bound scores.
#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "modes/arrow/Mode_Arrow.h"
#include "scenario/scenario_rig.h"

using scenario::Game;

namespace {

// Starts an Arrow game for a returning player and waits until the bar takes input.
Mode_Arrow* StartArrowGame(Game& game) {
  EXPECT_TRUE(game.RunUntil([&] { return game.OnMenu(); }, 1200));
  EXPECT_TRUE(game.gm()->SwitchGameMode("Arrow", true));
  game.gm()->StartGame();
  auto* arrow = dynamic_cast<Mode_Arrow*>(game.gm()->currentMode);
  EXPECT_NE(arrow, nullptr);
  if (!arrow) return nullptr;
  EXPECT_TRUE(game.RunUntil([&] { return arrow->AcceptsStop(); }, 200));
  return arrow;
}

void Press(Game& game) {
  hoist::InputEvent down;
  down.type = hoist::InputEvent::Type::Down;
  down.x = 540;
  down.y = 1100;
  game.engine().InjectEvent(down);
}

void Release(Game& game) {
  hoist::InputEvent up;
  up.type = hoist::InputEvent::Type::Up;
  up.x = 540;
  up.y = 1100;
  game.engine().InjectEvent(up);
}

// Holds until the bar passes `reach`, then returns the value a release in the next frame locks.
float HoldTo(Game& game, Mode_Arrow* arrow, float reach) {
  Press(game);
  game.RunUntil([&] { return arrow->progress >= reach; }, 2000);
  return arrow->progress;
}

}  // namespace

TEST(ScenarioArrow, HoldingToAFullBarFails) {
  Game game("", 3, scenario::RecordAfterTutorial());
  ASSERT_TRUE(game.loaded());
  Mode_Arrow* arrow = StartArrowGame(game);
  ASSERT_NE(arrow, nullptr);
  Press(game);
  ASSERT_TRUE(game.RunUntil([&] { return !arrow->isActive; }, 2000));
  EXPECT_GE(arrow->progress, 0.99f);
  EXPECT_EQ(game.gm()->roundIndex, 0);
  Release(game);
  ASSERT_TRUE(game.RunUntil([&] { return game.PanelUp("Settlement") || game.PanelUp("Revive"); }, 400));
}

TEST(ScenarioArrow, AReleaseAtTheLowerBoundMissesAndAtTheUpperBoundScores) {
  {
    Game game("", 4, scenario::RecordAfterTutorial());
    ASSERT_TRUE(game.loaded());
    Mode_Arrow* arrow = StartArrowGame(game);
    ASSERT_NE(arrow, nullptr);
    float v = HoldTo(game, arrow, 0.3f);
    ASSERT_LT(v, 1.f);
    // The good band starts exactly where the bar stands: the lower bound is outside the band.
    arrow->SetForceStages({StagePack("good", v, v + 0.2f, Color::white())});
    Release(game);
    game.Run(2);
    EXPECT_FALSE(arrow->isActive);  // a miss outside the tutorial ends the game
    EXPECT_EQ(game.gm()->roundIndex, 0);
    ASSERT_TRUE(game.RunUntil([&] { return game.PanelUp("Settlement") || game.PanelUp("Revive"); }, 400));
  }
  {
    Game game("", 4, scenario::RecordAfterTutorial());
    ASSERT_TRUE(game.loaded());
    Mode_Arrow* arrow = StartArrowGame(game);
    ASSERT_NE(arrow, nullptr);
    float v = HoldTo(game, arrow, 0.3f);
    ASSERT_LT(v, 1.f);
    // The band ends exactly where the bar stands: the upper bound is inside the band.
    arrow->SetForceStages({StagePack("good", v - 0.2f, v, Color::white())});
    Release(game);
    game.Run(2);
    EXPECT_TRUE(arrow->isActive);
    // The lifting show ends in the next round.
    ASSERT_TRUE(game.RunUntil([&] { return game.gm()->roundIndex == 1; }, 1200));
  }
}
