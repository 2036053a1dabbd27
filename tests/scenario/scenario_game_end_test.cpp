// The end of a game in every mode, through the real game scene: the revive offer's give-up settles and pays
// once however often it is tapped, a revive video closed early leaves the offer and its countdown running,
// a video that cannot be shown gives up at once, and the TossUp payout follows the figure's own level.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/ui/Text.h"
#include "localization/Localization_Ctrl.h"
#include "modes/tossup/Mode_TossUp.h"
#include "scenario/scenario_rig.h"

using scenario::Game;

namespace {

constexpr int kFrames = 9000;

// A player's tap on the sky (clear of every control).
void TapSky(Game& game) {
  game.engine().InjectTap(static_cast<float>(Screen::width()) / 2, static_cast<float>(Screen::height()) * 0.55f);
  game.Run(2);
}

Mode_TossUp* Toss(Game& game) { return game.gm() ? dynamic_cast<Mode_TossUp*>(game.gm()->currentMode) : nullptr; }

// Starts mode `type` from the menu as the mode row does, and waits until it takes input.
Mode_Base* StartMode(Game& game, const char* type) {
  EXPECT_TRUE(game.RunUntil([&] { return game.OnMenu(); }, 1200));
  EXPECT_TRUE(game.gm()->SwitchGameMode(type, false));
  game.gm()->InitGame();
  game.gm()->StartGame();
  Mode_Base* mode = game.gm()->currentMode;
  EXPECT_TRUE(game.RunUntil([&] { return mode->isActive; }, 200)) << type;
  return mode;
}

// Two tosses (the second caught in its window), then the item falls: the game ends with a revive offer.
void TwoTossesAndAFall(Game& game, Mode_TossUp* toss) {
  TapSky(game);
  float last = toss->sceneValue();
  ASSERT_TRUE(game.RunUntil(
      [&] {
        float v = toss->sceneValue();
        bool falling = v < last;
        last = v;
        return toss->AcceptsToss() && falling && toss->CatchWindowHolds(v, toss->touchCount);
      },
      1200));
  TapSky(game);
  ASSERT_EQ(toss->touchCount, 2);
}

// Ends the game of `type` as a loss (the TossUp game by its ground hit after two tosses).
void Lose(Game& game, const std::string& type) {
  if (type == "TossUp") {
    TwoTossesAndAFall(game, Toss(game));
    return;
  }
  game.gm()->currentMode->FinishGame(false);
}

std::string GainText(Game& game) {
  GameObject* gain = game.Element("Settlement", "Gain_Case");
  if (!gain || !gain->activeInHierarchy()) return "";
  GameObject* money = gain->FindDescendant("Money_Text");
  return money ? money->GetComponent<Text>()->text : "";
}

std::string NeedWholeVideo() {
  return Localization_Ctrl::TextOr("NeedWholeVideo", "", "Watch the whole video to get the reward");
}

struct ModeCase {
  const char* type;
  bool pays;  // the lost game's settlement pays money
};
const ModeCase kModes[] = {{"AutoArrow", true}, {"Arrow", false}, {"Rhythm_0", false}, {"TossUp", true}};

}  // namespace

TEST(ScenarioGameEnd, GivingUpTheReviveSettlesAndPaysOnceHoweverOftenItIsTapped) {
  for (const ModeCase& c : kModes) {
    SCOPED_TRACE(c.type);
    Game game("", 7, R"({"isBeenPlayAutoArrow":true,"isBeenPlayTossUp":true})");
    ASSERT_TRUE(game.loaded());
    StartMode(game, c.type);
    const int money = game.record()->money;
    Lose(game, c.type);
    ASSERT_TRUE(game.RunUntil([&] { return game.PanelUp("Revive"); }, 2000)) << scenario::LogTail();
    GameObject* giveUp = game.Element("Revive", "Continue_Button");
    ASSERT_NE(giveUp, nullptr);
    ASSERT_TRUE(game.RunUntil([&] { return giveUp->activeInHierarchy(); }, 400));
    game.Run(60);  // the button has faded in
    const int shownBefore = game.LogLines("Settlement");
    // The player taps "No Thanks" three times before the settlement is on screen.
    for (int i = 0; i < 3; ++i) {
      game.Tap(giveUp);
      game.Run(4);
    }
    ASSERT_TRUE(game.RunUntil([&] { return game.PanelUp("Settlement"); }, 400));
    game.Run(400);  // the coins land; a second payout would have come by now
    EXPECT_EQ(game.LogLines("Settlement") - shownBefore, 1) << "the settlement was shown more than once";
    const std::string gain = GainText(game);
    if (c.pays) {
      ASSERT_FALSE(gain.empty());
      EXPECT_EQ(game.record()->money - money, std::stoi(gain)) << "paid more than once";
      EXPECT_GT(std::stoi(gain), 0);
    } else {
      EXPECT_EQ(gain, "");
      EXPECT_EQ(game.record()->money, money);
    }
  }
}

TEST(ScenarioGameEnd, AReviveVideoClosedEarlyLeavesTheOfferAndItsCountdownRunning) {
  for (const ModeCase& c : kModes) {
    SCOPED_TRACE(c.type);
    Game game("", 7, R"({"isBeenPlayAutoArrow":true,"isBeenPlayTossUp":true})");
    ASSERT_TRUE(game.loaded());
    StartMode(game, c.type);
    Lose(game, c.type);
    ASSERT_TRUE(game.RunUntil([&] { return game.PanelUp("Revive"); }, 2000)) << scenario::LogTail();
    Text* seconds = game.ui()->GetElement<Text>("Panel", "Revive", "Progress_Text", "test");
    ASSERT_NE(seconds, nullptr);
    game.Run(160);  // 2 s of the countdown
    SubstituteSdk* sdk = scenario::Sdk();
    ASSERT_NE(sdk, nullptr);
    sdk->SetFillMode(SdkFillMode::CloseEarly);
    game.Tap(game.Element("Revive", "Revive_Button"));
    ASSERT_TRUE(game.RunUntil([&] { return sdk->screen() == SubstituteSdk::Screen::RewardedVideo; }, 10));
    const std::string during = seconds->text;
    ASSERT_TRUE(game.RunUntil([&] { return sdk->screen() == SubstituteSdk::Screen::None; }, 400));
    game.Run(3);
    EXPECT_EQ(game.ui()->lastToast, NeedWholeVideo());
    EXPECT_TRUE(game.PanelUp("Revive")) << "the offer stands after a video closed early";
    EXPECT_FALSE(game.PanelUp("Settlement"));
    EXPECT_EQ(seconds->text, during) << "the countdown waited for the video";
    // The countdown goes on from where it stood and ends in the settlement.
    game.Run(80);
    EXPECT_LT(std::stoi(seconds->text), std::stoi(during));
    ASSERT_TRUE(game.RunUntil([&] { return game.PanelUp("Settlement"); }, 900)) << "the countdown never ended";
    EXPECT_FALSE(game.gm()->gameState == GameState::Run && game.gm()->currentMode->isActive) << "no revive";
  }
}

TEST(ScenarioGameEnd, AReviveVideoThatCannotBeShownGivesUpAtOnceWithItsToast) {
  Game game("", 7, scenario::RecordAfterTutorial());
  ASSERT_TRUE(game.loaded());
  StartMode(game, "AutoArrow");
  const int money = game.record()->money;
  Lose(game, "AutoArrow");
  ASSERT_TRUE(game.RunUntil([&] { return game.PanelUp("Revive"); }, 2000));
  game.Run(80);
  scenario::Sdk()->SetFillMode(SdkFillMode::NoFill);
  game.Tap(game.Element("Revive", "Revive_Button"));
  game.Run(2);
  EXPECT_EQ(game.ui()->lastToast, NeedWholeVideo());
  ASSERT_TRUE(game.RunUntil([&] { return game.PanelUp("Settlement"); }, 100)) << "the give-up waited for the countdown";
  game.Run(400);
  EXPECT_EQ(game.record()->money - money, std::stoi(GainText(game)));
}

TEST(ScenarioGameEnd, TheTossUpPayoutFollowsTheFiguresOwnLevelNotItsTableRow) {
  // A figure of level 0 whose table row is two further on (hideLevel 2): one toss pays from level 0's gain.
  Game game("", 9, R"({"isBeenPlayAutoArrow":true,"isBeenPlayTossUp":true})");
  ASSERT_TRUE(game.loaded());
  ASSERT_TRUE(game.RunUntil([&] { return game.OnMenu(); }, 1200));
  FigureStorageData& figure = game.record()->figureDatas[0];
  figure.level = 0;
  figure.hideLevel = 2;
  auto* mode = dynamic_cast<Mode_TossUp*>(StartMode(game, "TossUp"));
  ASSERT_NE(mode, nullptr);
  TapSky(game);
  ASSERT_EQ(mode->touchCount, 1);
  ASSERT_TRUE(game.RunUntil([&] { return game.gm()->gameState == GameState::Finish; }, 4000));
  const float gain = static_cast<float>(PlayerStorageData_Ctrl::instance->GetPlayerMoneyGainByLevel(0));
  const float rowGain = static_cast<float>(PlayerStorageData_Ctrl::instance->GetPlayerMoneyGainByLevel(2));
  ASSERT_LT(gain, rowGain) << "the table must tell the two levels apart";
  const float f = Mode_TossUp::PayoutFactor(1, 3);
  EXPECT_GE(mode->gainMoney, static_cast<int>(std::ceil(f * gain)));
  EXPECT_LE(mode->gainMoney, static_cast<int>(std::ceil((f + 0.5f) * gain)));
  ASSERT_TRUE(game.RunUntil([&] { return game.PanelUp("Settlement"); }, 400));
  EXPECT_EQ(GainText(game), std::to_string(mode->gainMoney));
}
