// Pausing a running game and the background music, through the real game scene: the back key (or the
// pause control, or the window losing focus) freezes every mode and the resume carries on where it
// stopped; going back to the menu from the pause pays nothing, now or later. The menu loop plays on the
// menu, the TossUp loop in the toss game, nothing under the rhythm game's own music, nothing with the
// sound off; every start lands in the null device's log.
#include <gtest/gtest.h>

#include <string>

#include "data/PlayerStorageData_Ctrl.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "game/AudioManager.h"
#include "modes/rhythm/Mode_Rhythm_0.h"
#include "scenario/scenario_rig.h"

using scenario::Game;
using Track = AudioManager::MusicTrack;

namespace {

constexpr int kFramesPerGame = 12000;

void PressKey(Game& game, const char* key) {
  hoist::InputEvent e;
  e.type = hoist::InputEvent::Type::Key;
  e.key = key;
  game.engine().InjectEvent(e);
  game.Run(1);
}

// What a frozen game must keep: the mode's phase, the money, the experience, the frame's game time.
struct Snapshot {
  int stage = 0;
  int money = 0;
  int exp = 0;
  int viceExp = 0;
  float modeTime = 0;
  float runTime = 0;
  bool operator==(const Snapshot&) const = default;
};

Snapshot Take(Game& game) {
  Snapshot s;
  s.stage = game.gm()->currentMode->gameStage;
  s.money = game.record()->money;
  s.exp = game.record()->figureDatas[0].exp + 1000 * game.record()->figureDatas[0].level;
  s.viceExp = PlayerStorageData_Ctrl::instance->viceExp;
  s.modeTime = game.gm()->currentMode->currentTime;
  s.runTime = Time::time();
  return s;
}

struct ModeCase {
  const char* mode;      // the host's --mode ("" for the menu's own mode, AutoArrow)
  int framesIn;          // how far into the game the pause comes
};

const ModeCase kModes[] = {
    {"", 300},           // AutoArrow, in the middle of its rounds
    {"Arrow", 300},
    {"Rhythm_0", 1200},  // 15 s into the music
    {"WheelSurf", 600},  // the wheel has stopped and the figure dances: the 30 experience are still to come
};

class PauseEachMode : public ::testing::TestWithParam<ModeCase> {};

TEST_P(PauseEachMode, TheBackKeyFreezesTheGameTheResumeGoesOnAndLeavingPaysNothing) {
  const ModeCase c = GetParam();
  for (const bool quit : {false, true}) {
    SCOPED_TRACE(quit ? "back to the menu" : "resume");
    Game game("perfect", 23, scenario::RecordAfterTutorial(), c.mode);
    ASSERT_TRUE(game.loaded());
    ASSERT_TRUE(game.RunUntil([&] { return game.gm()->gameState == GameState::Run; }, 1200));
    const int moneyBefore = game.record()->money;
    const int expBefore = game.record()->figureDatas[0].exp;
    const int levelBefore = game.record()->figureDatas[0].level;
    game.Run(c.framesIn);
    ASSERT_EQ(game.gm()->gameState, GameState::Run);
    EXPECT_TRUE(game.ui()->PauseControl()->activeInHierarchy());
    const float scale = Time::timeScale();

    PressKey(game, "Escape");
    ASSERT_TRUE(game.gm()->isPaused());
    game.bot()->Enable(Autoplay::Aim::None);  // from here the test is the player
    EXPECT_TRUE(game.ui()->pauseScreenShown());
    EXPECT_FALSE(game.ui()->PauseControl()->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0);
    const Snapshot frozen = Take(game);
    // What the game had paid before the pause stays paid (the rhythm game pays each hit as it comes);
    // nothing is added after it.
    const int moneyAtPause = game.record()->money;
    const int expAtPause = game.record()->figureDatas[0].exp;
    const int levelAtPause = game.record()->figureDatas[0].level;
    Mode_Rhythm_0* rhythm = dynamic_cast<Mode_Rhythm_0*>(game.gm()->currentMode);
    const float musicAt = rhythm ? rhythm->audioSource->time() : 0;
    if (rhythm) {
      EXPECT_TRUE(rhythm->audioSource->isPaused());
    }
    game.Run(1600);  // 20 s: longer than any round, show or spin
    EXPECT_EQ(Take(game), frozen);
    if (rhythm) {
      EXPECT_EQ(rhythm->audioSource->time(), musicAt);
    }
    EXPECT_TRUE(game.gm()->isPaused());

    if (!quit) {
      game.Tap(game.ui()->PauseScreen()->FindDescendant("Resume_Button"));
      game.Run(2);
      EXPECT_FALSE(game.gm()->isPaused());
      EXPECT_FALSE(game.ui()->pauseScreenShown());
      EXPECT_EQ(Time::timeScale(), scale);
      if (rhythm) {
        EXPECT_TRUE(rhythm->audioSource->isPlaying());
      }
      game.Run(400);
      EXPECT_NE(Take(game).runTime, frozen.runTime);
      game.bot()->Enable(Autoplay::Aim::Perfect);
      // The game goes on to its end as it would have.
      EXPECT_TRUE(game.RunUntil([&] { return game.gm()->gameState != GameState::Run ||
                                             game.record()->figureDatas[0].exp != expBefore; }, kFramesPerGame));
      continue;
    }
    game.Tap(game.ui()->PauseScreen()->FindDescendant("ToMenu_Button"));
    game.Run(2);
    EXPECT_FALSE(game.gm()->isPaused());
    EXPECT_EQ(game.gm()->gameState, GameState::Idle);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(game.ui()->PauseControl()->activeSelf());
    if (rhythm) {
      EXPECT_FALSE(rhythm->audioSource->isPlaying());
    }
    game.Run(2000);  // whatever the game had planned would have happened by now
    EXPECT_TRUE(game.PanelUp("Menu"));
    EXPECT_EQ(game.gm()->gameState, GameState::Idle);
    EXPECT_EQ(game.record()->money, moneyAtPause);
    EXPECT_EQ(game.record()->figureDatas[0].exp, expAtPause);
    EXPECT_EQ(game.record()->figureDatas[0].level, levelAtPause);
    EXPECT_EQ(PlayerStorageData_Ctrl::instance->viceExp, expAtPause);  // the provisional part is dropped
    if (!rhythm) {
      // The other games pay only at their end (the wheel after its show): nothing at all was paid.
      EXPECT_EQ(game.record()->money, moneyBefore);
      EXPECT_EQ(game.record()->figureDatas[0].exp, expBefore);
      EXPECT_EQ(game.record()->figureDatas[0].level, levelBefore);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, PauseEachMode, ::testing::ValuesIn(kModes),
                         [](const ::testing::TestParamInfo<ModeCase>& i) {
                           return std::string(*i.param.mode ? i.param.mode : "AutoArrow");
                         });

TEST(ScenarioPause, TheControlAndTheFocusLossPauseOnlyARunningGameAndTheBackKeyResumes) {
  Game game("", 5, scenario::RecordAfterTutorial(), "Arrow");
  ASSERT_TRUE(game.RunUntil([&] { return game.gm()->gameState == GameState::Run; }, 1200));
  game.Run(10);
  game.Tap(game.ui()->PauseControl());
  game.Run(2);
  ASSERT_TRUE(game.gm()->isPaused());
  PressKey(game, "Escape");  // the back key on the pause screen resumes
  EXPECT_FALSE(game.gm()->isPaused());
  PressKey(game, UiManager::kFocusLostKey);
  EXPECT_TRUE(game.gm()->isPaused());
  PressKey(game, UiManager::kFocusLostKey);  // a second loss changes nothing
  EXPECT_TRUE(game.gm()->isPaused());
  game.Tap(game.ui()->PauseScreen()->FindDescendant("ToMenu_Button"));
  game.Run(2);
  ASSERT_EQ(game.gm()->gameState, GameState::Idle);
  // On the menu neither the focus loss nor the pause call does anything.
  PressKey(game, UiManager::kFocusLostKey);
  game.gm()->PauseGame();
  EXPECT_FALSE(game.gm()->isPaused());
  EXPECT_FALSE(game.ui()->pauseScreenShown());
  EXPECT_FALSE(game.ui()->PauseControl()->activeSelf());
}

TEST(ScenarioPause, TheSettlementOfAGameThatKeepsRunningIsNotPaused) {
  // The rhythm game keeps the state at Run behind its settlement: its buttons answer there, no pause.
  Game game("perfect", 8, scenario::RecordAfterTutorial(), "Rhythm_0");
  ASSERT_TRUE(game.RunUntil([&] { return game.PanelUp("Settlement"); }, kFramesPerGame));
  game.bot()->Enable(Autoplay::Aim::None);
  PressKey(game, "Escape");
  EXPECT_FALSE(game.gm()->isPaused());
  PressKey(game, UiManager::kFocusLostKey);
  EXPECT_FALSE(game.gm()->isPaused());
  EXPECT_FALSE(game.ui()->PauseControl()->activeSelf());
}

int Starts(const std::string& fragment) {
  const auto* log = hoist::AudioSystem::Get().device().startedLog();
  int n = 0;
  if (log)
    for (const auto& s : *log) n += s.clip.find(fragment) != std::string::npos;
  return n;
}

TEST(ScenarioMusic, TheMenuLoopTheTossUpLoopAndSilenceUnderTheRhythmMusic) {
  {
    Game game("perfect", 31, R"({"isBeenPlayAutoArrow":true,"isBeenPlayTossUp":true})");
    ASSERT_TRUE(game.RunUntil([&] { return game.PanelUp("Menu") && game.gm()->gameState == GameState::Idle; }, 1200));
    game.Run(200);  // the fade in (1.2 s)
    AudioManager* am = AudioManager::instance;
    EXPECT_EQ(am->currentMusic(), Track::Menu);
    EXPECT_NEAR(am->musicLevel(Track::Menu), am->musicVolume, 1e-4);
    EXPECT_EQ(Starts("Music/Menu.ogg"), 1);
    // A won AutoArrow game hands over to TossUp: the loops cross-fade.
    ASSERT_TRUE(game.RunUntil([&] { return game.gm()->currentMode->modeType() == "TossUp" &&
                                           game.gm()->gameState == GameState::Run; }, kFramesPerGame));
    game.Run(20);
    EXPECT_EQ(am->currentMusic(), Track::TossUp);
    EXPECT_GT(am->musicLevel(Track::Menu), 0);  // still fading out
    EXPECT_LT(am->musicLevel(Track::Menu), am->musicVolume);
    game.Run(200);
    EXPECT_EQ(am->musicLevel(Track::Menu), 0);
    EXPECT_NEAR(am->musicLevel(Track::TossUp), am->musicVolume, 1e-4);
    EXPECT_EQ(Starts("Music/TossUp.ogg"), 1);
    // Sound off: the music fades away and nothing starts.
    game.gm()->SetVoice(false);
    game.Run(200);
    EXPECT_EQ(am->currentMusic(), Track::None);
    EXPECT_EQ(am->musicLevel(Track::TossUp), 0);
  }
  {
    Game game("perfect", 32, scenario::RecordAfterTutorial(), "Rhythm_0");
    ASSERT_TRUE(game.RunUntil([&] { return game.gm()->gameState == GameState::Run; }, 1200));
    game.Run(200);
    EXPECT_EQ(AudioManager::instance->currentMusic(), Track::None);
    EXPECT_EQ(AudioManager::instance->musicLevel(Track::Menu), 0);
    PressKey(game, "Escape");  // a pause lowers nothing that is not there, and starts nothing
    EXPECT_EQ(AudioManager::instance->currentMusic(), Track::None);
  }
}

// The tutorial's tap hand runs on unscaled time (the tutorial slows the game almost to a stop), but a pause
// freezes it with the game, and the resume sets it going again.
TEST(ScenarioPause, TheTutorialsHandWaitsWhileTheGameIsPaused) {
  Game game("", 3, "", "");
  ASSERT_TRUE(game.loaded());
  ASSERT_TRUE(game.RunUntil([&] { return game.gm()->gameState == GameState::Run && game.gm()->isTeach; }, 400));
  GameObject* click = game.Element("Game", "ClickHand_Case");
  ASSERT_NE(click, nullptr);
  ASSERT_TRUE(game.RunUntil([&] { return click->activeInHierarchy(); }, 2000));
  RectTransform* hand = click->FindDescendant("Hand")->GetComponent<RectTransform>();
  ASSERT_NE(hand, nullptr);
  PressKey(game, "Escape");
  ASSERT_TRUE(game.gm()->isPaused());
  const float still = hand->anchoredPosition().y;
  for (int f = 0; f < 80; ++f) {
    game.Run(1);
    ASSERT_EQ(hand->anchoredPosition().y, still) << "the hand moved under the pause, frame " << f;
  }
  PressKey(game, "Escape");
  ASSERT_FALSE(game.gm()->isPaused());
  bool moved = false;
  for (int f = 0; f < 40 && !moved; ++f) {
    game.Run(1);
    moved = hand->anchoredPosition().y != still;
  }
  EXPECT_TRUE(moved) << "the hand goes on after the resume";
}

}  // namespace
