// The menu on the shapes phones have, through the real game scene: the mode row is one of the rows
// anchored to the top (a tall screen moves it down with the HUD), it stays clear of the HUD's top band, and
// on a short screen it leaves the promoted game's button ("More Games") free, so a tap on that button
// opens the store page instead of starting a mode. In a game, the pause control stays under the level row's
// flags however far down a tall screen or a notch moves them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "data/PlayerStorageData_Ctrl.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/GameManager.h"
#include "input/Camera_Ctrl.h"
#include "scenario/scenario_rig.h"
#include "services/Interface_Ctrl.h"
#include "ui/LayoutCheck.h"
#include "ui/ModeRow_Ctrl.h"
#include "ui/UiManager.h"
#include "units/Figure_Ctrl_0.h"

using scenario::Game;

namespace {

struct Box {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

Box BoxOf(GameObject* o) {
  EXPECT_NE(o, nullptr);
  if (!o) return {};
  Vector3 c[4];
  o->GetComponent<RectTransform>()->GetWorldCorners(c);
  return {c[0].x, c[0].y, c[2].x, c[2].y};
}

bool Overlap(const Box& a, const Box& b) { return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1; }

GameObject* Find(const char* path) { return GameObject::Find(std::string("/Canvas/Panel/") + path); }

// The menu of a returning player on a `w` x `h` screen, with the promoted game's button shown.
void RunToMenu(Game& game) {
  ASSERT_TRUE(game.loaded());
  ASSERT_TRUE(game.RunUntil([&] { return game.PanelUp("Menu") && game.gm()->gameState == GameState::Idle; }, 400));
  ASSERT_NE(Interface_Ctrl::instance, nullptr);
  Interface_Ctrl::instance->SwitchOtherGame(true);
  game.Run(200);  // the fade in and the card's slide are over
}

}  // namespace

TEST(ScreenShapes, TheModeRowMovesWithTheTopRowsAndLeavesMoreGamesFree) {
  struct Shape {
    int w, h;
    float rowDrop;  // how far below its place on a 16:9 screen the row's top is, canvas units
  };
  float rowTopOn169 = 0;
  for (Shape s : {Shape{1080, 1920, 0}, Shape{1080, 2340, 80}, Shape{1080, 2400, 80}, Shape{1080, 1440, 0}}) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    Game game("", 3, scenario::RecordAfterTutorial(), "", nullptr, {s.w, s.h});
    RunToMenu(game);
    if (HasFatalFailure()) return;
    GameObject* row = Find("Menu/Mode_Case");
    ASSERT_NE(row, nullptr);
    RectTransform* rowRect = row->GetComponent<RectTransform>();
    const auto& top = game.ui()->topUis;
    EXPECT_NE(std::find(top.begin(), top.end(), rowRect), top.end()) << "the mode row is a top row";

    const Box rowBox = BoxOf(row);
    const float fromTop = static_cast<float>(Screen::height()) - rowBox.y1;
    if (s.h == 1920) {
      rowTopOn169 = fromTop;
    } else if (s.rowDrop > 0) {
      EXPECT_NEAR(fromTop - rowTopOn169, s.rowDrop, 0.5f);
    }

    for (const char* name : {"Public/Top_Case/Level_Text", "Public/Top_Case/Exp_Progress_Case",
                             "Public/Top_Case/StarRibbon_Left", "Public/Top_Case/StarRibbon_Right",
                             "Public/Top_Case/Money_Case", "Menu/Option_Button"})
      EXPECT_FALSE(Overlap(rowBox, BoxOf(Find(name)))) << "the mode row overlaps " << name;
    // Every control of the row, not only the row's rectangle, is clear of the promoted game's button.
    GameObject* other = Find("Menu/OtherGame");
    ASSERT_TRUE(other && other->activeInHierarchy());
    for (ModeButton_Ctrl* entry : row->GetComponent<ModeRow_Ctrl>()->entries()) {
      if (entry->gameObject()->activeInHierarchy()) {
        EXPECT_FALSE(Overlap(BoxOf(entry->gameObject()), BoxOf(other))) << entry->modeType << " covers More Games";
      }
    }

    // A tap on the promoted game's icon opens it and starts no mode.
    GameObject* icon = nullptr;
    for (const char* name : {"Kelvara", "Mirrowen", "Tosvik"}) {
      GameObject* o = Find((std::string("Menu/OtherGame/Case/") + name).c_str());
      if (o && o->activeInHierarchy()) icon = o;
    }
    ASSERT_NE(icon, nullptr);
    const std::string opened = icon->name;
    game.Tap(icon);
    game.Run(3);
    EXPECT_EQ(game.gm()->gameState, GameState::Idle);
    EXPECT_TRUE(game.PanelUp("Menu"));
    ASSERT_FALSE(game.record()->otherGameNames.empty());
    EXPECT_EQ(game.record()->otherGameNames.back(), opened);
  }
}

TEST(ScreenShapes, ASafeAreaThatArrivesLaterLaysTheScreensOutAgain) {
  // A 19.5:9 phone with a notch and a home bar; the insets come after the first frames, as the browser's
  // page tells them, and go again (a rotation back, a page without insets).
  Game game("", 3, scenario::RecordAfterTutorial(), "", nullptr, {1170, 2532});
  RunToMenu(game);
  if (HasFatalFailure()) return;
  auto top = [] { return BoxOf(Find("Public/Top_Case")).y1; };
  auto start = [] { return BoxOf(Find("Menu/Start_Button")).y0; };
  auto row = [] { return BoxOf(Find("Menu/Mode_Case")).y1; };
  const float top0 = top(), start0 = start(), row0 = row();
  for (const LayoutProblem& p : game.ui()->LayoutProblems()) ADD_FAILURE() << p.kind << " " << p.path << " " << p.with;

  game.engine().SetSafeArea(141, 102);
  game.Run(2);
  EXPECT_NEAR(top(), top0 - 141, 1) << "the HUD's top band moves out of the notch";
  EXPECT_NEAR(row(), row0 - 141, 1) << "the mode row moves with it";
  EXPECT_NEAR(start(), start0 + 102, 1) << "the start control moves above the home bar";
  EXPECT_NEAR(game.ui()->safeAreaTop, 141 * 1080.f / 1170.f, 0.01f);  // canvas units
  for (const LayoutProblem& p : game.ui()->LayoutProblems()) ADD_FAILURE() << p.kind << " " << p.path << " " << p.with;

  game.engine().SetSafeArea(0, 0);
  game.Run(2);
  EXPECT_NEAR(top(), top0, 0.5f);
  EXPECT_NEAR(start(), start0, 0.5f);
  EXPECT_NEAR(row(), row0, 0.5f);
}

TEST(ScreenShapes, TheCheckFindsAControlInTheInset) {
  // The same screen laid out without insets, checked against a notch: the options button and the money
  // box's row are in it.
  Game game("", 3, scenario::RecordAfterTutorial(), "", nullptr, {1170, 2532});
  RunToMenu(game);
  if (HasFatalFailure()) return;
  LayoutLimits limits = game.ui()->layoutLimits();
  limits.safeTop = 200;
  bool optionsInInset = false;
  for (const LayoutProblem& p : FindLayoutProblems(game.ui()->gameObject(), limits))
    optionsInInset = optionsInInset || (p.kind == "safeArea" && p.path == "/Canvas/Panel/Menu/Option_Button");
  EXPECT_TRUE(optionsInInset);
}

namespace {

// The shapes a game is checked on: 16:9, 19.5:9, 3:4, and a 19.5:9 phone with a notch and a home bar.
struct GameShape {
  int w, h;
  float notch, homeBar;  // screen pixels
  std::string Name() const { return std::to_string(w) + "x" + std::to_string(h) + (notch > 0 ? " with a notch" : ""); }
  void Apply(Game& game) const {
    if (notch > 0) game.engine().SetSafeArea(notch, homeBar);
  }
};
const GameShape kGameShapes[] = {{1080, 1920, 0, 0}, {1080, 2340, 0, 0}, {1080, 1440, 0, 0}, {1170, 2532, 141, 102}};

}  // namespace

TEST(ScreenShapes, ThePauseControlStaysUnderTheLevelRowsFlags) {
  float centreOn169 = 0;
  for (const GameShape& s : kGameShapes) {
    SCOPED_TRACE(s.Name());
    Game game("perfect", 3, scenario::RecordAfterTutorial(), "Arrow", nullptr, {s.w, s.h});
    ASSERT_TRUE(game.loaded());
    s.Apply(game);
    GameObject* control = nullptr;
    ASSERT_TRUE(game.RunUntil([&] {
      control = game.ui()->PauseControl();
      return game.gm()->gameState == GameState::Run && control->activeInHierarchy();
    }, 1200));
    game.Run(2);
    const Box box = BoxOf(control);
    for (const char* name : {"Public/Top_Case/StarRibbon_Left", "Public/Top_Case/Level_Text",
                             "Public/Top_Case/Exp_Progress_Case", "Public/Top_Case/Money_Case"})
      EXPECT_FALSE(Overlap(box, BoxOf(Find(name)))) << "the pause control overlaps " << name;
    const float fromTop = static_cast<float>(Screen::height()) - (box.y0 + box.y1) / 2;
    if (s.h == 1920) centreOn169 = fromTop;
    else EXPECT_GE(fromTop, centreOn169 - 0.5f) << "the control never climbs above its 16:9 place";
    for (const LayoutProblem& p : game.ui()->LayoutProblems())
      if (p.path.find("Pause_Button") != std::string::npos || p.with.find("Pause_Button") != std::string::npos)
        ADD_FAILURE() << p.kind << " " << p.path << " " << p.with;
  }
  // On a 16:9 screen it is where it always was: 400 canvas units below the top (1 unit is 1 pixel there).
  EXPECT_NEAR(centreOn169, 400, 0.5f);
}

TEST(ScreenShapes, TheForceBarKeepsClearOfTheFlagsAndItsHint) {
  for (const GameShape& s : kGameShapes) {
    SCOPED_TRACE(s.Name());
    Game game("", 3, scenario::RecordAfterTutorial(), "Arrow", nullptr, {s.w, s.h});
    ASSERT_TRUE(game.loaded());
    s.Apply(game);
    GameObject* hint = nullptr;
    ASSERT_TRUE(game.RunUntil([&] {
      hint = GameObject::Find("/Canvas/Hint_Case");
      return game.gm()->gameState == GameState::Run && hint && hint->activeInHierarchy();
    }, 1200)) << "the bar's hint shows to a player who has not stopped it yet";
    game.Run(2);
    GameObject* bar = Find("Game/ModeHud_Case/Force_Progress_Strip_Case");
    GameObject* caption = Find("Game/ModeHud_Case/Force_Progress_Strip_Case/MaxForce_Case/Caption_Text");
    ASSERT_TRUE(bar && caption && bar->activeInHierarchy());
    for (const char* name : {"Public/Top_Case/StarRibbon_Left", "Public/Top_Case/StarRibbon_Right",
                             "Public/Top_Case/Level_Text", "Public/Top_Case/Exp_Progress_Case"})
      EXPECT_FALSE(Overlap(BoxOf(caption), BoxOf(Find(name)))) << "the bar's \"Max\" is on " << name;
    EXPECT_FALSE(Overlap(BoxOf(hint), BoxOf(bar))) << "the hint line is on the bar";
    const Box line = BoxOf(hint);
    EXPECT_GE(line.x0, 0);
    EXPECT_LE(line.x1, static_cast<float>(Screen::width()));
  }
}

// The menu's view widens at once when the figure would touch a control: its screen box, worked out each
// frame from the parts' world boxes, is the one the camera gives corner by corner, and a figure moved down
// onto the start control widens the view, moved back lets it narrow again.
TEST(ScreenShapes, TheFiguresBoxFollowsItsPartsAndAFigureNearAControlWidensTheView) {
  Game game("", 3, scenario::RecordAfterTutorial(), "", nullptr, {1080, 1920});
  RunToMenu(game);
  if (HasFatalFailure()) return;
  GameManager* gm = game.gm();
  Figure_Ctrl_0* figure = gm->figureDataPacks[static_cast<size_t>(PlayerStorageData_Ctrl::instance->currentFigureIndex)].figure_Ctrl;
  ASSERT_NE(figure, nullptr);
  auto cornerByCorner = [&] {
    Camera* cam = Camera::main();
    bool any = false;
    ClearArea box;
    for (SpriteRenderer* r : figure->gameObject()->GetComponentsInChildren<SpriteRenderer>()) {
      if (!r->enabled() || !r->sprite || r->color.a < 0.3f) continue;
      const Rect b = r->worldBounds();
      const Vector3 lo = cam->WorldToScreenPoint(Vector3(b.x, b.y, 0));
      const Vector3 hi = cam->WorldToScreenPoint(Vector3(b.x + b.width, b.y + b.height, 0));
      if (!any) box = {"figure", lo.x, lo.y, hi.x, hi.y};
      box.x0 = std::min(box.x0, lo.x);
      box.y0 = std::min(box.y0, lo.y);
      box.x1 = std::max(box.x1, hi.x);
      box.y1 = std::max(box.y1, hi.y);
      any = true;
    }
    EXPECT_TRUE(any);
    return box;
  };
  auto figureBox = [&] {
    for (const ClearArea& a : game.ui()->layoutLimits().keepClear)
      if (a.name == "figure") return a;
    ADD_FAILURE() << "no figure box on the menu";
    return ClearArea{};
  };
  for (int frame = 0; frame < 40; ++frame) {  // the figure breathes
    SCOPED_TRACE(frame);
    game.Run(1);
    const ClearArea kept = figureBox(), each = cornerByCorner();
    EXPECT_EQ(kept.x0, each.x0);
    EXPECT_EQ(kept.y0, each.y0);
    EXPECT_EQ(kept.x1, each.x1);
    EXPECT_EQ(kept.y1, each.y1);
  }

  ASSERT_NE(Camera_Ctrl::instance, nullptr);
  const float rest = Camera_Ctrl::instance->sizeFactor;
  Transform* t = figure->transform();
  const Vector3 at = t->localPosition();
  t->SetLocalPosition(at + Vector3(0, -2.5f, 0));  // down onto the start control
  game.Run(1);
  EXPECT_GT(Camera_Ctrl::instance->sizeFactor, rest + 0.005f) << "the view widens at once";
  t->SetLocalPosition(at);
  game.Run(1);
  EXPECT_NEAR(Camera_Ctrl::instance->sizeFactor, rest, 0.05f) << "and narrows back";
}
