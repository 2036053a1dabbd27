// UiManager: where the tutorial's guide hands and their instruction lines sit. The canvas keeps its width
// (1080) and takes its height from the screen, so a short screen brings the bottom rows up to the middle
// and a tall one leaves them lower; the banner advert covers a strip along the bottom edge in every case.
// The gauge is kept high enough for its number and the instruction below it to clear the banner, the
// tap hand points at the gauge, and every instruction line sits above the banner.
#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "ui/CanvasBox.h"
#include "ui/UiManager.h"

namespace {

constexpr float kMargin = 12;             // canvas units kept between an instruction and what it must clear
constexpr float kLowestGaugeBottom = 440; // the gauge's base above the canvas bottom: room for its number and a line
constexpr float kTipLeast = 80;           // least height of an instruction line's box

using canvas_box::Box;
using canvas_box::BoxOf;
using canvas_box::MoveBy;
using canvas_box::RectOf;

RectTransform* ChildRect(GameObject* root, const char* name) {
  if (!root) return nullptr;
  Transform* t = root->transform()->Find(name);
  return t ? t->gameObject()->GetComponent<RectTransform>() : nullptr;
}


// Raises `guide` (with everything in it) until its instruction line clears the banner.
void LiftClearOfBanner(RectTransform* guide, RectTransform* tip, float bannerTop) {
  if (!guide || !tip) return;
  const float least = bannerTop + kMargin;
  const float bottom = BoxOf(tip).y0;
  if (bottom < least) MoveBy(guide, 0, least - bottom);
}

}  // namespace

void UiManager::LayOutGuides() {
  GameObject* game = sundries.objectTeam.Get("Panel", "Game");
  if (!game) return;
  GameObject* gauge = game->FindDescendant("Force_Progress_HelfCircle_Case");
  GameObject* click = game->FindDescendant("ClickHand_Case");
  RectTransform* gaugeRect = RectOf(gauge);

  // The gauge: high enough for its number box and an instruction line between it and the banner.
  RectTransform* score = ChildRect(gauge, "Score_Case");
  if (gaugeRect) {
    const float bottom = BoxOf(gaugeRect).y0;
    if (bottom < kLowestGaugeBottom) MoveBy(gaugeRect, 0, kLowestGaugeBottom - bottom);
  }

  // The tap hand presses on the gauge's face, its ring where the finger lands; the line "Tap to stop"
  // fills the band between the gauge's number and the banner, centred on the screen.
  RectTransform* clickRect = RectOf(click);
  RectTransform* ring = ChildRect(click, "Ring_Image");
  RectTransform* tip = ChildRect(click, "Tip_Text");
  if (gaugeRect && clickRect && ring) {
    const Box g = BoxOf(gaugeRect);
    const float targetX = g.cx() + (g.x1 - g.x0) * 0.24f, targetY = g.y0 + (g.y1 - g.y0) * 0.42f;
    const Box r = BoxOf(ring);
    MoveBy(clickRect, targetX - r.cx(), targetY - r.cy());
  }
  if (clickRect && tip) {
    const float floor = bannerTop() + kMargin;
    const float ceiling = score ? BoxOf(score).y0 - kMargin : BoxOf(tip).y1;
    const float height = std::max(ceiling - floor, kTipLeast);
    tip->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, height);
    const Box t = BoxOf(tip);
    const float canvasMiddle = 540;
    MoveBy(tip, canvasMiddle - t.cx(), floor + height / 2 - t.cy());
  }

  // The hold and lift hands of the Arrow bar: their lines above the banner.
  for (const char* name : {"HoldHand_Case", "UpHand_Case"}) {
    GameObject* guide = game->FindDescendant(name);
    LiftClearOfBanner(RectOf(guide), ChildRect(guide, "Tip_Text"), bannerTop());
  }
}
