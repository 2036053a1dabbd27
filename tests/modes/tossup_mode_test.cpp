// The TossUp mode's rules on the real scene: the catch window, how high each toss goes, the payout
// factor, the height label, and a game that still runs when the scene's toss content is missing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "modes/tossup/Mode_TossUp.h"
#include "scenario/scenario_rig.h"
#include "units/Unit_Base.h"
#include "util/Public_Ctrl.h"

using scenario::Game;

namespace {

Mode_TossUp* PreparedToss(Game& game) {
  EXPECT_TRUE(game.RunUntil([&] { return game.OnMenu(); }, 1200));
  EXPECT_TRUE(game.gm()->SwitchGameMode("TossUp", false));
  game.gm()->InitGame();
  return dynamic_cast<Mode_TossUp*>(game.gm()->currentMode);
}

const char* kReturning = R"({"isBeenPlayAutoArrow":true,"isBeenPlayTossUp":true})";

void TapSky(Game& game) {
  game.engine().InjectTap(static_cast<float>(Screen::width()) / 2, static_cast<float>(Screen::height()) * 0.55f);
}

}  // namespace

TEST(TossUpMode, TheCatchWindowNarrowsWithTheTossesMade) {
  // A rule of the tap's height and the tosses made: no scene needed (the game's top is 1 here).
  struct Case {
    int tosses;
    float value;
    bool caught;
  } cases[] = {
      {0, 99, true},       // the first toss is always taken
      {1, 0.64f, true},    // at exactly 64 % of the top with one toss made
      {1, 0.65f, false},
      {2, 0.319f, true},
      {2, 0.32f, false},   // at exactly 32 % with two or more it is refused
      {7, 0, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Mode_TossUp::CatchWindowHolds(c.value, c.tosses, 1), c.caught) << c.tosses << " " << c.value;
}

TEST(TossUpMode, EachTossClimbsByTheLevelTableWithTheExperienceBonus) {
  Game game("", 3, kReturning);
  ASSERT_TRUE(game.loaded());
  Mode_TossUp* mode = PreparedToss(game);
  ASSERT_NE(mode, nullptr);
  TossUpScene_Base* scene = mode->tossUpScene;
  ASSERT_GE(scene->tossUpStageDatas.size(), 15u);
  EXPECT_FLOAT_EQ(mode->NextTarget(0), scene->firstStage);
  FigureStorageData& figure = game.record()->figureDatas[0];
  scene->tossUpStageDatas = {{1, 0.5f, 0.2f}, {2, 1, 0}};
  struct Case {
    int level, exp, tosses;
    float lo, hi;
  } cases[] = {
      {0, 0, 1, 1.5f, 1.7f},   // 1 + 0.5 × 1 + [0, 0.2]
      {0, 0, 3, 2.5f, 2.7f},
      {1, 0, 2, 4, 4},         // 2 + 1 × 2
      {9, 0, 2, 4, 4},         // a level past the table's end uses its last row
      {-3, 0, 1, 1.5f, 1.7f},  // a broken negative level uses the first
  };
  for (const Case& c : cases) {
    figure.level = c.level;
    figure.exp = c.exp;
    for (int i = 0; i < 20; ++i) {
      float t = mode->NextTarget(c.tosses);
      EXPECT_GE(t, c.lo - 1e-4f) << c.level << " " << c.tosses;
      EXPECT_LE(t, c.hi + 1e-4f) << c.level << " " << c.tosses;
    }
  }
  // Experience at least one level's need (integer division) adds increment × (n − 1) per need.
  figure.level = 1;
  int need = PlayerStorageData_Ctrl::instance->LevelNeedExp(figure.levelCount());
  ASSERT_GT(need, 0);
  figure.exp = need * 2;
  EXPECT_FLOAT_EQ(mode->NextTarget(3), 2 + 1 * 3 + 1 * 2 * 2);
  figure.exp = need - 1;
  EXPECT_FLOAT_EQ(mode->NextTarget(3), 5);
}

TEST(TossUpMode, PayoutFactorAndHeightLabel) {
  struct Case {
    int touches, energy;
    float factor;
  } cases[] = {{0, 3, 0.4f}, {1, 5, 0.5f}, {2, 5, 1}, {9, 5, 1.5f}, {3, 0, 1.5f}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(Mode_TossUp::PayoutFactor(c.touches, c.energy), c.factor) << c.touches;
  std::string text;
  Mode_TossUp::FormatMetres(1.234f, text);
  EXPECT_EQ(text, "123.4M");
  Mode_TossUp::FormatMetres(0, text);
  EXPECT_EQ(text, "0.0M");
  Mode_TossUp::FormatMetres(std::nanf(""), text);
  EXPECT_EQ(text, "0.0M");
}

TEST(TossUpMode, AGameWithoutItemsStagesBandsOrLevelTableStillRunsToTheSettlement) {
  Game game("", 5, kReturning);
  ASSERT_TRUE(game.loaded());
  Mode_TossUp* mode = PreparedToss(game);
  ASSERT_NE(mode, nullptr);
  TossUpScene_Base* scene = mode->tossUpScene;
  mode->itemGroup.goodsDatas.clear();
  scene->tossUpStages.clear();
  scene->tossUpStageDatas.clear();
  scene->tossUpStageTimeDataGroup.stageTimePacks.clear();
  scene->tossUpStageMoveCurveDataGroup.tossUpStageMoveCurveDataPacks.clear();
  scene->tossUpStageRecordDataGroup.tossUpStageRecordPacks.clear();
  scene->itemScaleStage = 0;  // read as "already there", not a division by zero
  scene->itemPosStage = 0;
  game.record()->figureDatas[0].tossUpBestValue = std::nanf("");  // a damaged record
  game.gm()->InitGame();
  EXPECT_FLOAT_EQ(mode->bestTopValue, 0);
  game.gm()->StartGame();
  EXPECT_EQ(mode->currentItem, nullptr);
  ASSERT_TRUE(game.RunUntil([&] { return mode->AcceptsToss(); }, 200));
  TapSky(game);
  game.Run(2);
  EXPECT_EQ(mode->touchCount, 1);
  // The toss with no item still flies and ends on the ground, and the settlement pays.
  ASSERT_TRUE(game.RunUntil([&] { return game.PanelUp("Settlement"); }, 2000));
  EXPECT_GT(mode->gainMoney, 0);
  EXPECT_TRUE(std::isfinite(game.record()->figureDatas[0].tossUpBestValue));
  // A second game with later tosses: each missing piece was logged once, not once per game or per toss.
  game.gm()->InitGame();
  game.gm()->StartGame();
  ASSERT_TRUE(game.RunUntil([&] { return mode->AcceptsToss(); }, 200));
  float fallback = mode->NextTarget(1);
  EXPECT_TRUE(std::isfinite(fallback));
  EXPECT_GT(mode->NextTarget(2), fallback);
  int itemLines = 0, tableLines = 0;
  for (const std::string& line : Debug::Tail()) {
    itemLines += line.find("no toss item") != std::string::npos;
    tableLines += line.find("no level table") != std::string::npos;
  }
  EXPECT_EQ(itemLines, 1);
  EXPECT_EQ(tableLines, 1);
}

TEST(TossUpMode, ReferenceRecordBandsPutTheirMarkersOnWorldObjects) {
  Game game("", 6, kReturning);
  ASSERT_TRUE(game.loaded());
  Mode_TossUp* mode = PreparedToss(game);
  ASSERT_NE(mode, nullptr);
  TossUpScene_Base* scene = mode->tossUpScene;
  Transform* last = GameObject::Create("Last_Target")->transform();
  Transform* best = GameObject::Create("Best_Target")->transform();
  TossUpStageRecordDataPack pack;
  pack.minValue = 0;
  pack.maxValue = 100;
  pack.type = TossUpStageRecordDataType::Reference;
  pack.lastTarget = last;
  pack.bestTarget = best;
  scene->tossUpStageRecordDataGroup.tossUpStageRecordPacks = {pack};
  game.gm()->InitGame();
  Vector3 top = scene->topPoint->position();
  EXPECT_NEAR(best->position().y, top.y, 1e-4f) << "the best target starts at the top point";
  game.gm()->StartGame();
  ASSERT_TRUE(game.RunUntil([&] { return mode->AcceptsToss(); }, 200));
  TapSky(game);
  game.Run(30);  // rising
  ASSERT_GT(mode->currentTopValue, 0);
  Vector3 item = mode->currentItem->transform()->position();
  EXPECT_NEAR(last->position().y, item.y, 0.6f) << "the game's top follows the item while it climbs";
  EXPECT_NEAR(best->position().y, item.y, 0.6f) << "a new best too";
  GameObject* scale = game.Element("Game", "TossUp_Scale_Case");
  ASSERT_NE(scale, nullptr);
  auto* bestMarker = Public_Ctrl::GetChild<RectTransform>(scale, "BestRecord_Image");
  ASSERT_NE(bestMarker, nullptr);
  EXPECT_NEAR(bestMarker->anchoredPosition().y, 2 * Screen::height() * game.ui()->canvasRate().y, 0.5f)
      << "a reference band's best marker is put out of sight";
}
