// The AutoArrow stop on the real scene: the force number's rounding, what each band pays, and the
// revive countdown the fail offers.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "modes/arrow/Mode_Arrow.h"
#include "modes/arrow/Mode_AutoArrow.h"
#include "scenario/scenario_rig.h"

using scenario::Game;

namespace {

Mode_AutoArrow* RunningAutoArrow(Game& game) {
  EXPECT_TRUE(game.RunUntil([&] { return game.OnMenu(); }, 1200));
  game.gm()->StartGame();
  auto* mode = dynamic_cast<Mode_AutoArrow*>(game.gm()->currentMode);
  EXPECT_NE(mode, nullptr);
  if (mode) {
    EXPECT_TRUE(game.RunUntil([&] { return mode->AcceptsStop(); }, 200));
  }
  return mode;
}

}  // namespace

TEST(AutoArrowStop, ForceNumbersRoundHalvesToEvenAndTheBarNumberRoundsUp) {
  Game game("", 6, scenario::RecordAfterTutorial());
  ASSERT_TRUE(game.loaded());
  Mode_AutoArrow* mode = RunningAutoArrow(game);
  ASSERT_NE(mode, nullptr);
  ASSERT_EQ(PlayerStorageData_Ctrl::instance->currentFigureForce(), 10);
  struct Case {
    float progress;
    int value;
  } cases[] = {{0.25f, 2}, {0.75f, 8}, {0.35f, 4}, {0.04f, 0}, {1, 10}};
  for (const auto& c : cases) {
    mode->progress = c.progress;
    EXPECT_EQ(mode->ProgressValue(), c.value) << c.progress;
  }
  EXPECT_EQ(ArrowModeBase::ForceNumber(0.001f, ArrowModeBase::ForceRounding::Up), 1);
  EXPECT_EQ(ArrowModeBase::ForceNumber(0.25f, ArrowModeBase::ForceRounding::Up), 3);
}

TEST(AutoArrowStop, GoodPaysTheNumberAtTheStopPerfectPaysOneAndAHalfForce) {
  struct Case {
    float stop;
    int paid;
  } cases[] = {{0.46f, 5}, {0.58f, 15}, {0.52f, 15}};  // good 0.4..0.6 with perfect 0.5..0.6 inside it
  for (const auto& c : cases) {
    Game game("", 6, scenario::RecordAfterTutorial());
    ASSERT_TRUE(game.loaded());
    Mode_AutoArrow* mode = RunningAutoArrow(game);
    ASSERT_NE(mode, nullptr);
    mode->SetForceStages({StagePack("good", 0.4f, 0.6f, Color::white()), StagePack("perfect", 0.5f, 0.6f, Color::white())});
    int before = PlayerStorageData_Ctrl::instance->viceExp;
    mode->progress = c.stop;
    mode->gameStage = 2;
    mode->LockIn(c.stop);
    game.Run(640);  // past the payment (after 2 s for good, 1.2 s for perfect) and its count
    EXPECT_EQ(PlayerStorageData_Ctrl::instance->viceExp - before, c.paid) << c.stop;
    EXPECT_TRUE(mode->isActive) << c.stop;
  }
}

TEST(AutoArrowStop, TheReviveCountdownCountsGivesUpOnceAndRestarts) {
  Game game("", 6, scenario::RecordAfterTutorial());
  ASSERT_TRUE(game.loaded());
  game.Run(3);
  UiManager* ui = game.ui();
  ui->ShowPanel({"Revive"});
  Text* seconds = ui->GetElement<Text>("Panel", "Revive", "Progress_Text", "test");
  Button* giveUp = ui->GetElement<Button>("Panel", "Revive", "Continue_Button", "test");
  ASSERT_NE(seconds, nullptr);
  ASSERT_NE(giveUp, nullptr);
  int f = 0, g = 0;
  ui->ReviveCoolDown(10, 3, [&] { ++f; });
  EXPECT_EQ(seconds->text, "10");
  EXPECT_FALSE(giveUp->gameObject()->activeSelf());
  game.Run(80 * 2);  // 2 s
  ui->ReviveCoolDown(10, 3, [&] { ++g; });  // a new countdown replaces the running one
  game.Run(80 * 3 + 60);                    // the give-up button fades in after 3 s
  EXPECT_TRUE(giveUp->gameObject()->activeSelf());
  game.Run(80 * 4);  // 4 s into the second countdown... and more
  EXPECT_EQ(seconds->text, "3");
  game.Tap(giveUp->gameObject());
  game.Run(3);
  EXPECT_EQ(f, 0);
  EXPECT_EQ(g, 1);
  std::string shown = seconds->text;
  game.Run(80 * 5);
  EXPECT_EQ(g, 1);              // the countdown stopped with the button
  EXPECT_EQ(seconds->text, shown);
}
