// Whole games of the TossUp bonus game through the real game scene: the hand-over after a won AutoArrow
// game, tosses and catches as a player taps them, the ground hit, the payout with its advert multiplier,
// the best height kept per figure, the rating popup and the revive.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "input/Camera_Ctrl.h"
#include "modes/tossup/Mode_TossUp.h"
#include "scenario/scenario_rig.h"
#include "services/RatePanel.h"
#include "units/Unit_Base.h"
#include "util/Public_Ctrl.h"

using scenario::Game;

namespace {

constexpr int kFramesPerGame = 9000;
constexpr float kFrame = 0.0125f;

// A returning player who has played both games once (no tutorial).
std::string RecordAfterBothTutorials() { return R"({"isBeenPlayAutoArrow":true,"isBeenPlayTossUp":true})"; }

Mode_TossUp* Toss(Game& game) { return game.gm() ? dynamic_cast<Mode_TossUp*>(game.gm()->currentMode) : nullptr; }

using scenario::LogHas;

// From the menu straight into a toss game, as the win hand-over does it; waits until taps are taken.
Mode_TossUp* StartTossGame(Game& game) {
  EXPECT_TRUE(game.RunUntil([&] { return game.OnMenu(); }, 1200));
  EXPECT_TRUE(game.gm()->SwitchGameMode("TossUp", false));
  game.gm()->InitGame();
  game.gm()->StartGame();
  Mode_TossUp* mode = Toss(game);
  EXPECT_NE(mode, nullptr);
  if (mode) {
    EXPECT_TRUE(game.RunUntil([&] { return mode->AcceptsToss(); }, 200));
  }
  return mode;
}

// A player's tap on the sky (clear of every control).
void TapSky(Game& game) {
  game.engine().InjectTap(static_cast<float>(Screen::width()) / 2, static_cast<float>(Screen::height()) * 0.55f);
}

// The game's first toss: a tap on the sky and the two frames it takes to land.
void FirstToss(Game& game) {
  TapSky(game);
  game.Run(2);
}

// Waits until the item is inside the catch window on its way down and control is back, then taps.
bool CatchAndToss(Game& game, Mode_TossUp* mode) {
  float last = mode->sceneValue();
  bool ok = game.RunUntil(
      [&] {
        float v = mode->sceneValue();
        bool falling = v < last || v <= 0;
        last = v;
        return mode->AcceptsToss() && falling && mode->CatchWindowHolds(v, mode->touchCount) &&
               mode->gameStage == 4;
      },
      1200);
  if (!ok) return false;
  int before = mode->touchCount;
  FirstToss(game);
  return mode->touchCount == before + 1;
}

}  // namespace

TEST(ScenarioTossUp, AWonAutoArrowGameHandsOverBehindTheFrontFadeAndTheBotPlaysItToTheMenu) {
  Game game("perfect", 11, scenario::RecordAfterTutorial());
  ASSERT_TRUE(game.loaded());
  ASSERT_TRUE(game.RunUntil([&] { return game.gm()->gameState == GameState::Run; }, 1200));
  ASSERT_EQ(game.gm()->currentMode->modeType(), "AutoArrow");
  // The win switches the mode first; the toss game is prepared and started once the front is black.
  ASSERT_TRUE(game.RunUntil([&] { return Toss(game) != nullptr; }, kFramesPerGame));
  EXPECT_NE(game.gm()->gameState, GameState::Run);
  ASSERT_TRUE(game.RunUntil([&] { return game.gm()->gameState == GameState::Run; }, 200));
  EXPECT_GT(game.ui()->frontBlack_Image->color.a, 0.9f) << "the toss game starts behind a black front";
  Mode_TossUp* mode = Toss(game);
  EXPECT_TRUE(game.PanelUp("Game"));
  EXPECT_EQ(mode->energy, game.record()->figureDatas[0].level + 3);
  ASSERT_NE(mode->currentItem, nullptr);
  EXPECT_EQ(mode->currentItem->unitType(), "TossItem");
  // The front clears and the bot tosses and catches several times; the game ends on the ground.
  game.Run(60);
  EXPECT_LT(game.ui()->frontBlack_Image->color.a, 0.1f);
  int money = game.record()->money;
  ASSERT_TRUE(game.RunUntil([&] { return game.gm()->gameState == GameState::Finish; }, kFramesPerGame));
  EXPECT_GE(mode->touchCount, 3);
  EXPECT_TRUE(LogHas("[haptic] heavy impact"));
  EXPECT_GT(mode->bestTopValue, 0.3f);
  EXPECT_FLOAT_EQ(game.record()->figureDatas[0].tossUpBestValue, mode->bestTopValue);
  EXPECT_TRUE(game.record()->isBeenPlayTossUp);
  // Revive offered (two tosses or more), the bot lets it run out; then the settlement pays the money.
  ASSERT_TRUE(game.RunUntil([&] { return game.PanelUp("Settlement"); }, kFramesPerGame));
  ASSERT_TRUE(game.RunUntil([&] { return game.record()->money == money + mode->gainMoney; }, 800));
  ASSERT_TRUE(game.RunUntil([&] { return game.OnMenu(); }, 1600));
  EXPECT_EQ(game.gm()->currentMode->modeType(), "AutoArrow");
  EXPECT_FALSE(RatePanel::CanShow()) << "the rating popup was shown on the way";
}

TEST(ScenarioTossUp, TapsTossCatchAndAnEarlyTapCostsControlFor1_2Seconds) {
  Game game("", 4, RecordAfterBothTutorials());
  ASSERT_TRUE(game.loaded());
  Mode_TossUp* mode = StartTossGame(game);
  ASSERT_NE(mode, nullptr);
  FirstToss(game);
  ASSERT_EQ(mode->touchCount, 1);
  EXPECT_FLOAT_EQ(mode->targetValue, 0.3f);  // the first toss of a game goes to the scene's first height
  EXPECT_FALSE(mode->canControl);
  // Several catches inside the window, each higher than the last.
  float lastTarget = mode->targetValue;
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(CatchAndToss(game, mode)) << "catch " << i;
    EXPECT_GT(mode->targetValue, lastTarget);
    lastTarget = mode->targetValue;
  }
  ASSERT_EQ(mode->touchCount, 3);
  // Control back, the item still high: a tap now is refused and locks control for 1.2 s.
  ASSERT_TRUE(game.RunUntil([&] { return mode->canControl; }, 200));
  ASSERT_GT(mode->sceneValue(), 0.32f * mode->currentTopValue);
  TapSky(game);
  game.Run(1);
  EXPECT_EQ(mode->touchCount, 3);
  EXPECT_FALSE(mode->canControl);
  int locked = 1;
  while (!mode->canControl && locked < 400) {
    if (locked == 60) TapSky(game);  // taken by nothing while locked
    game.Run(1);
    ++locked;
  }
  EXPECT_EQ(mode->touchCount, 3);
  EXPECT_NEAR(locked * kFrame, 1.2f, 0.03f);
}

TEST(ScenarioTossUp, AfterTheClockCapTheNextTapCatchesNothingAndTheItemHitsTheGround) {
  Game game("", 8, RecordAfterBothTutorials());
  ASSERT_TRUE(game.loaded());
  Mode_TossUp* mode = StartTossGame(game);
  ASSERT_NE(mode, nullptr);
  FirstToss(game);
  ASSERT_TRUE(CatchAndToss(game, mode));
  // More than 40 s of play with the ads component present: this toss is the last one.
  mode->gameTime = 41;
  ASSERT_TRUE(CatchAndToss(game, mode));
  EXPECT_TRUE(mode->isMustFinish);
  int tosses = mode->touchCount;
  float last = mode->sceneValue();
  ASSERT_TRUE(game.RunUntil(
      [&] {
        float v = mode->sceneValue();
        bool falling = v < last;
        last = v;
        return mode->AcceptsToss() && falling && mode->CatchWindowHolds(v, mode->touchCount);
      },
      1200));
  FirstToss(game);
  EXPECT_EQ(mode->touchCount, tosses) << "the tap caught nothing";
  // The ground hit: the camera shakes, a heavy impact, the game is over.
  ASSERT_TRUE(game.RunUntil([&] { return game.gm()->gameState == GameState::Finish; }, 800));
  EXPECT_NE(Camera_Ctrl::instance->initPos.x, Camera_Ctrl::kNoShake.x) << "the camera shakes";
  EXPECT_TRUE(LogHas("[haptic] heavy impact"));
  EXPECT_FALSE(mode->isActive);
}

TEST(ScenarioTossUp, ThePayoutStaysInItsBoundsAndTheAdvertPaysTheMultipliedMoneyAfterTheReward) {
  Game game("", 9, RecordAfterBothTutorials());
  ASSERT_TRUE(game.loaded());
  Mode_TossUp* mode = StartTossGame(game);
  ASSERT_NE(mode, nullptr);
  int money = game.record()->money;
  FirstToss(game);
  // One toss only: no revive is offered, the settlement follows the ground hit.
  ASSERT_TRUE(game.RunUntil([&] { return game.PanelUp("Settlement"); }, 2000));
  EXPECT_FALSE(game.PanelUp("Revive"));
  int gain = PlayerStorageData_Ctrl::instance->GetPlayerMoneyGainByLevel(game.record()->figureDatas[0].levelCount());
  ASSERT_GT(gain, 0);
  EXPECT_GE(mode->gainMoney, static_cast<int>(std::ceil(0.4f * gain)));
  EXPECT_LE(mode->gainMoney, static_cast<int>(std::ceil(2.0f * gain)));
  EXPECT_EQ(game.gm()->multipleMoney, static_cast<int>(std::ceil(mode->gainMoney * 2.5f)));
  GameObject* withAds = game.Element("Settlement", "Button_Case_0");
  ASSERT_NE(withAds, nullptr);
  EXPECT_TRUE(withAds->activeInHierarchy());
  Text* offered = game.ui()->GetElement<Text>("Panel", "Settlement", "Money_Text", "test");
  ASSERT_NE(offered, nullptr);
  // The first settlement of the run opens the rating popup; the player closes it.
  GameObject* score = game.ui()->sundries.objectTeam.Get("Popup", "Score");
  ASSERT_NE(score, nullptr);
  EXPECT_TRUE(score->activeInHierarchy());
  ASSERT_TRUE(game.RunUntil([&] { return game.record()->money == money + mode->gainMoney; }, 800));
  game.Run(100);
  GameObject* close = Public_Ctrl::GetChild(score, "Close_Button");
  ASSERT_NE(close, nullptr);
  game.Tap(close);
  ASSERT_TRUE(game.RunUntil([&] { return !score->activeInHierarchy(); }, 400));
  // The multiplier button: back to the menu at once, the money comes after the advert's reward.
  money = game.record()->money;
  int multiple = game.gm()->multipleMoney;
  game.Tap(game.Element("Settlement", "MultipleReward_Button"));
  game.Run(2);
  EXPECT_TRUE(game.PanelUp("Menu"));
  EXPECT_EQ(game.record()->money, money);
  ASSERT_TRUE(game.RunUntil([&] { return game.record()->money == money + multiple; }, 1600));
}

TEST(ScenarioTossUp, TheBestHeightIsKeptPerFigureShownAsTheBestMarkerAndTheRatingPopupOpensOnce) {
  Game game("", 12, RecordAfterBothTutorials());
  ASSERT_TRUE(game.loaded());
  Mode_TossUp* mode = StartTossGame(game);
  ASSERT_NE(mode, nullptr);
  FirstToss(game);
  ASSERT_TRUE(CatchAndToss(game, mode));
  ASSERT_TRUE(game.RunUntil([&] { return game.PanelUp("Settlement") || game.PanelUp("Revive"); }, 4000));
  float best = game.record()->figureDatas[0].tossUpBestValue;
  EXPECT_GT(best, 0.3f);
  EXPECT_FLOAT_EQ(game.record()->figureDatas[1].tossUpBestValue, 0) << "the other figures keep their own";
  ASSERT_TRUE(game.RunUntil([&] { return game.PanelUp("Settlement"); }, 1600));
  GameObject* score = game.ui()->sundries.objectTeam.Get("Popup", "Score");
  ASSERT_TRUE(score && score->activeInHierarchy());
  game.Run(100);
  game.Tap(Public_Ctrl::GetChild(score, "Close_Button"));
  ASSERT_TRUE(game.RunUntil([&] { return !score->activeInHierarchy(); }, 400));
  game.Tap(game.Element("Settlement", "Return_Button"));

  // The next game starts with the stored best and shows it on the best marker.
  mode = StartTossGame(game);
  ASSERT_NE(mode, nullptr);
  EXPECT_FLOAT_EQ(mode->bestTopValue, best);
  TapSky(game);
  game.Run(3);
  GameObject* scale = game.Element("Game", "TossUp_Scale_Case");
  ASSERT_NE(scale, nullptr);
  Text* bestText = Public_Ctrl::GetChild<Text>(Public_Ctrl::GetChild(scale, "BestRecord_Image"), "Text");
  ASSERT_NE(bestText, nullptr);
  std::string expected;
  Mode_TossUp::FormatMetres(best, expected);
  EXPECT_EQ(bestText->text, expected);
  // This game's settlement does not ask for a rating again.
  ASSERT_TRUE(game.RunUntil([&] { return game.PanelUp("Settlement"); }, 4000));
  game.Run(2);
  EXPECT_FALSE(score->activeInHierarchy());
}

TEST(ScenarioTossUp, ARevivedGameAfterTwoTossesGoesOnWithAnAutomaticToss) {
  Game game("", 14, RecordAfterBothTutorials());
  ASSERT_TRUE(game.loaded());
  Mode_TossUp* mode = StartTossGame(game);
  ASSERT_NE(mode, nullptr);
  FirstToss(game);
  ASSERT_TRUE(CatchAndToss(game, mode));
  ASSERT_EQ(mode->touchCount, 2);
  ASSERT_TRUE(game.RunUntil([&] { return game.PanelUp("Revive"); }, 2000));
  EXPECT_EQ(game.gm()->canReviveCount, 0);
  game.Run(100);
  game.Tap(game.Element("Revive", "Revive_Button"));
  ASSERT_TRUE(game.RunUntil([&] { return game.gm()->gameState == GameState::Run && mode->isActive; }, 1600));
  EXPECT_TRUE(game.PanelUp("Game"));
  EXPECT_LT(mode->gameTime, 0.1f);  // the clock starts again from 0
  // Nobody taps: the item leaves the hand by itself.
  ASSERT_TRUE(game.RunUntil([&] { return mode->touchCount == 3; }, 20));
  EXPECT_FALSE(mode->isAutoToss);
  // A second ground hit offers no second revive.
  ASSERT_TRUE(game.RunUntil([&] { return game.gm()->gameState == GameState::Finish; }, 2000));
  ASSERT_TRUE(game.RunUntil([&] { return game.PanelUp("Settlement"); }, 200));
}

TEST(ScenarioTossUp, TheFirstTossGameTeachesWithTheGuideHandAndSlowMotionUntilTheCatch) {
  // A fresh player: the bot wins the tutorial game, then the player plays the first toss game alone.
  Game game("perfect", 3);
  ASSERT_TRUE(game.loaded());
  ASSERT_TRUE(game.RunUntil([&] { return Toss(game) && game.gm()->gameState == GameState::Run; }, 12000));
  game.bot()->Enable(Autoplay::Aim::None);
  Mode_TossUp* mode = Toss(game);
  EXPECT_TRUE(game.gm()->isTeach);
  ASSERT_TRUE(game.RunUntil([&] { return mode->AcceptsToss(); }, 200));
  game.Run(1);
  GameObject* hand = game.Element("Game", "ClickHand_Case");
  ASSERT_NE(hand, nullptr);
  EXPECT_TRUE(hand->activeInHierarchy()) << "the hand shows where to tap before the first toss";
  FirstToss(game);
  ASSERT_EQ(mode->touchCount, 1);
  EXPECT_FALSE(hand->activeInHierarchy());
  // On the way down, low enough to be caught: the game all but stops and the hand comes back.
  ASSERT_TRUE(game.RunUntil([&] { return Time::timeScale() < 0.01f; }, 400));
  EXPECT_TRUE(hand->activeInHierarchy());
  EXPECT_LE(mode->sceneValue(), 0.32f * mode->currentTopValue);
  game.Run(200);  // it waits for the player
  EXPECT_EQ(mode->touchCount, 1);
  EXPECT_EQ(mode->gameStage, 4);
  ASSERT_TRUE(game.RunUntil([&] { return mode->canControl; }, 200)) << "the lock runs out in real time";
  FirstToss(game);
  EXPECT_EQ(mode->touchCount, 2);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
  EXPECT_FALSE(hand->activeInHierarchy());
}
