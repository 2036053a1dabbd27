// What a new player reads and hears through the real game scene: the first-play hint of each mode until
// the first success there and never again, even after a reload; the language chosen in the settings
// relabelling the screen at once and again after a reload; the rhythm game's hits and misses heard (the
// null sound device keeps what was started).
#include <gtest/gtest.h>

#include <string>

#include "data/PlayerStorageData_Ctrl.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "localization/Localization_Ctrl.h"
#include "modes/rhythm/Mode_Rhythm_0.h"
#include "modes/tossup/Mode_TossUp.h"
#include "scenario/scenario_rig.h"

using scenario::Game;

namespace {

constexpr int kFramesPerGame = 12000;

int Starts(const std::string& fragment) {
  const auto* log = hoist::AudioSystem::Get().device().startedLog();
  int n = 0;
  if (log)
    for (const auto& s : *log) n += s.clip.find(fragment) != std::string::npos;
  return n;
}

struct HintCase {
  const char* mode;        // the host's --mode, or "TossUp" for the toss game after a won AutoArrow game
  const char* key;         // the word kept in the record
  const char* firstLine;   // what the line says first (English)
};

const HintCase kHints[] = {
    {"Arrow", "Arrow", "Hold\nthen let go in the green"},
    {"Rhythm_0", "Rhythm_0", "Tap when the note reaches the ring"},
    {"WheelSurf", "WheelSurf", "Spin for experience"},
    {"TossUp", "TossUp", "Tap to toss"},
};

class FirstPlayHint : public ::testing::TestWithParam<HintCase> {};

// A returning player (tutorial done) who never played the mode; the game runs with English words.
std::unique_ptr<Game> Start(const HintCase& c, const std::string& autoplay, const std::string& record) {
  const bool toss = std::string(c.mode) == "TossUp";
  auto game = std::make_unique<Game>(autoplay, 41, record, toss ? "" : c.mode, [] {
    if (Localization_Ctrl::instance) Localization_Ctrl::instance->_language = LanguageType::English;
  });
  return game;
}

bool InMode(Game& game, const char* mode) {
  return game.gm()->gameState == GameState::Run && game.gm()->currentMode->modeType().rfind(mode, 0) == 0;
}

TEST_P(FirstPlayHint, ShownUntilTheFirstSuccessAndNeverAgainAfterAReload) {
  const HintCase c = GetParam();
  std::string saved;
  {
    // With nobody playing, the hint stays up: nothing has succeeded.
    auto game = Start(c, std::string(c.mode) == "TossUp" ? "perfect" : "", R"({"isBeenPlayAutoArrow":true,"isBeenPlayTossUp":true})");
    if (std::string(c.mode) == "TossUp") {
      ASSERT_TRUE(game->RunUntil([&] { return InMode(*game, "TossUp"); }, kFramesPerGame));
      // The bot would toss at once: the player's own tap. The line says "toss" before the first toss and
      // "catch" after it.
      game->bot()->Enable(Autoplay::Aim::None);
      Mode_TossUp* toss = dynamic_cast<Mode_TossUp*>(game->gm()->currentMode);
      ASSERT_TRUE(game->RunUntil([&] { return toss->AcceptsToss(); }, 400));
      game->Run(1);
      if (toss->touchCount == 0) {
        EXPECT_EQ(game->ui()->shownHint, c.firstLine);
        game->engine().InjectTap(540, 1000);
        game->Run(3);
      }
      ASSERT_EQ(toss->touchCount, 1);
      game->Run(1);
      EXPECT_EQ(game->ui()->shownHint, "Tap to catch");
      EXPECT_FALSE(UiManager::HintDone(c.key));
      game->bot()->Enable(Autoplay::Aim::Perfect);
    } else {
      ASSERT_TRUE(game->RunUntil([&] { return InMode(*game, c.mode); }, 1200));
      game->Run(2);
      EXPECT_EQ(game->ui()->shownHint, c.firstLine);
      EXPECT_TRUE(game->ui()->HintLine()->activeInHierarchy());
      game->Run(300);
      if (std::string(c.mode) != "WheelSurf") {
        EXPECT_EQ(game->ui()->shownHint, c.firstLine);
      }
      EXPECT_FALSE(UiManager::HintDone(c.key));
      // Now the bot plays: the first success takes the line away and is kept.
      game->bot()->Enable(Autoplay::Aim::Perfect);
    }
    ASSERT_TRUE(game->RunUntil([&] { return UiManager::HintDone(c.key); }, kFramesPerGame));
    game->Run(1);
    EXPECT_EQ(game->ui()->shownHint, "");
    EXPECT_FALSE(game->ui()->HintLine()->activeSelf());
    game->Run(2);
    saved = game->record()->ToJson();
  }
  {
    // The next start of the game reads the record: the mode shows no hint any more.
    auto game = Start(c, "perfect", saved);
    EXPECT_TRUE(UiManager::HintDone(c.key));
    bool shown = false;
    ASSERT_TRUE(game->RunUntil([&] { return InMode(*game, c.mode); }, kFramesPerGame));
    for (int i = 0; i < 400; ++i) {
      game->Run(1);
      shown = shown || !game->ui()->shownHint.empty();
    }
    EXPECT_FALSE(shown);
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, FirstPlayHint, ::testing::ValuesIn(kHints),
                         [](const ::testing::TestParamInfo<HintCase>& i) { return std::string(i.param.mode); });

TEST(ScenarioHints, ARecordFromBeforeTheHintsAndAStrangeSundryReadBackAsNotDone) {
  Game game("", 3, R"({"isBeenPlayAutoArrow":true,"sundries":["EvaluateState","HintDone:","HintDone:Nope",7]})", "Arrow");
  ASSERT_TRUE(game.loaded());
  ASSERT_TRUE(game.RunUntil([&] { return InMode(game, "Arrow"); }, 1200));
  game.Run(2);
  EXPECT_FALSE(game.ui()->shownHint.empty());
  for (const char* mode : {"Arrow", "Rhythm_0", "TossUp", "WheelSurf"}) EXPECT_FALSE(UiManager::HintDone(mode)) << mode;
}

Text* OptionText(Game& game, const char* name) {
  GameObject* o = game.ui()->GetElement("Popup", "Option", name, "test");
  if (o && !o->GetComponent<Text>()) o = o->FindDescendant("Text");
  return o ? o->GetComponent<Text>() : nullptr;
}

TEST(ScenarioLanguage, TheSettingsChoiceRelabelsAtOnceAndSurvivesAReload) {
  std::string saved;
  {
    Game game("", 9, scenario::RecordAfterTutorial());
    ASSERT_TRUE(game.RunUntil([&] { return game.PanelUp("Menu") && game.gm()->gameState == GameState::Idle; }, 1200));
    game.ui()->OpenPopup("Option");
    game.Run(40);
    struct Step {
      const char* chip;
      const char* title;     // the popup's title
      const char* sound;     // the sound switch's label
      int language;          // the table column in use
    };
    const Step steps[] = {
        {"Language_English", "Settings", "Sound", 1},
        {"Language_Thai", "ตั้งค่า", "เสียง", 2},
        {"Language_Chinese", "设置", "声音", 0},
    };
    for (const Step& s : steps) {
      SCOPED_TRACE(s.chip);
      game.Tap(game.ui()->GetElement("Popup", "Option", s.chip, "test"));
      game.Run(3);
      EXPECT_EQ(Localization_Ctrl::instance->language(), s.language);
      EXPECT_EQ(OptionText(game, "Title_Text")->text, s.title);
      EXPECT_EQ(OptionText(game, "Voice_Text")->text, s.sound);
    }
    // The level line the code writes follows too.
    GameObject* level = game.ui()->GetElement("Panel", "Public", "Level_Text", "test");
    if (level && level->GetComponent<Text>()) {
      EXPECT_NE(level->GetComponent<Text>()->text.find("等级"), std::string::npos);
    }
    game.Run(2);
    saved = game.record()->ToJson();
  }
  {
    Game game("", 9, saved);
    game.Run(3);
    EXPECT_EQ(Localization_Ctrl::instance->language(), 0);
    game.ui()->OpenPopup("Option");
    game.Run(40);
    EXPECT_EQ(OptionText(game, "Title_Text")->text, "设置");
    // Auto gives the word back to the device.
    game.Tap(game.ui()->GetElement("Popup", "Option", "Language_Auto", "test"));
    game.Run(3);
    EXPECT_EQ(Localization_Ctrl::instance->_language, LanguageType::Auto);
    EXPECT_EQ(UiManager::StoredLanguage(), LanguageType::Auto);
    for (const std::string& s : game.record()->sundries) EXPECT_NE(s.rfind("Language:", 0), 0u) << s;
  }
}

TEST(ScenarioRhythmSounds, HitsAndMissesAreHeardAndNothingWithTheSoundOff) {
  {
    Game game("perfect", 17, scenario::RecordAfterTutorial(), "Rhythm_0");
    ASSERT_TRUE(game.RunUntil([&] { return InMode(game, "Rhythm_0"); }, 1200));
    auto* rhythm = dynamic_cast<Mode_Rhythm_0*>(game.gm()->currentMode);
    ASSERT_TRUE(game.RunUntil([&] { return rhythm->perfectCount >= 5; }, kFramesPerGame));
    EXPECT_EQ(Starts("Effect/HitPerfect.wav"), rhythm->perfectCount);
    EXPECT_EQ(Starts("Effect/HitGood.wav"), rhythm->goodCount);
  }
  {
    Game game("miss", 17, scenario::RecordAfterTutorial(), "Rhythm_0");
    ASSERT_TRUE(game.RunUntil([&] { return InMode(game, "Rhythm_0"); }, 1200));
    auto* rhythm = dynamic_cast<Mode_Rhythm_0*>(game.gm()->currentMode);
    ASSERT_TRUE(game.RunUntil([&] { return rhythm->missCount >= 2; }, kFramesPerGame));
    EXPECT_EQ(Starts("Effect/HitMiss.wav"), rhythm->missCount);
    EXPECT_EQ(Starts("Effect/HitPerfect.wav"), 0);
  }
  {
    Game game("perfect", 17, R"({"isBeenPlayAutoArrow":true,"haveVoice":false})", "Rhythm_0");
    ASSERT_TRUE(game.RunUntil([&] { return InMode(game, "Rhythm_0"); }, 1200));
    auto* rhythm = dynamic_cast<Mode_Rhythm_0*>(game.gm()->currentMode);
    ASSERT_TRUE(game.RunUntil([&] { return rhythm->perfectCount >= 3; }, kFramesPerGame));
    EXPECT_EQ(Starts("Effect/Hit"), 0);
    EXPECT_EQ(Starts("Music/"), 0);
  }
}

}  // namespace
