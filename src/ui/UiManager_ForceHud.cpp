// UiManager: the force instruments of Arrow and AutoArrow on the "Game" panel. The vertical bar (family 0)
// "Force_Progress_Strip_Case" holds the fill "Progress_Image", the pointer "Arrow_Image", the texts
// "Force_Text" and "MaxForce_Text" and the band template "Stage_Image"; the half-circle gauge (family 1)
// "Force_Progress_HelfCircle_Case" holds the pointer "Arrow_Case", "Score_Case"/"Score_Text",
// "MaxValue_Case"/"Text" and its own "Stage_Image". Bands are pooled copies of the templates (pool class
// "Game", groups "Stage_0" and "Stage_1").
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "data/StagePack.h"
#include "game/GameLinks.h"
#include "ui/UiManager.h"
#include "util/Public_Ctrl.h"

using game_links::Clock;
using game_links::ClockState;

namespace {

// Drives two force instruments with matching operations: fading, moving the pointer, writing the
// texts and laying coloured bands. Parts are found by name through FindPart and kept in forceBar_
// and gauge_, so later calls reuse them. A band is a pooled copy of a template that takes its
// colour, place and size from a StagePack, whose start and length are fractions of the bar or
// gauge. With a positive time it grows through a Public_Ctrl run whose callback takes r as the
// time left; with no time or no Public_Ctrl it gets its final shape at once.
constexpr float kStageGrowTime = 0.32f;  // a bar band always grows over this, whatever time it is given
constexpr float kGaugeSpan = 120;        // degrees the gauge covers
constexpr float kGaugeHalfFill = 0.666f; // fill of the half-circle band image that covers the whole gauge

// When the curve group has no "FastToSlow" entry, the plain fraction is used and growth is linear.
// The curve is looked up again at each step of a band.
float Eased(UiManager* ui, float fraction) {
  AnimationCurve* c = ui->curveGroup.Get("FastToSlow");
  return c ? c->Evaluate(fraction) : fraction;
}

}  // namespace

// ---- the vertical force bar (family 0) ----

void UiManager::ShowHideForceProgress_0(bool isSwitch, float time) {
  const char* op = "ShowHideForceProgress_0";
  // The three flags ask FadeInstrument to activate the strip before fading, to set its active
  // state at the end, and to leave alpha alone when time is zero or less.
  FadeInstrument(FindPart(forceBar_.strip, GamePanel(op), "Force_Progress_Strip_Case", op), isSwitch, time, true,
                 true, false);
}

void UiManager::SetForceProgress_0(float progress) {
  const char* op = "SetForceProgress_0";
  if (Image* img = FindPart(forceBar_.progress, GamePanel(op), "Progress_Image", op)) img->fillAmount = progress;
}

void UiManager::SetForceArrow_0(float progress) {
  const char* op = "SetForceArrow_0";
  GameObject* strip = FindPart(forceBar_.strip, GamePanel(op), "Force_Progress_Strip_Case", op);
  RectTransform* stripRect = OwnPart(forceBar_.stripRect, strip, "Force_Progress_Strip_Case", op);
  RectTransform* arrow = FindPart(forceBar_.arrow, strip, "Arrow_Image", op);
  if (!stripRect || !arrow) return;
  // The offset is a share of the strip's current height: 0.25 on a strip 400 high puts the pointer
  // at y 100. Progress is not clamped here.
  arrow->SetAnchoredPosition(Vector2(0, stripRect->size().y * progress));
}

Text* UiManager::SetForceText_0(const std::string& content) {
  const char* op = "SetForceText_0";
  Text* text = FindPart(forceBar_.force, FindPart(forceBar_.strip, GamePanel(op), "Force_Progress_Strip_Case", op),
                        "Force_Text", op);
  // A missing text is passed over here, and the caller then gets null back.
  if (text) text->text = content;
  return text;
}

void UiManager::SeMaxtForceText_0(const std::string& content) {
  const char* op = "SeMaxtForceText_0";
  Text* text = FindPart(forceBar_.maxForce,
                        FindPart(forceBar_.strip, GamePanel(op), "Force_Progress_Strip_Case", op), "MaxForce_Text", op);
  if (text) text->text = content;
}

Image* UiManager::CreateStage_0() {
  const char* op = "CreateStage_0";
  return PooledCopy("Stage_0", FindPart(forceBar_.stageTemplate,
                                        FindPart(forceBar_.strip, GamePanel(op), "Force_Progress_Strip_Case", op),
                                        "Stage_Image", op));
}

void UiManager::SetStage_0(const StagePack& stagePack, float time) {
  const char* op = "SetStage_0";
  RectTransform* strip = OwnPart(forceBar_.stripRect,
                                 FindPart(forceBar_.strip, GamePanel(op), "Force_Progress_Strip_Case", op),
                                 "Force_Progress_Strip_Case", op);
  Image* band = CreateStage_0();
  if (!strip || !band) return;
  band->color = stagePack.color;
  RectTransform* rt = band->GetComponent<RectTransform>();
  if (!rt) return;
  // The height is read once and kept by the growth step, so resizing the strip does not affect a
  // band already growing. On a strip 400 high, start 0.2 and length 0.3 give a band at y 80, 120
  // high.
  float h = strip->size().y;
  float init = stagePack.initValue, len = stagePack.lengh();
  if (time <= 0) {
    rt->SetAnchoredPosition(Vector2(0, h * init));
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, h * len);
    return;
  }
  // Position and height share the factor s, so the band slides up from the base while it grows.
  // With 0.16 left, the fraction is 1 - 0.16 / 0.32 = 0.5 before easing. The clamp prevents a
  // negative height while more than 0.32 is left.
  auto step = [this, rt, h, init, len](float r) {
    if (!rt->IsValid()) return;
    float s = Mathf::Clamp01(Eased(this, 1 - r / kStageGrowTime));
    rt->SetAnchoredPosition(Vector2(0, h * init * s));
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, h * len * s);
  };
  // Without a runner, step(0) means no time left and so draws the end of the growth directly.
  if (Public_Ctrl* pc = Public_Ctrl::Instance())
    pc->KeepTimeDoing(time, ClockState(Clock::Scaled), "", step, nullptr);
  else
    step(0);
}

void UiManager::CreateStages_0(float time, const std::vector<StagePack>& stagePacks) {
  // Adds bands and hides none, so those of an earlier set stay until something else hides them.
  for (const auto& s : stagePacks) SetStage_0(s, time);
}

// ---- the half-circle gauge (family 1) ----

void UiManager::ShowHideForceProgress_1(bool isSwitch, float time) {
  const char* op = "ShowHideForceProgress_1";
  FadeInstrument(FindPart(gauge_.gauge, GamePanel(op), "Force_Progress_HelfCircle_Case", op), isSwitch, time, true,
                 true, false);
}

void UiManager::SetForceArrow_1(float progress) {
  const char* op = "SetForceArrow_1";
  GameObject* arrow =
      FindPart(gauge_.arrow, FindPart(gauge_.gauge, GamePanel(op), "Force_Progress_HelfCircle_Case", op), "Arrow_Case", op);
  // Progress 0 turns the pointer to 60 degrees, 0.5 to 0 and 1 to -60. That is the same 120
  // degrees as kGaugeSpan, so the two must change together.
  if (arrow) arrow->transform()->SetEulerAngles(Vector3(0, 0, Mathf::Lerp(60, -60, progress)));
}

Text* UiManager::SetForceText_1(const std::string& content) {
  const char* op = "SetForceText_1";
  GameObject* gauge = FindPart(gauge_.gauge, GamePanel(op), "Force_Progress_HelfCircle_Case", op);
  Text* text = FindPart(gauge_.score, FindPart(gauge_.scoreCase, gauge, "Score_Case", op), "Score_Text", op);
  if (text) text->text = content;
  return text;
}

void UiManager::SeMaxtForceText_1(const std::string& content) {
  const char* op = "SeMaxtForceText_1";
  GameObject* gauge = FindPart(gauge_.gauge, GamePanel(op), "Force_Progress_HelfCircle_Case", op);
  Text* text = FindPart(gauge_.max, FindPart(gauge_.maxCase, gauge, "MaxValue_Case", op), "Text", op);
  if (text) text->text = content;
}

Image* UiManager::CreateStage_1() {
  const char* op = "CreateStage_1";
  return PooledCopy("Stage_1", FindPart(gauge_.stageTemplate,
                                        FindPart(gauge_.gauge, GamePanel(op), "Force_Progress_HelfCircle_Case", op),
                                        "Stage_Image", op));
}

void UiManager::SetStage_1(const StagePack& stagePack, float time) {
  Image* band = CreateStage_1();
  if (!band) return;
  // A recycled copy may still carry the place, colour, angle and fill of its last use, so this
  // method sets all four again.
  if (RectTransform* rt = band->GetComponent<RectTransform>()) rt->SetAnchoredPosition(Vector2(0, 0));
  band->color = stagePack.color;
  float init = stagePack.initValue, len = stagePack.lengh();
  Transform* t = band->transform();
  if (time <= 0) {
    // The start becomes a rotation and the length a fill: start 0.25 turns the band by -30
    // degrees, and length 0.5 fills 0.333 of the image.
    t->SetLocalEulerAngles(Vector3(0, 0, Mathf::Lerp(0, -kGaugeSpan, init)));
    band->fillAmount = Mathf::Lerp(0, kGaugeHalfFill, len);
    return;
  }
  Public_Ctrl* pc = Public_Ctrl::Instance();
  if (!pc) {
    t->SetLocalEulerAngles(Vector3(0, 0, init * -kGaugeSpan));
    band->fillAmount = len * kGaugeHalfFill;
    return;
  }
  // Named after the band image, so a recycled image restarts its own run; a band hidden mid-growth (its
  // pool group was hidden for the next round) stops its run at the next step.
  std::string name = std::to_string(band->gameObject()->GetInstanceID()) + "runStage";
  // The step holds its own copy of name, as it may need it to stop the run after this method has
  // returned.
  pc->KeepTimeDoing(
      time, ClockState(Clock::Scaled), name,
      [this, band, t, init, len, time, name](float r) {
        if (!band->IsValid() || !band->gameObject()->activeSelf()) {
          if (Public_Ctrl* p = Public_Ctrl::Instance()) p->StopIE(name);
          return;
        }
        // These bands grow over the whole time given, not over kStageGrowTime. Half way, without
        // easing, a band bound for -30 degrees and fill 0.333 stands at -15 and about 0.167.
        float p = Eased(this, 1 - r / time);
        t->SetLocalEulerAngles(Vector3(0, 0, Mathf::Lerp(0, init * -kGaugeSpan, p)));
        band->fillAmount = Mathf::Lerp(0, len * kGaugeHalfFill, p);
      },
      nullptr);
}

void UiManager::CreateStages_1(float time, const std::vector<StagePack>& stagePacks) {
  for (const auto& s : stagePacks) SetStage_1(s, time);
}
