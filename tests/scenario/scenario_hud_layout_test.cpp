// The HUD's top rows through the real game scene: the money box, the options button, the star ribbons, the
// level line, the experience bar and its stage points never overlap, whatever the level and the money.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenario/scenario_rig.h"

using scenario::Game;

namespace {

struct Box {
  std::string name;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

Box BoxOf(GameObject* o) {
  EXPECT_NE(o, nullptr);
  if (!o) return {};
  Vector3 c[4];
  o->GetComponent<RectTransform>()->GetWorldCorners(c);
  return {o->name, c[0].x, c[0].y, c[2].x, c[2].y};
}

bool Overlap(const Box& a, const Box& b) { return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1; }

}  // namespace

TEST(ScenarioHudLayout, TheTopRowsNeverOverlapAtAnyLevel) {
  Game game("", 3, scenario::RecordAfterTutorial());
  ASSERT_TRUE(game.loaded());
  ASSERT_TRUE(game.RunUntil([&] { return game.OnMenu(); }, 400));
  for (int level = 1; level <= 5; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    game.gm()->SetSkin(level - 1);
    game.ui()->SetLevelText(level);
    game.ui()->SetMoneyCase(9999999, 0);  // the widest money box
    game.Run(60);
    std::vector<Box> boxes;
    for (const char* name : {"Money_Case", "Coin_Image", "Level_Text", "Exp_Progress_Case", "Stages_Case",
                             "StarRibbon_Left", "StarRibbon_Right"})
      boxes.push_back(BoxOf(game.Element("Public", name)));
    boxes.push_back(BoxOf(game.Element("Menu", "Option_Button")));
    for (size_t i = 0; i < boxes.size(); ++i)
      for (size_t j = i + 1; j < boxes.size(); ++j) {
        if (boxes[i].name == "Money_Case" && boxes[j].name == "Coin_Image") continue;  // the coin is the box's own
        EXPECT_FALSE(Overlap(boxes[i], boxes[j])) << boxes[i].name << " overlaps " << boxes[j].name;
      }
    for (const Box& b : boxes) {
      EXPECT_GE(b.x0, 0) << b.name;
      EXPECT_LE(b.x1, Screen::width()) << b.name;
    }
  }
}
