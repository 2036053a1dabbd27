// The rhythm game through the real game scene: started from the menu's mode row (the host's --mode),
// played by hand-made taps or the autoplay bot, on the shipped score or on a small score put in its place.
#include <gtest/gtest.h>

#include <functional>

#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "modes/rhythm/Mode_Rhythm_0.h"
#include "units/Figure_Ctrl_0.h"
#include "scenario/scenario_rig.h"

using scenario::Game;

namespace {

constexpr int kFramesPerGame = 12000;  // 150 s at 80 frames per second; a game with its level-ups takes about 75

Mode_Rhythm_0* Rhythm() {
  GameObject* o = GameObject::Find("/Modes/Mode_Rhythm_0");
  return o ? o->GetComponent<Mode_Rhythm_0>() : nullptr;
}

float MusicTime() { return Rhythm()->audioSource->time(); }

using scenario::LogTail;

// A score of `cells` cells of `interval` seconds on the shipped music, with beats at `beats`.
MusicsScoreData SmallScore(int cells, float interval, std::initializer_list<int> beats) {
  ClipScoreData score("HoistBounce.ogg", cells, "test");
  score.timeInterval = interval;
  for (int b : beats) score.SetItem(b, 1);
  MusicsScoreData all;
  all.Add(score);
  return all;
}

// A game that goes straight into the rhythm mode with `scores` in place of the shipped score file.
std::unique_ptr<Game> RhythmGame(const std::string& autoplay, std::function<void(Mode_Rhythm_0&)> prepare = nullptr) {
  auto game = std::make_unique<Game>(autoplay, 17, scenario::RecordAfterTutorial(), "Rhythm_0", [prepare] {
    if (prepare && Rhythm()) prepare(*Rhythm());
  });
  return game;
}

bool Playing(Game& game) {
  Mode_Rhythm_0* m = Rhythm();
  return game.gm()->gameState == GameState::Run && game.gm()->currentMode == m && m->isActive;
}

// After a won game: the TossUp bonus game running, or the settlement.
bool HandedOver(Game& game) {
  Mode_Base* m = game.gm()->currentMode;
  return game.PanelUp("Settlement") || (m && m->modeType() == "TossUp" && game.gm()->gameState == GameState::Run);
}

void TapScreen(Game& game) {
  game.engine().InjectTap(static_cast<float>(Screen::width()) / 2, static_cast<float>(Screen::height()) * 0.7f);
}

}  // namespace

TEST(ScenarioRhythm, NotesSpawnOneSecondBeforeTheirCellAndTheGameEndsOneSecondBeforeTheLastCell) {
  // Cells of 0.5 s: beats at 2.0 s and 3.5 s; 12 cells end the score at 6 s, the game at 5 s of music.
  auto game = RhythmGame("", [](Mode_Rhythm_0& m) { m.musicsScoreData = SmallScore(12, 0.5f, {4, 7}); });
  ASSERT_TRUE(game->loaded());
  ASSERT_TRUE(game->RunUntil([&] { return Playing(*game); }, 400)) << LogTail();
  Mode_Rhythm_0* mode = Rhythm();
  const float step = 1.5f * 0.0125f;  // one frame, and the fixed step's lag behind it

  ASSERT_TRUE(game->RunUntil([&] { return !mode->rhythmDatas.empty(); }, 400));
  EXPECT_GE(MusicTime(), 1.0f);
  EXPECT_LE(MusicTime(), 1.0f + step);
  ASSERT_TRUE(game->RunUntil([&] { return mode->rhythmDatas.size() == 2 || (mode->rhythmDatas.empty() && mode->missCount == 1); }, 400));
  // The second beat (cell 7) spawns at 2.5 s; the first note has expired by then (at 2.0 s, its cell time).
  ASSERT_TRUE(game->RunUntil([&] { return mode->missCount == 1 && !mode->rhythmDatas.empty(); }, 400));
  EXPECT_GE(MusicTime(), 2.5f);
  EXPECT_LE(MusicTime(), 2.5f + step);
  // Each beat spawned once: the working copy has no beat left, the score file's copy keeps both.
  EXPECT_EQ(mode->clipScoreData.Item(4), 0);
  EXPECT_EQ(mode->clipScoreData.Item(7), 0);
  EXPECT_EQ(mode->musicsScoreData->Item(0)->Item(4), 1);

  ASSERT_TRUE(game->RunUntil([&] { return !mode->isActive; }, 800));
  EXPECT_GE(MusicTime(), 5.0f);
  EXPECT_LE(MusicTime(), 5.0f + step);
  EXPECT_EQ(mode->missCount, 2);
  // Won with nothing more to play: the hand-over follows.
  ASSERT_TRUE(game->RunUntil([&] { return HandedOver(*game); }, 800)) << LogTail();
}

TEST(ScenarioRhythm, TapsAreJudgedOnTheOldestNote) {
  // Beats at 2, 3, 4 and 5 s: a note lives from 1 s before its beat to the beat.
  auto game = RhythmGame("", [](Mode_Rhythm_0& m) { m.musicsScoreData = SmallScore(28, 0.25f, {8, 12, 16, 20}); });
  ASSERT_TRUE(game->loaded());
  ASSERT_TRUE(game->RunUntil([&] { return Playing(*game); }, 400)) << LogTail();
  Mode_Rhythm_0* mode = Rhythm();
  const int expBefore = game->record()->figureDatas[0].exp;
  const int force = PlayerStorageData_Ctrl::instance->currentFigureForce();

  // A tap with no live note does nothing.
  game->Run(20);
  ASSERT_TRUE(mode->rhythmDatas.empty());
  TapScreen(*game);
  game->Run(2);
  EXPECT_EQ(mode->missCount + mode->goodCount + mode->perfectCount, 0);
  EXPECT_TRUE(mode->isActive);

  // Far too early (the note has just appeared): a miss; the note turns red, shrinks and goes.
  ASSERT_TRUE(game->RunUntil([&] { return !mode->rhythmDatas.empty(); }, 400));
  RhythmPack_0 first = mode->rhythmDatas.front();
  TapScreen(*game);
  game->Run(1);
  EXPECT_EQ(mode->missCount, 1);
  EXPECT_TRUE(mode->rhythmDatas.empty());
  EXPECT_EQ(first.image->color.g, first.image->color.b);
  EXPECT_LT(first.image->color.g, 0.5f);
  EXPECT_GT(first.image->color.r, 0.9f);
  game->Run(30);
  EXPECT_FALSE(first.circleRhythm_Ctrl->gameObject()->activeSelf());

  // On the point: Good, the figure's force in experience at once, a green note and the word by the point.
  ASSERT_TRUE(game->RunUntil([&] { return !mode->rhythmDatas.empty() && mode->rhythmDatas.front().progress >= 1; }, 400));
  EXPECT_LT(mode->rhythmDatas.front().progress, 1.02f);
  Image* note = mode->rhythmDatas.front().image;
  TapScreen(*game);
  game->Run(1);
  EXPECT_EQ(mode->goodCount, 1);
  EXPECT_EQ(game->record()->figureDatas[0].exp, expBefore + force);
  EXPECT_GT(note->color.g, note->color.r);
  Text* word = game->ui()->GetElement<Text>("Panel", "Game", "Judge_Text", "test");
  ASSERT_NE(word, nullptr);
  EXPECT_TRUE(word->gameObject()->activeInHierarchy());
  EXPECT_EQ(word->text, "Good");

  // After the point and before expiry: still Good.
  ASSERT_TRUE(game->RunUntil([&] { return !mode->rhythmDatas.empty() && mode->rhythmDatas.front().progress >= 1.25f; }, 400));
  TapScreen(*game);
  game->Run(1);
  EXPECT_EQ(mode->goodCount, 2);

  // Inside the perfect window: Perfect, force × 1.5 (halves to even), a blue note and the burst.
  ASSERT_TRUE(game->RunUntil([&] { return !mode->rhythmDatas.empty() && mode->rhythmDatas.front().state() == 4; }, 400));
  note = mode->rhythmDatas.front().image;
  TapScreen(*game);
  game->Run(1);
  EXPECT_EQ(mode->perfectCount, 1);
  EXPECT_EQ(game->record()->figureDatas[0].exp, expBefore + 2 * force + Mode_Rhythm_0::HitExp(force, true));
  EXPECT_GT(note->color.b, note->color.r);
  EXPECT_EQ(word->text, "Perfect");
  EXPECT_TRUE(game->ui()->GetElement("Panel", "Game", "JudgeBurst_Image", "test")->activeInHierarchy());
  EXPECT_EQ(mode->missCount, 1);
}

TEST(ScenarioRhythm, PerfectBotPlaysTheShippedScoreGainsLevelsAndHandsOverAfterTheWin) {
  auto game = RhythmGame("perfect");
  ASSERT_TRUE(game->loaded());
  ASSERT_TRUE(game->RunUntil([&] { return Playing(*game); }, 400)) << LogTail();
  Mode_Rhythm_0* mode = Rhythm();
  int beats = 0;
  for (int cell : mode->clipScoreData.datas) beats += cell;
  ASSERT_GT(beats, 20);
  const FigureStorageData before = game->record()->figureDatas[0];

  // Sample each hit's dance: never the same twice in a row.
  int hits = 0, repeats = 0;
  std::optional<DoubleFloatPack> last;
  ASSERT_TRUE(game->RunUntil(
      [&] {
        if (mode->perfectCount + mode->goodCount > hits) {
          hits = mode->perfectCount + mode->goodCount;
          if (last && mode->lastDoubleFloatPack && last->value_1 == mode->lastDoubleFloatPack->value_1) ++repeats;
          last = mode->lastDoubleFloatPack;
        }
        return !mode->isActive;
      },
      kFramesPerGame))
      << LogTail();
  EXPECT_EQ(mode->perfectCount, beats);
  EXPECT_EQ(mode->goodCount, 0);
  EXPECT_EQ(mode->missCount, 0);
  EXPECT_EQ(hits, beats);
  EXPECT_EQ(repeats, 0);
  ASSERT_TRUE(last.has_value());
  EXPECT_EQ(last->value_0, 4);

  // The win takes its level-ups one at a time, then hands over to the TossUp bonus game behind a fade.
  ASSERT_TRUE(game->RunUntil(
      [&] {
        return game->PanelUp("Settlement") ||
               (game->gm()->currentMode && game->gm()->currentMode->modeType() == "TossUp" &&
                game->gm()->gameState == GameState::Run);
      },
      kFramesPerGame))
      << LogTail();
  const FigureStorageData& after = game->record()->figureDatas[0];
  EXPECT_GE(after.level, before.level + 2);
  EXPECT_FALSE(game->gm()->JudgeFigureCanUpLevel());  // every level the experience paid for was taken
  ASSERT_FALSE(game->PanelUp("Settlement")) << "the won game showed the settlement instead of handing over\n" << LogTail();
  EXPECT_FALSE(game->engine().log().Contains("找不到模式"));
  EXPECT_EQ(game->gm()->currentMode->modeType(), "TossUp");
  EXPECT_FALSE(mode->isActive);
  // The bot plays the toss game on to its own settlement.
  ASSERT_TRUE(game->RunUntil([&] { return game->PanelUp("Settlement"); }, kFramesPerGame)) << LogTail();
}

TEST(ScenarioRhythm, MissBotLetsEveryNoteExpireAndTheGameStillEndsAsWon) {
  auto game = RhythmGame("miss", [](Mode_Rhythm_0& m) { m.musicsScoreData = SmallScore(24, 0.25f, {6, 8, 9, 14, 19}); });
  ASSERT_TRUE(game->loaded());
  ASSERT_TRUE(game->RunUntil([&] { return Playing(*game); }, 400)) << LogTail();
  Mode_Rhythm_0* mode = Rhythm();
  const FigureStorageData before = game->record()->figureDatas[0];
  ASSERT_TRUE(game->RunUntil([&] { return !mode->isActive; }, 2000)) << LogTail();
  EXPECT_EQ(mode->missCount, 5);
  EXPECT_EQ(mode->goodCount + mode->perfectCount, 0);
  EXPECT_EQ(game->record()->figureDatas[0].exp, before.exp);
  EXPECT_EQ(game->record()->figureDatas[0].level, before.level);
  // Won all the same: the hand-over, a settlement, and the bot returns to the menu, where the held item's
  // mode is current again.
  ASSERT_TRUE(game->RunUntil([&] { return HandedOver(*game); }, 800)) << LogTail();
  ASSERT_TRUE(game->RunUntil([&] { return game->OnMenu(); }, kFramesPerGame)) << LogTail();
  EXPECT_EQ(game->gm()->currentMode->modeType(), "AutoArrow");
}

TEST(ScenarioRhythm, BadScoresLogOneLineAndFinishAsWonWithNothingToPlay) {
  struct Case {
    const char* name;
    std::function<void(Mode_Rhythm_0&)> prepare;
    const char* says;
  };
  const Case cases[] = {
      {"no score file", [](Mode_Rhythm_0& m) { m.musicsScoreData.reset(); }, "missing or unreadable"},
      {"no score", [](Mode_Rhythm_0& m) { m.musicsScoreData = MusicsScoreData(); }, "holds no score"},
      {"no cells", [](Mode_Rhythm_0& m) { m.musicsScoreData = SmallScore(0, 0.25f, {}); }, "has no cells"},
      {"interval 0", [](Mode_Rhythm_0& m) { m.musicsScoreData = SmallScore(8, 0, {2}); }, "cell interval"},
      {"negative interval", [](Mode_Rhythm_0& m) { m.musicsScoreData = SmallScore(8, -0.5f, {2}); }, "cell interval"},
      {"music missing",
       [](Mode_Rhythm_0& m) {
         MusicsScoreData s = SmallScore(8, 0.25f, {2});
         s.Item(0)->name = "NoSuchSong.ogg";
         m.musicsScoreData = s;
       },
       "cannot be found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto game = RhythmGame("", c.prepare);
    ASSERT_TRUE(game->loaded());
    ASSERT_TRUE(game->RunUntil([&] { return game->gm()->currentMode == Rhythm(); }, 400)) << LogTail();
    Mode_Rhythm_0* mode = Rhythm();
    EXPECT_FALSE(mode->isActive);
    EXPECT_EQ(game->LogCount("Mode_Rhythm_0:"), 1) << LogTail();
    EXPECT_EQ(game->LogCount(c.says), 1) << LogTail();
    ASSERT_TRUE(game->RunUntil([&] { return HandedOver(*game); }, 800)) << LogTail();
    EXPECT_TRUE(mode->rhythmDatas.empty());
    game->Run(120);  // the hand-over's fade and start
    // The menu stays usable: back to it, and a mode starts from the row.
    game->gm()->GameBackToMenu();
    game->Run(100);
    ASSERT_TRUE(game->PanelUp("Menu"));
    game->Tap(game->Element("Menu", "Mode_AutoArrow_Button"));
    game->Run(2);
    EXPECT_EQ(game->gm()->gameState, GameState::Run);
    EXPECT_EQ(game->gm()->currentMode->modeType(), "AutoArrow");
  }
}

TEST(ScenarioRhythm, ALostGameOffersTheReviveThenSettlesWithTheExperienceDropped) {
  // The mode never loses by itself; its lost path still offers the revive once and then settles.
  auto game = RhythmGame("");
  ASSERT_TRUE(game->loaded());
  ASSERT_TRUE(game->RunUntil([&] { return Playing(*game); }, 400)) << LogTail();
  ASSERT_TRUE(NimbusAdsInstance::canShowAds());
  Mode_Rhythm_0* mode = Rhythm();
  PlayerStorageData_Ctrl::instance->viceExp += 7;  // provisional experience of the lost game
  mode->FinishGame(false);
  EXPECT_FALSE(mode->isActive);
  ASSERT_TRUE(game->RunUntil([&] { return game->PanelUp("Revive"); }, 400)) << LogTail();
  EXPECT_EQ(game->gm()->canReviveCount, 0);
  // The countdown runs out: the settlement, the provisional experience dropped.
  ASSERT_TRUE(game->RunUntil([&] { return game->PanelUp("Settlement"); }, 1200)) << LogTail();
  EXPECT_EQ(PlayerStorageData_Ctrl::instance->viceExp, game->record()->figureDatas[0].exp);
  EXPECT_EQ(game->ui()->GetElement<Text>("Panel", "Settlement", "Title_Text", "test")->text, "Try Again!");
}

TEST(ScenarioRhythm, AHitDancesAndTheFigureSwaysOnWithTheBeatBetweenHits) {
  auto game = RhythmGame("", [](Mode_Rhythm_0& m) { m.musicsScoreData = SmallScore(40, 0.25f, {8}); });
  ASSERT_TRUE(game->loaded());
  ASSERT_TRUE(game->RunUntil([&] { return Playing(*game); }, 400)) << LogTail();
  Mode_Rhythm_0* mode = Rhythm();
  Figure_Ctrl_0* figure = game->gm()->currentBody();
  ASSERT_NE(figure, nullptr);
  Animator* anime = figure->anime();
  ASSERT_NE(anime, nullptr);
  ASSERT_TRUE(game->RunUntil([&] { return !mode->rhythmDatas.empty() && mode->rhythmDatas.front().progress >= 1; }, 400));
  TapScreen(*game);
  game->Run(1);
  ASSERT_EQ(mode->goodCount, 1);
  ASSERT_TRUE(mode->lastDoubleFloatPack.has_value());
  game->Run(2);
  EXPECT_EQ(anime->currentStateName(), "Dance" + std::to_string(static_cast<int>(mode->lastDoubleFloatPack->value_1)));
  EXPECT_FALSE(mode->figureFreeDance);
  // After the hit's quick moves the figure sways on its own: the dance keeps moving its arm.
  ASSERT_TRUE(game->RunUntil([&] { return mode->figureFreeDance; }, 100));
  Transform* arm = anime->transform()->Find("Arm_R");
  ASSERT_NE(arm, nullptr);
  float lo = 1e9f, hi = -1e9f;
  for (int i = 0; i < 80; ++i) {
    game->Run(1);
    float z = arm->localEulerAngles().z;
    lo = std::min(lo, z);
    hi = std::max(hi, z);
  }
  EXPECT_GT(hi - lo, 20.f);
  EXPECT_TRUE(anime->currentStateName().rfind("Dance", 0) == 0);
  // The moves come from "Blend", which the mode drives: held still, the dance holds its pose.
  mode->figureFreeDance = false;
  anime->SetFloat("Blend", 0.5f);
  game->Run(2);
  const float held = arm->localEulerAngles().z;
  for (int i = 0; i < 40; ++i) {
    game->Run(1);
    EXPECT_NEAR(arm->localEulerAngles().z, held, 0.5f);
  }
}
