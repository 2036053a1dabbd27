// Results of the force-bar modes through the real game scene: the level-up show's scene values, the Arrow
// mode's revive keeping the rounds already scored, settlements that never offer an advert paying nothing,
// the Arrow bar's number on screen, the bot leaving an Arrow settlement, and advert pacing that a
// headless run reproduces.
#include <gtest/gtest.h>

#include <vector>

#include "engine/backend/sdk/SubstituteSdk.h"
#include "engine/core/Input.h"
#include "modes/arrow/Mode_Arrow.h"
#include "scenario/scenario_rig.h"

using scenario::Game;

namespace {

using scenario::Sdk;

Mode_Arrow* StartArrow(Game& game) {
  EXPECT_TRUE(game.RunUntil([&] { return game.OnMenu(); }, 1200));
  EXPECT_TRUE(game.gm()->SwitchGameMode("Arrow", true));
  game.gm()->StartGame();
  auto* arrow = dynamic_cast<Mode_Arrow*>(game.gm()->currentMode);
  EXPECT_NE(arrow, nullptr);
  if (arrow) {
    EXPECT_TRUE(game.RunUntil([&] { return arrow->AcceptsStop(); }, 200));
  }
  return arrow;
}

void Pointer(Game& game, hoist::InputEvent::Type type) {
  hoist::InputEvent e;
  e.type = type;
  e.x = 540;
  e.y = 1100;
  game.engine().InjectEvent(e);
}

// One scoring release: the band is laid exactly under the bar's value at release.
void ScoreOneRound(Game& game, Mode_Arrow* arrow) {
  const int round = game.gm()->roundIndex;
  Pointer(game, hoist::InputEvent::Type::Down);
  ASSERT_TRUE(game.RunUntil([&] { return arrow->progress >= 0.3f; }, 2000));
  const float v = arrow->progress;
  arrow->SetForceStages({StagePack("good", v - 0.2f, v, Color::white())});
  Pointer(game, hoist::InputEvent::Type::Up);
  ASSERT_TRUE(game.RunUntil([&] { return game.gm()->roundIndex == round + 1 && (arrow->AcceptsStop() || round + 1 >= 3); }, 1600));
}

// Holding until the bar is full fails the game.
void Overcharge(Game& game, Mode_Arrow* arrow) {
  Pointer(game, hoist::InputEvent::Type::Down);
  ASSERT_TRUE(game.RunUntil([&] { return !arrow->isActive; }, 2000));
  Pointer(game, hoist::InputEvent::Type::Up);
}

bool Shown(GameObject* o) { return o && o->activeInHierarchy(); }

}  // namespace

TEST(ScenarioForceBar, TheLevelUpShowFindsItsYellowAndItsEasingInTheScene) {
  Game game("", 3, scenario::RecordAfterTutorial());
  ASSERT_TRUE(game.loaded());
  const Color yellow = game.gm()->sundries.colorGroup.Get("Yellow");
  EXPECT_FLOAT_EQ(yellow.r, 1);
  EXPECT_NEAR(yellow.g, 235 / 255.f, 1e-3f);
  EXPECT_NEAR(yellow.b, 4 / 255.f, 1e-3f);
  AnimationCurve* ease = game.gm()->curveGroup.Get("FastToSlow");
  ASSERT_NE(ease, nullptr);
  EXPECT_NEAR(ease->Evaluate(0), 0, 1e-4f);
  EXPECT_NEAR(ease->Evaluate(1), 1, 1e-4f);
  EXPECT_GT(ease->Evaluate(0.5f), 0.6f) << "fast first, slow at the end";
}

TEST(ScenarioForceBar, AnArrowReviveKeepsTheRoundsScoredAndItsSettlementOffersNoEmptyAdvert) {
  Game game("", 4, scenario::RecordAfterTutorial());
  ASSERT_TRUE(game.loaded());
  Mode_Arrow* arrow = StartArrow(game);
  ASSERT_NE(arrow, nullptr);
  const int real = game.record()->figureDatas[0].exp;
  ScoreOneRound(game, arrow);
  ASSERT_TRUE(game.RunUntil([&] { return PlayerStorageData_Ctrl::instance->viceExp > real; }, 800));
  const int scored = PlayerStorageData_Ctrl::instance->viceExp;

  // The force number stands on the screen next to the bar.
  GameObject* number = game.Element("Game", "Force_Text");
  ASSERT_NE(number, nullptr);
  Vector3 c[4];
  number->GetComponent<RectTransform>()->GetWorldCorners(c);
  EXPECT_GE(c[0].x, 0);
  EXPECT_LE(c[2].x, Screen::width()) << "the force number is drawn off the screen";

  Overcharge(game, arrow);
  EXPECT_EQ(game.gm()->gameState, GameState::Finish);
  ASSERT_TRUE(game.RunUntil([&] { return game.PanelUp("Revive"); }, 400));
  EXPECT_EQ(PlayerStorageData_Ctrl::instance->viceExp, scored) << "kept while the revive is offered";
  game.Run(100);
  game.Tap(game.Element("Revive", "Revive_Button"));
  ASSERT_TRUE(game.RunUntil([&] { return game.gm()->gameState == GameState::Run && arrow->AcceptsStop(); }, 1200));
  EXPECT_EQ(PlayerStorageData_Ctrl::instance->viceExp, scored) << "the revive dropped the rounds already scored";
  EXPECT_EQ(game.gm()->roundIndex, 1);

  // Lost again, with no revive left: the settlement drops the provisional experience and, with no payout
  // to multiply, shows the plain buttons although adverts could be shown.
  Overcharge(game, arrow);
  ASSERT_TRUE(game.RunUntil([&] { return game.PanelUp("Settlement"); }, 400));
  EXPECT_EQ(PlayerStorageData_Ctrl::instance->viceExp, real);
  ASSERT_TRUE(NimbusAdsInstance::canShowAds());
  EXPECT_FALSE(Shown(game.Element("Settlement", "Button_Case_0"))) << "an advert that pays 0";
  EXPECT_TRUE(Shown(game.Element("Settlement", "Button_Case_1")));
}

TEST(ScenarioForceBar, AWonArrowGameWithNothingToMultiplyShowsThePlainButtons) {
  Game game("", 6, scenario::RecordAfterTutorial());
  ASSERT_TRUE(game.loaded());
  PlayerStorageData_Ctrl::instance->isTossModeBeFinish = false;  // no TossUp hand-over: the settlement follows
  Mode_Arrow* arrow = StartArrow(game);
  ASSERT_NE(arrow, nullptr);
  for (int i = 0; i < 3 && !game.PanelUp("Settlement"); ++i) {
    if (game.gm()->roundIndex >= 3) break;
    ScoreOneRound(game, arrow);
  }
  ASSERT_TRUE(game.RunUntil([&] { return game.PanelUp("Settlement"); }, 9000));
  EXPECT_FALSE(Shown(game.Element("Settlement", "Button_Case_0")));
  EXPECT_TRUE(Shown(game.Element("Settlement", "Button_Case_1")));
}

TEST(ScenarioForceBar, TheBotLeavesAnArrowSettlement) {
  Game game("miss", 8, scenario::RecordAfterTutorial());
  ASSERT_TRUE(game.loaded());
  Mode_Arrow* arrow = StartArrow(game);
  ASSERT_NE(arrow, nullptr);
  ASSERT_TRUE(game.RunUntil([&] { return game.PanelUp("Settlement"); }, 4000));
  ASSERT_TRUE(game.RunUntil([&] { return game.OnMenu(); }, 800)) << "the bot stays on the settlement";
}

// Headless runs pace interstitials by their own clock: a long run shows some, and the same run again
// shows them on the same frames.
TEST(ScenarioForceBar, AHeadlessRunShowsItsInterstitialsOnTheSameFramesEachTime) {
  auto interstitialFrames = [] {
    std::vector<int> frames;
    Game game("good", 12, scenario::RecordAfterTutorial());
    EXPECT_TRUE(game.loaded());
    SubstituteSdk* sdk = Sdk();
    EXPECT_NE(sdk, nullptr);
    if (!sdk) return frames;
    bool was = false;
    for (int frame = 0; frame < 14000; ++frame) {
      game.Run(1);
      const bool on = sdk->screen() == SubstituteSdk::Screen::Interstitial;
      if (on && !was) frames.push_back(frame);
      was = on;
    }
    return frames;
  };
  const std::vector<int> first = interstitialFrames();
  EXPECT_FALSE(first.empty()) << "a headless run never shows an interstitial";
  EXPECT_EQ(interstitialFrames(), first);
}
