// Whole games of the AutoArrow mode through the real game scene, played by the autoplay bot.
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/Input.h"
#include "engine/ui/EventSystem.h"
#include "scenario/scenario_rig.h"

using scenario::Game;

namespace {
using scenario::LogTail;
constexpr int kFramesPerGame = 9000;  // 112 s of game at 80 frames per second: far more than a game takes
}

TEST(ScenarioAutoArrow, FreshPlayerWinsTheTutorialAndReturnsToTheMenu) {
  Game game("perfect");
  ASSERT_TRUE(game.loaded());
  // A fresh player goes straight into the tutorial game.
  ASSERT_TRUE(game.RunUntil([&] { return game.gm()->gameState == GameState::Run; }, 400));
  EXPECT_TRUE(game.gm()->isTeach);
  ASSERT_NE(game.mode(), nullptr);
  EXPECT_EQ(game.mode()->modeType(), "AutoArrow");

  int levelBefore = game.record()->figureDatas.at(0).level;
  // Three scoring taps win; the level-up shows run; the TossUp bonus game follows and ends in the settlement.
  ASSERT_TRUE(game.RunUntil([&] { return game.gm()->roundIndex == 3; }, kFramesPerGame))
      << "over ui " << EventSystem::IsPointerOverGameObject() << " top "
      << (EventSystem::RaycastTopmost(Vector2(Input::mousePosition().x, Input::mousePosition().y))
              ? EventSystem::RaycastTopmost(Vector2(Input::mousePosition().x, Input::mousePosition().y))->name
              : std::string("none"))
      << " progress " << game.mode()->progress << " round " << game.gm()->roundIndex << ", stage " << game.mode()->gameStage << ", taps "
      << game.bot()->tapsMade() << "\n" << LogTail();
  ASSERT_TRUE(game.RunUntil([&] { return game.PanelUp("Settlement"); }, kFramesPerGame)) << LogTail();
  EXPECT_EQ(game.gm()->currentMode->modeType(), "TossUp");
  const FigureStorageData& figure = game.record()->figureDatas.at(0);
  EXPECT_TRUE(figure.level > levelBefore || figure.exp > 0);
  EXPECT_EQ(PlayerStorageData_Ctrl::instance->viceExp, figure.exp);  // the provisional experience is committed
  EXPECT_TRUE(game.record()->isBeenPlayAutoArrow);

  // The bot presses the return control: back to the menu, and the record is stored.
  ASSERT_TRUE(game.RunUntil([&] { return game.OnMenu(); }, 800));
  game.Run(2);
  std::string stored = PlayerPrefs::GetString(PlayerStorageData_Ctrl::kPlayerDataKey);
  PlayerStorageData saved;
  ASSERT_EQ(PlayerStorageData::FromJson(stored, saved), PlayerStorageData::ReadResult::Ok) << stored;
  EXPECT_TRUE(saved.isBeenPlayAutoArrow);
  ASSERT_FALSE(saved.figureDatas.empty());
  EXPECT_EQ(saved.figureDatas[0].level, game.record()->figureDatas[0].level);
  EXPECT_EQ(saved.figureDatas[0].exp, game.record()->figureDatas[0].exp);

  // The bot starts the next game from the menu; once the experience suffices, the win runs the level-up
  // show before the settlement.
  int level = game.record()->figureDatas[0].level;
  ASSERT_TRUE(game.RunUntil([&] { return game.gm()->gameState == GameState::Run; }, 800));
  EXPECT_FALSE(game.gm()->isTeach);
  ASSERT_TRUE(game.RunUntil([&] { return game.record()->figureDatas[0].level > level; }, kFramesPerGame * 2));
  ASSERT_TRUE(game.RunUntil([&] { return game.PanelUp("Settlement"); }, kFramesPerGame));
  EXPECT_EQ(PlayerStorageData_Ctrl::instance->viceExp, game.record()->figureDatas[0].exp);
}

TEST(ScenarioAutoArrow, AMissOffersTheReviveAndTheAdvertResumesWithTheScoredRounds) {
  Game game("good", 21, scenario::RecordAfterTutorial());
  ASSERT_TRUE(game.loaded());
  ASSERT_TRUE(game.RunUntil([&] { return game.gm()->gameState == GameState::Run; }, 1200));
  EXPECT_FALSE(game.gm()->isTeach);
  // Two scoring rounds, then a miss.
  ASSERT_TRUE(game.RunUntil([&] { return game.gm()->roundIndex == 2; }, kFramesPerGame));
  game.bot()->Enable(Autoplay::Aim::Miss);
  ASSERT_TRUE(NimbusAdsInstance::canShowAds()) << "a rewarded advert must be available for the revive offer";
  ASSERT_TRUE(game.RunUntil([&] { return game.PanelUp("Revive"); }, kFramesPerGame));
  EXPECT_EQ(game.gm()->canReviveCount, 0);
  EXPECT_GT(PlayerStorageData_Ctrl::instance->viceExp, game.record()->figureDatas[0].exp);  // kept while offered

  // The player takes the advert and watches it to the end.
  game.Run(100);
  game.Tap(game.Element("Revive", "Revive_Button"));
  game.bot()->Enable(Autoplay::Aim::Perfect);
  ASSERT_TRUE(game.RunUntil([&] { return game.gm()->gameState == GameState::Run && game.mode()->isActive; }, 1600))
      << LogTail();
  EXPECT_EQ(game.gm()->roundIndex, 2);
  EXPECT_TRUE(game.PanelUp("Game"));
  // One more scoring tap wins.
  ASSERT_TRUE(game.RunUntil([&] { return game.gm()->roundIndex == 3; }, kFramesPerGame));
}

TEST(ScenarioAutoArrow, AMissEndingInTheSettlementPaysTheConsolationMoney) {
  Game game("miss", 5, scenario::RecordAfterTutorial());
  ASSERT_TRUE(game.loaded());
  ASSERT_TRUE(game.RunUntil([&] { return game.gm()->gameState == GameState::Run; }, 1200));
  int moneyBefore = game.record()->money;
  // The bot waits on the revive screen (when one is offered); the countdown ends in the settlement.
  ASSERT_TRUE(game.RunUntil([&] { return game.PanelUp("Settlement"); }, kFramesPerGame));
  EXPECT_EQ(PlayerStorageData_Ctrl::instance->viceExp, game.record()->figureDatas[0].exp);  // dropped
  // The coins fly to the money box and the money reaches the record.
  ASSERT_TRUE(game.RunUntil([&] { return game.record()->money > moneyBefore; }, 800));
  int gained = game.record()->money - moneyBefore;
  EXPECT_GT(gained, 0);
  game.Run(2);
  PlayerStorageData saved;
  PlayerStorageData::FromJson(PlayerPrefs::GetString(PlayerStorageData_Ctrl::kPlayerDataKey), saved);
  EXPECT_EQ(saved.money, game.record()->money);
}
