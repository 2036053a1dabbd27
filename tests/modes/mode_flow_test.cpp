// The end-of-game flow as a table, on the real scene: a game ends won or lost, with a revive allowed or
// not (and taken or not), with the TossUp hand-over on or off; each row says what the player sees and what
// is paid, and how often.
#include <gtest/gtest.h>

#include <string>

#include "data/PlayerStorageData_Ctrl.h"
#include "engine/ui/Text.h"
#include "modes/ModeFlow.h"
#include "scenario/scenario_rig.h"

using scenario::Game;

namespace {

constexpr int kGain = 20;

struct Row {
  const char* name;
  bool won;
  bool reviveAllowed;
  bool reviveTaken;    // the player watches the revive video to its end (the game then ends again as a loss)
  bool tossOn;         // the record allows the hand-over to TossUp
  // What follows:
  bool revivePanel;    // the revive offer was shown
  bool handedOver;     // the TossUp game started
  int settlements;     // settlements run
  const char* title;   // the settlement's title ("" without a settlement)
  int paid;            // money paid in all
};

const Row kRows[] = {
    // name                       won    allowed taken  toss   revive hand   settled title         paid
    {"won, no hand-over",          true,  false, false, false, false, false, 1, "Good Job!",  kGain},
    {"won, hand-over",             true,  false, false, true,  false, true,  0, "",           0},
    {"won, a revive never offered", true, true,  false, false, false, false, 1, "Good Job!",  kGain},
    {"lost, no revive allowed",    false, false, false, false, false, false, 1, "Try Again!", kGain},
    {"lost, revive let run out",   false, true,  false, false, true,  false, 1, "Try Again!", kGain},
    {"lost, revive taken",         false, true,  true,  false, true,  false, 1, "Try Again!", kGain},
    {"lost, no hand-over",         false, false, false, true,  false, false, 1, "Try Again!", kGain},
};

std::string Title(Game& game) {
  Text* t = game.ui()->GetElement<Text>("Panel", "Settlement", "Title_Text", "test");
  return t ? t->text : "";
}

}  // namespace

TEST(ModeFlow, WhatEachEndShowsAndPaysAndHowOften) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    Game game("", 5, scenario::RecordAfterTutorial());
    ASSERT_TRUE(game.loaded());
    ASSERT_TRUE(game.RunUntil([&] { return game.OnMenu(); }, 1200));
    PlayerStorageData_Ctrl::instance->isTossModeBeFinish = row.tossOn;
    game.gm()->StartGame();  // the AutoArrow game of the menu
    ASSERT_TRUE(game.RunUntil([&] { return game.gm()->currentMode->isActive; }, 200));
    game.gm()->currentMode->isActive = false;  // the mode's own play stops, as at its last tap
    ModeFlow& flow = game.gm()->modeFlow;
    const int settledBefore = flow.settlements();
    const int money = game.record()->money;
    const int shownBefore = game.LogLines("Settlement");
    int draws = 0;
    auto end = [&] {
      GameEnd e;
      e.won = row.won;
      e.reviveAllowed = row.reviveAllowed;
      e.gain = [&draws] {
        ++draws;
        return kGain;
      };
      return e;
    };
    ASSERT_TRUE(flow.End(end()));
    EXPECT_FALSE(flow.End(end())) << "a second end of the same game is refused";
    bool revivePanel = false;
    ASSERT_TRUE(game.RunUntil(
        [&] {
          revivePanel = revivePanel || game.PanelUp("Revive");
          return game.PanelUp("Revive") || game.PanelUp("Settlement") ||
                 (game.gm()->currentMode->modeType() == "TossUp" && game.gm()->gameState == GameState::Run);
        },
        400));
    if (row.reviveTaken) {
      ASSERT_TRUE(game.PanelUp("Revive"));
      game.Run(40);
      game.Tap(game.Element("Revive", "Revive_Button"));
      ASSERT_TRUE(game.RunUntil([&] { return game.gm()->gameState == GameState::Run; }, 800));
      EXPECT_FALSE(flow.ended()) << "the revived game goes on";
      game.gm()->currentMode->isActive = false;
      ASSERT_TRUE(flow.End(end()));  // lost again: no revive is left
    }
    game.RunUntil([&] {
      revivePanel = revivePanel || game.PanelUp("Revive");
      return game.PanelUp("Settlement");
    }, 1200);  // a revive countdown runs out meanwhile
    game.Run(400);  // the coins land
    const bool handedOver = game.gm()->currentMode->modeType() == "TossUp" && game.gm()->gameState == GameState::Run;
    EXPECT_EQ(revivePanel, row.revivePanel);
    EXPECT_EQ(handedOver, row.handedOver);
    EXPECT_EQ(flow.settlements() - settledBefore, row.settlements);
    EXPECT_EQ(game.LogLines("Settlement") - shownBefore, row.settlements) << "times the settlement panel showed";
    EXPECT_EQ(draws, row.settlements) << "the payout is drawn once per settlement";
    if (row.settlements > 0) {
      EXPECT_EQ(Title(game), row.title);
    }
    EXPECT_EQ(game.record()->money - money, row.paid);
  }
}
