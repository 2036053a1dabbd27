// The menu's mode row and the host's --mode option, through the real game scene.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "localization/Localization_Text.h"
#include "scenario/scenario_rig.h"
#include "ui/ModeRow_Ctrl.h"

using scenario::Game;

namespace {

ModeRow_Ctrl* Row() {
  GameObject* o = GameObject::Find("/Canvas/Panel/Menu/Mode_Case");
  return o ? o->GetComponent<ModeRow_Ctrl>() : nullptr;
}

bool SceneHas(Game& game, const std::string& modeType) {
  for (Mode_Base* m : game.gm()->modePacks)
    if (m && m->modeType() == modeType) return true;
  return false;
}

void DropMode(const std::string& modeType) {
  auto& modes = GameManager::instance->modePacks;
  modes.erase(std::remove_if(modes.begin(), modes.end(), [&](Mode_Base* m) { return m && m->modeType() == modeType; }),
              modes.end());
}

}  // namespace

TEST(ModeRow, ShowsOneLabelledControlPerPlayableModeSideBySide) {
  Game game("", 3, scenario::RecordAfterTutorial());
  ASSERT_TRUE(game.loaded());
  ASSERT_TRUE(game.RunUntil([&] { return game.OnMenu(); }, 400));
  game.Run(2);
  ModeRow_Ctrl* row = Row();
  ASSERT_NE(row, nullptr);

  std::vector<RectTransform*> shown;
  for (ModeButton_Ctrl* entry : row->entries()) {
    SCOPED_TRACE(entry->modeType);
    // Shown exactly when the scene has the mode.
    EXPECT_EQ(entry->gameObject()->activeInHierarchy(), SceneHas(game, entry->modeType));
    if (!entry->gameObject()->activeInHierarchy()) continue;
    // The label comes from the table, not the prefab's placeholder.
    ASSERT_NE(entry->label, nullptr);
    EXPECT_EQ(entry->label->id, entry->labelId);
    Text* text = entry->label->text();
    ASSERT_NE(text, nullptr);
    EXPECT_FALSE(text->text.empty());
    EXPECT_NE(text->text, "Mode");
    EXPECT_NE(entry->iconImage->sprite, nullptr);
    shown.push_back(entry->GetComponent<RectTransform>());
  }
  // Every mode a player can start has a control (TossUp only follows a won game).
  for (Mode_Base* m : game.gm()->modePacks) {
    if (!m || m->modeType() == "TossUp") continue;
    std::string name = m->modeType().substr(0, m->modeType().find_last_not_of(' ') + 1);
    ModeButton_Ctrl* entry = row->Entry(name);
    EXPECT_TRUE(entry && entry->gameObject()->activeInHierarchy()) << "no control for " << m->modeType();
  }
  ASSERT_GE(shown.size(), 2u);
  // Side by side, left to right, without overlap, and inside the screen.
  for (size_t i = 0; i < shown.size(); ++i) {
    Vector3 c[4];
    shown[i]->GetWorldCorners(c);
    EXPECT_GE(c[0].x, 0);
    EXPECT_LE(c[2].x, static_cast<float>(Screen::width()));
    if (i == 0) continue;
    Vector3 prev[4];
    shown[i - 1]->GetWorldCorners(prev);
    EXPECT_LE(prev[2].x, c[0].x);
    EXPECT_FLOAT_EQ(prev[0].y, c[0].y);
  }
}

TEST(ModeRow, ATapStartsThatModeAndTheMenuReturnsToTheItemsMode) {
  Game game("", 4, scenario::RecordAfterTutorial());
  ASSERT_TRUE(game.loaded());
  ASSERT_TRUE(game.RunUntil([&] { return game.OnMenu(); }, 400));
  game.Run(100);  // the opening fade
  ASSERT_EQ(game.gm()->currentMode->modeType(), "AutoArrow");
  game.Tap(game.Element("Menu", "Mode_Arrow_Button"));
  game.Run(2);
  EXPECT_EQ(game.gm()->gameState, GameState::Run);
  ASSERT_NE(game.gm()->currentMode, nullptr);
  EXPECT_EQ(game.gm()->currentMode->modeType(), "Arrow");
  EXPECT_TRUE(game.PanelUp("Game"));
  EXPECT_FALSE(game.PanelUp("Menu"));
  EXPECT_EQ(game.gm()->roundIndex, 0);

  // A second tap on the (now hidden) row does nothing; back in the menu the held item's mode is current.
  EXPECT_FALSE(ModeRow_Ctrl::StartMode("AutoArrow"));
  EXPECT_EQ(game.gm()->currentMode->modeType(), "Arrow");
  game.gm()->GameBackToMenu();
  game.Run(2);
  EXPECT_TRUE(game.OnMenu());
  EXPECT_EQ(game.gm()->currentMode->modeType(), "AutoArrow");
}

TEST(ModeRow, HostModeOptionStartsTheNamedModeAtTheFirstMenu) {
  Game game("", 5, scenario::RecordAfterTutorial(), "Arrow");
  ASSERT_TRUE(game.loaded());
  ASSERT_TRUE(game.RunUntil([&] { return game.gm()->gameState == GameState::Run; }, 400));
  EXPECT_EQ(game.gm()->currentMode->modeType(), "Arrow");
  EXPECT_TRUE(game.PanelUp("Game"));
  // It acts once: the next return to the menu stays there.
  game.gm()->GameBackToMenu();
  game.Run(200);
  EXPECT_TRUE(game.OnMenu());
  EXPECT_EQ(game.gm()->currentMode->modeType(), "AutoArrow");
}

TEST(ModeRow, HostModeOptionForAModeTheSceneLacksLogsAndKeepsTheMenu) {
  Game game("", 6, scenario::RecordAfterTutorial(), "Arrow", [] { DropMode("Arrow"); });
  ASSERT_TRUE(game.loaded());
  ASSERT_TRUE(game.RunUntil([&] { return game.OnMenu(); }, 400));
  game.Run(50);
  EXPECT_TRUE(game.engine().log().Contains("找不到模式"));
  EXPECT_TRUE(game.OnMenu());
  EXPECT_EQ(game.gm()->currentMode->modeType(), "AutoArrow");
  // The control of the missing mode is hidden, the others still work.
  EXPECT_FALSE(Row()->Entry("Arrow")->gameObject()->activeInHierarchy());
  game.Tap(game.Element("Menu", "Mode_AutoArrow_Button"));
  game.Run(2);
  EXPECT_EQ(game.gm()->gameState, GameState::Run);
  EXPECT_EQ(game.gm()->currentMode->modeType(), "AutoArrow");
}
