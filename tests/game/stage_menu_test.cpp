// The menu's figure cards: one per figure, the slide directions, the snap of an interrupted slide, and
// the shop arrows.
#include "engine/core/Input.h"
#include "stage_rig.h"

class FigureMenu : public StageRig {
protected:
  Vector2 CardPos(int i) {
    return Find("FigureData_Case")->transform()->GetChild(i)->gameObject()->GetComponent<RectTransform>()->anchoredPosition();
  }
  float W() const { return static_cast<float>(Screen::width()); }
  UiManager* ui() { return UiManager::instance; }
};

TEST_F(FigureMenu, ThereIsACardPerFigureAndTheFirstSlidesInFromTheRight) {
  Load();
  EXPECT_EQ(Find("FigureData_Case")->transform()->childCount(), 3);
  EXPECT_EQ(ui()->currentFigureData_CaseIndex, 0);
  Seconds(0.5f);
  EXPECT_EQ(CardPos(0), Vector2(0, 0));
  EXPECT_GT(CardPos(1).x, W()) << "a card never shown stays at its rest place, off screen";
}

TEST_F(FigureMenu, SlidesGoByDirectionAndAnInterruptedOneSnapsOut) {
  Load();
  Seconds(0.5f);
  ui()->SwitchFigureData_Case(1);
  EXPECT_EQ(ui()->currentFigureData_CaseIndex, 1) << "set at once";
  EXPECT_NEAR(CardPos(1).x, W(), 0.5f);
  Seconds(0.1f);
  EXPECT_GT(CardPos(1).x, 0);
  EXPECT_LT(CardPos(0).x, 0);
  // Interrupted: card 0 snaps out to the left, card 1 leaves from the centre, card 2 comes from the right.
  ui()->SwitchFigureData_Case(2);
  EXPECT_NEAR(CardPos(0).x, -W(), 0.5f);
  EXPECT_NEAR(CardPos(1).x, 0, 0.5f);
  EXPECT_NEAR(CardPos(2).x, W(), 0.5f);
  Seconds(0.4f);
  EXPECT_NEAR(CardPos(2).x, 0, 0.5f);
  EXPECT_NEAR(CardPos(1).x, -W(), 0.5f);

  // Back down: card 1 enters from the left and card 2 leaves to the right.
  ui()->SwitchFigureData_Case(1);
  EXPECT_NEAR(CardPos(1).x, -W(), 0.5f);
  Seconds(0.4f);
  EXPECT_NEAR(CardPos(1).x, 0, 0.5f);
  EXPECT_NEAR(CardPos(2).x, W(), 0.5f);
}

TEST_F(FigureMenu, IndexesAreClampedAndTheCardOnScreenIsLeftAlone) {
  Load();
  Seconds(0.5f);
  ui()->SwitchFigureData_Case(7);
  EXPECT_EQ(ui()->currentFigureData_CaseIndex, 2);
  Seconds(0.1f);
  const Vector2 midway = CardPos(2);
  ui()->SwitchFigureData_Case(2);  // no change, not even to the running slide
  EXPECT_EQ(CardPos(2), midway);
  ui()->SwitchFigureData_Case(-1);
  EXPECT_EQ(ui()->currentFigureData_CaseIndex, 0);
}

TEST_F(FigureMenu, TheArrowsDimAtTheEndsOfTheRoster) {
  Load();
  Image* left = Find("LeftArrow_Image")->GetComponent<Image>();
  Image* right = Find("RightArrow_Image")->GetComponent<Image>();
  ui()->ArrowShopArrowPerformance(Vector2(0, 0));
  Seconds(0.3f);
  EXPECT_NEAR(left->color.a, 0.32f, 1e-4f);
  EXPECT_NEAR(right->color.a, 1, 1e-4f);
  EXPECT_TRUE(Logged("要改"));
  ui()->ArrowShopArrowPerformance(Vector2(1, 0));
  Seconds(0.3f);
  EXPECT_NEAR(left->color.a, 1, 1e-4f);
  EXPECT_NEAR(right->color.a, 0.32f, 1e-4f);
  ui()->ArrowShopArrowPerformance(Vector2(0.5f, 0));
  Seconds(0.3f);
  EXPECT_NEAR(left->color.a, 1, 1e-4f);
  EXPECT_NEAR(right->color.a, 1, 1e-4f) << "from half-lit back to opaque";
}
