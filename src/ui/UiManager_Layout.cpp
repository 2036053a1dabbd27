// UiManager: the screens laid out for the phone's shape. The canvas is 1080 wide and as tall as the screen
// makes it (1440 on a 3:4 tablet, 1920 on 16:9, about 2340 on 19.5:9). The authored canvas is drawn for
// 1920; the tall screens' rows have already moved in by 80 (ShiftEdgeRows). This pass then keeps what the
// player taps clear of each other and of the reserved strips:
//   - the safe-area insets (a notch at the top, a home bar at the bottom): the rows anchored to an edge
//     move in by the inset, and nothing else is placed in them;
//   - the banner advert, which covers 150 units above the bottom inset;
//   - the menu: the mode row under the HUD's top band, the cross-promotion column ("More Games") under the
//     mode row, the figure's arrows under that column;
//   - the settlement and the revive offer: their buttons above the banner, the gained money above the
//     buttons, the titles inside the screen;
//   - the prize wheel and the Arrow mode's bar between the banner and the HUD's top band (smaller on a
//     short screen), the menu's lower block smaller on a short screen with its texts kept readable.
// Each run starts again from the positions the elements had before the first one, so a safe area that
// arrives later (the browser's page tells it once it is shown) lays the screens out afresh.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Host.h"
#include "engine/core/Input.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "input/Camera_Ctrl.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "data/PlayerStorageData_Ctrl.h"
#include "game/GameManager.h"
#include "units/Figure_Ctrl_0.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "ui/CanvasBox.h"
#include "ui/LayoutCheck.h"
#include "ui/UiManager.h"

using canvas_box::Box;
using canvas_box::BoxOf;
using canvas_box::MoveBy;
using canvas_box::RectOf;

namespace {

constexpr float kGap = 12;  // canvas units kept between two things a player taps
constexpr float kStartOverCards = 17;  // the start control's gap above the cards, as authored for 1920
constexpr float kLeastText = 28;       // canvas units: the least readable text size

RectTransform* Find(GameObject* root, const char* name) {
  GameObject* o = root ? root->FindDescendant(name) : nullptr;
  return RectOf(o);
}

// The lowest edge of the named elements below `root` (those it has), or `fallback`.
float LowestOf(GameObject* root, std::initializer_list<const char*> names, float fallback) {
  float low = fallback;
  for (const char* n : names)
    if (RectTransform* r = Find(root, n)) low = std::min(low, BoxOf(r).y0);
  return low;
}

// Lifts `mover` so that `lowest` (something inside it, or itself) starts at `floor` or higher.
void LiftAbove(RectTransform* mover, RectTransform* lowest, float floor) {
  if (!mover || !lowest) return;
  const float bottom = BoxOf(lowest).y0;
  if (bottom < floor) MoveBy(mover, 0, floor - bottom);
}

// Lowers `mover` so that its top (or `highest`'s) ends at `ceiling` or lower.
void DropBelow(RectTransform* mover, RectTransform* highest, float ceiling) {
  if (!mover || !highest) return;
  const float top = BoxOf(highest).y1;
  if (top > ceiling) MoveBy(mover, 0, ceiling - top);
}

}  // namespace

float UiManager::bannerTop() const { return safeAreaBottom + kBannerHeight; }

void UiManager::SetSafeArea(float topPixels, float bottomPixels) {
  const float scale = Screen::width() > 0 ? static_cast<float>(Screen::width()) / 1080.f : 1.f;
  safeAreaTop = std::max(0.f, topPixels) / scale;
  safeAreaBottom = std::max(0.f, bottomPixels) / scale;
  if (laidOut_) {
    LayOutScreen();
    LayOutGuides();
  }
}

void UiManager::FollowSafeArea() {
  if (!Engine::HasCurrent()) return;
  Engine* engine = Engine::Current();
  if (engine->safeAreaVersion() == safeAreaVersion_) return;
  safeAreaVersion_ = engine->safeAreaVersion();
  SetSafeArea(static_cast<float>(engine->safeArea().x), static_cast<float>(engine->safeArea().y));
}

void UiManager::RememberRest(RectTransform* r) {
  if (r && !rests_.count(r)) rests_[r] = r->anchoredPosition();
}

void UiManager::LayOutScreen() {
  GameObject* menu = sundries.objectTeam.Get("Panel", "Menu");
  GameObject* pub = sundries.objectTeam.Get("Panel", "Public");
  GameObject* settlement = sundries.objectTeam.Get("Panel", "Settlement");
  GameObject* revive = sundries.objectTeam.Get("Panel", "Revive");

  // Everything this pass may move, back where it was before the first pass.
  RectTransform* row = Find(menu, "Mode_Case");
  RectTransform* other = Find(menu, "OtherGame");
  RectTransform* leftArrow = Find(menu, "LeftArrow_Image");
  RectTransform* rightArrow = Find(menu, "RightArrow_Image");
  RectTransform* buttons0 = Find(settlement, "Button_Case_0");
  RectTransform* buttons1 = Find(settlement, "Button_Case_1");
  RectTransform* gain = Find(settlement, "Gain_Case");
  RectTransform* title = Find(settlement, "Title_Text");
  RectTransform* reviveCase = Find(revive, "Revive_Case");
  GameObject* game = sundries.objectTeam.Get("Panel", "Game");
  RectTransform* spin = Find(game, "WheelSpin_Button");
  RectTransform* back = Find(game, "WheelBack_Button");
  RectTransform* wheel = Find(game, "WheelSurf_Case");
  RectTransform* strip = Find(game, "Force_Progress_Strip_Case");
  std::vector<RectTransform*> moved = {row,     other, leftArrow, rightArrow, buttons0, buttons1, gain,
                                       title,   reviveCase, spin, back, wheel, strip};
  for (RectTransform* r : topUis) moved.push_back(r);
  for (RectTransform* r : downUis) moved.push_back(r);
  for (RectTransform* r : moved) RememberRest(r);
  for (auto& [r, p] : rests_) r->SetAnchoredPosition(p);
  laidOut_ = true;

  // A short screen (a 3:4 tablet) has a quarter less height for the same rows: the menu's lower block (the
  // start control and the cards) is drawn smaller, from 1 at 1920 units down to 0.75 at 1440, and stands
  // on the banner as before; the start control sits just above the cards. Texts in the block keep the
  // readable size (FitMenuTexts), the figure above it is fitted by the camera (FitFigure).
  const float canvasHeight = canvas_box::CanvasBox().y1;
  lowerScale_ = std::clamp(0.75f + 0.25f * (canvasHeight - 1440.f) / 480.f, 0.75f, 1.f);
  RectTransform* start = Find(menu, "Start_Button");
  RectTransform* cards = Find(menu, "Cards_Case");
  for (RectTransform* r : {start, cards})
    if (r) r->transform()->SetLocalScale(Vector3(lowerScale_, lowerScale_, 1));
  if (start && cards && lowerScale_ < 1) {
    const float cardsTop = BoxOf(cards).y1;
    MoveBy(start, 0, cardsTop + kStartOverCards - BoxOf(start).y0);
  }
  FitMenuTexts();

  // The safe area: the rows on the edges move in by the insets. The mode row is one of the top rows.
  for (RectTransform* r : topUis) MoveBy(r, 0, -safeAreaTop);
  for (RectTransform* r : downUis) MoveBy(r, 0, safeAreaBottom);

  const float canvasTop = canvas_box::CanvasBox().y1 - safeAreaTop;
  const float floor = bannerTop() + kGap;

  // The menu, from the top down: the HUD's top band, the mode row, "More Games", the figure's arrows.
  const float hudBottom =
      LowestOf(pub, {"Money_Case", "Level_Text", "Exp_Progress_Case", "StarRibbon_Left", "StarRibbon_Right"}, canvasTop);
  hudBottom_ = hudBottom;
  PlacePauseControl();
  DropBelow(row, row, hudBottom - kGap);
  if (row && other) DropBelow(other, other, BoxOf(row).y0 - kGap);
  if (other && leftArrow) {
    const float ceiling = BoxOf(other).y0 - kGap;
    const float lift = BoxOf(leftArrow).y1 - ceiling;
    if (lift > 0) {
      MoveBy(leftArrow, 0, -lift);
      MoveBy(rightArrow, 0, -lift);
    }
  }

  // The settlement: the buttons above the banner, the gained money above them, the title on the screen.
  LiftAbove(buttons0, Find(settlement, "Return_Button"), floor);
  if (buttons1) LiftAbove(buttons1, RectOf(buttons1->gameObject()->FindDescendant("Return_Button")), floor);
  if (gain) {
    float buttonsTop = floor;
    for (RectTransform* b : {buttons0, buttons1})
      if (b)
        for (const char* n : {"MultipleReward_Button", "Return_Button"})
          if (RectTransform* r = RectOf(b->gameObject()->FindDescendant(n))) buttonsTop = std::max(buttonsTop, BoxOf(r).y1);
    LiftAbove(gain, gain, buttonsTop + kGap);
  }
  DropBelow(title, title, canvasTop - kGap);

  // The revive offer: its give-up button above the banner, its title on the screen.
  if (reviveCase) {
    LiftAbove(reviveCase, Find(revive, "Continue_Button"), floor);
    DropBelow(reviveCase, Find(revive, "Title_Text"), canvasTop - kGap);
  }
  // The prize wheel: its controls above the banner. Where the wheel leaves no room for the back control
  // under the spin control (a short screen), it stands beside it on the left; where the wheel with its
  // pointer and its controls is taller than the room between the banner and the HUD's top band, it is
  // drawn smaller and stands on the banner.
  if (spin && back && wheel) {
    wheel->transform()->SetLocalScale(Vector3(1, 1, 1));
    LiftAbove(wheel, spin, floor);
    const Box b = BoxOf(back), sp = BoxOf(spin);
    if (b.y0 < floor) MoveBy(back, (sp.x0 - kGap - b.w() / 2) - b.cx(), sp.cy() - b.cy());
    RectTransform* pointer = Find(game, "Pointer_Image");
    auto top = [&] { return std::max(BoxOf(wheel).y1, pointer ? BoxOf(pointer).y1 : 0.f); };
    auto bottom = [&] { return std::min(BoxOf(spin).y0, BoxOf(back).y0); };
    const float ceiling = hudBottom - kGap;
    if (top() > ceiling) {
      const float s = std::clamp((ceiling - floor) / (top() - bottom()), 0.6f, 1.f);
      wheel->transform()->SetLocalScale(Vector3(s, s, 1));
      MoveBy(wheel, 0, floor - bottom());
    }
  }
  // The Arrow mode's bar with its best-force box: between the banner and the HUD's top band. Where its top
  // reaches into the band (a notch moved the band down) it moves down; where it is taller than the room
  // (a short screen) it is drawn smaller and stands on the banner.
  if (strip) {
    strip->transform()->SetLocalScale(Vector3(1, 1, 1));
    RectTransform* maxCase = Find(game, "MaxForce_Case");
    const float top = std::max(BoxOf(strip).y1, maxCase ? BoxOf(maxCase).y1 : 0.f), bottom = BoxOf(strip).y0;
    const float ceiling = hudBottom - kGap;
    const float over = top - ceiling;
    if (over > 0 && bottom - over >= floor) {
      MoveBy(strip, 0, -over);
    } else if (over > 0) {
      const float s = std::clamp((ceiling - floor) / (top - bottom), 0.6f, 1.f);
      strip->transform()->SetLocalScale(Vector3(s, s, 1));
      MoveBy(strip, 0, floor - BoxOf(strip).y0);
    }
  }
  if (Canvas* canvas = GetComponent<Canvas>()) canvas->RefreshLayout();
}

namespace {

// The menu's figure (with what it holds) on the screen, screen pixels; false when there is none to see.
bool FigureOnScreen(ClearArea& out) {
  GameManager* gm = GameManager::instance;
  PlayerStorageData_Ctrl* store = PlayerStorageData_Ctrl::instance;
  Camera* camera = Camera::main();
  if (!gm || !store || !camera || gm->gameState != GameState::Idle) return false;
  const int i = store->currentFigureIndex;
  if (i < 0 || i >= static_cast<int>(gm->figureDataPacks.size())) return false;
  Figure_Ctrl_0* figure = gm->figureDataPacks[static_cast<size_t>(i)].figure_Ctrl;
  if (!figure || !figure->gameObject()->activeInHierarchy()) return false;
  // The figure's parts, found again only when the tree or the components changed (this runs every frame
  // on the menu, and the figure only breathes).
  static struct {
    const GameObject* figure = nullptr;
    uint64_t tree = ~0ull, lives = ~0ull;
    std::vector<SpriteRenderer*> parts;
  } seen;
  if (seen.figure != figure->gameObject() || seen.tree != Transform::treeVersion() || seen.lives != Component::livesVersion()) {
    seen.parts = figure->gameObject()->GetComponentsInChildren<SpriteRenderer>();
    seen.figure = figure->gameObject();
    seen.tree = Transform::treeVersion();
    seen.lives = Component::livesVersion();
  }
  const Camera::ScreenMapping toScreen = camera->screenMapping();
  auto shown = [](const SpriteRenderer* r) { return r->enabled() && r->sprite && !(r->color.a < 0.3f); };
  // A camera that is not turned maps x and y each on its own and in order (no rounding step reverses two
  // values): the screen box of the parts is the mapping of their world boxes' box, two points for all.
  if (toScreen.cosA == 1 && toScreen.sinA == 0 && toScreen.halfHeight > 0) {
    bool any = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (SpriteRenderer* r : seen.parts) {
      if (!shown(r)) continue;
      const Rect b = r->worldBounds();
      const float bx1 = b.x + b.width, by1 = b.y + b.height;
      x0 = any ? std::min(x0, b.x) : b.x;
      y0 = any ? std::min(y0, b.y) : b.y;
      x1 = any ? std::max(x1, bx1) : bx1;
      y1 = any ? std::max(y1, by1) : by1;
      any = true;
    }
    if (!any) return false;
    if (std::isfinite(x0) && std::isfinite(y0) && std::isfinite(x1) && std::isfinite(y1)) {
      const Vector3 lo = toScreen.ToScreen(Vector3(x0, y0, 0)), hi = toScreen.ToScreen(Vector3(x1, y1, 0));
      out = {"figure", lo.x, lo.y, hi.x, hi.y};
      return true;
    }
  }
  bool any = false;
  for (SpriteRenderer* r : seen.parts) {
    if (!shown(r)) continue;
    const Rect b = r->worldBounds();
    const Vector3 lo = toScreen.ToScreen(Vector3(b.x, b.y, 0));
    const Vector3 hi = toScreen.ToScreen(Vector3(b.x + b.width, b.y + b.height, 0));
    if (!any) out = {"figure", lo.x, lo.y, hi.x, hi.y};
    out.x0 = std::min(out.x0, lo.x);
    out.y0 = std::min(out.y0, lo.y);
    out.x1 = std::max(out.x1, hi.x);
    out.y1 = std::max(out.y1, hi.y);
    any = true;
  }
  return any;
}

}  // namespace

void UiManager::FitMenuTexts() {
  GameObject* menu = sundries.objectTeam.Get("Panel", "Menu");
  for (const char* block : {"Start_Button", "Cards_Case"}) {
    GameObject* root = menu ? menu->FindDescendant(block) : nullptr;
    if (!root) continue;
    for (Text* t : root->GetComponentsInChildren<Text>(true)) {
      auto rest = fontRests_.try_emplace(t, t->fontSize).first->second;
      const float scale = std::fabs(t->transform()->lossyScale().y) /
                          std::max(1e-4f, std::fabs(root->transform()->parent()->lossyScale().y));
      t->fontSize = static_cast<float>(rest) * scale < kLeastText ? static_cast<int>(std::ceil(kLeastText / scale)) : rest;
    }
  }
}

void UiManager::FitFigure() {
  Camera_Ctrl* cam = Camera_Ctrl::instance;
  GameObject* menu = sundries.objectTeam.Get("Panel", "Menu");
  if (!cam) return;
  // Only the menu's view is widened: the games keep the views they were drawn for.
  const bool onMenu = menu && menu->activeInHierarchy() && GameManager::instance &&
                      GameManager::instance->gameState == GameState::Idle;
  if (!onMenu) {
    if (cam->sizeFactor != 1) cam->SetSizeFactor(1);
    return;
  }
  ClearArea figure;
  if (!popupNameList.empty() || !FigureOnScreen(figure)) return;
  // In canvas units: the figure's box, the start control's top below it, the mode row's bottom above it.
  const float scale = Screen::width() > 0 ? static_cast<float>(Screen::width()) / 1080.f : 1.f;
  const float centre = canvas_box::CanvasBox().y1 / 2;  // the camera looks at the middle of the screen
  const float above = figure.y1 / scale - centre, below = centre - figure.y0 / scale;
  RectTransform* start = finds_.FindRect(menu, "Start_Button");
  RectTransform* row = finds_.FindRect(menu, "Mode_Case");
  float need = 1;
  const float f = cam->sizeFactor;
  if (row) {
    const float room = rowBox_.Of(row).y0 - kGap - centre;
    if (room > 0 && above > 0) need = std::max(need, above * f / room);
  }
  if (start) {
    const float room = centre - startBox_.Of(start).y1 - kGap;
    if (room > 0 && below > 0) need = std::max(need, below * f / room);
  }
  if (need > 1) need = std::min(need * 1.02f, 2.f);  // a little room to breathe
  // Wider at once, back only for a clear change (the figure breathes; the view should not).
  if (need > f + 0.005f || need < f - 0.05f) cam->SetSizeFactor(need);
}

LayoutLimits UiManager::layoutLimits() {
  LayoutLimits limits;
  limits.bannerHeight = kBannerHeight;
  limits.safeTop = safeAreaTop;
  limits.safeBottom = safeAreaBottom;
  // On the menu the figure stands on its stage between the controls: none of them may stand in front of it.
  GameObject* menu = sundries.objectTeam.Get("Panel", "Menu");
  ClearArea figure;
  if (menu && menu->activeInHierarchy() && popupNameList.empty() && FigureOnScreen(figure))
    limits.keepClear.push_back(figure);
  return limits;
}

std::vector<LayoutProblem> UiManager::LayoutProblems() { return FindLayoutProblems(gameObject(), layoutLimits()); }
