// UiManager: the wheel of WheelSurf on the "Game" panel. "WheelSurf_Case" holds the wheel, "WheelSurf_Main_Case"
// which the spin turns, with "WheelSurf_Image" and its wedge template "Stage_Image" (each wedge carries a
// "Reward_Image"); wedges are pooled copies (pool class "Game", group "WheelStage"). Around the wheel: the
// spin and back controls, which only take a press while the wheel is idle (greyed out otherwise), the
// pointer's kick as each sector edge passes under it, and the "+30 EXP" that rises from the wheel when the
// experience flies.
//
// Elements, below "Panel"/"Game" → "WheelSurf_Case" (assets/prefabs/ui/wheel_controls.json):
// "WheelSpin_Button", "WheelBack_Button", "WheelExpGain_Text"; and the wheel's "Pointer_Image".
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "localization/Localization_Ctrl.h"
#include "data/WheelStage.h"
#include "ui/UiManager.h"
#include "util/Public_Ctrl.h"
#include "game/GameLinks.h"

using game_links::Clock;
using game_links::ClockState;

namespace {

constexpr float kPointerKick = 24;         // degrees the pointer swings out at an edge
constexpr float kPointerBackTime = 0.12f;  // seconds it takes to fall back
constexpr float kGainTime = 1.2f;          // seconds the experience gain stays up
constexpr float kGainRise = 160;           // canvas units it rises meanwhile
const Vector2 kGainStart(0, 60);           // its start, from the wheel's middle

}  // namespace

// ---- the wheel ----

void UiManager::ShowHideWheelSurfCase(bool isSwitch, float time) {
  const char* op = "ShowHideWheelSurfCase";
  FadeInstrument(FindPart(wheel_.wheelCase, GamePanel(op), "WheelSurf_Case", op), isSwitch, time, false, false, true);
}

void UiManager::SetWheelSurfStage(float /*time*/, const std::vector<WheelStage>& wheelStageDatas) {
  const char* op = "SetWheelSurfStage";
  GameObject* image = FindPart(wheel_.image, GamePanel(op), "WheelSurf_Image", op);
  Image* tmpl = FindPart(wheel_.stageTemplate, image, "Stage_Image", op);
  if (!tmpl) return;
  if (!wheel_.imageSquared) {
    image->transform()->SetEulerAngles(Vector3(0, 0, 0));
    wheel_.imageSquared = true;
  }
  for (const WheelStage& s : wheelStageDatas) {
    Image* wedge = PooledCopy("WheelStage", tmpl);
    if (!wedge) continue;
    if (RectTransform* rt = wedge->GetComponent<RectTransform>()) rt->SetAnchoredPosition(Vector2(0, 0));
    wedge->color = s.color;
    wedge->transform()->SetEulerAngles(Vector3(0, 0, -360 * s.initRate));
    float span = std::fabs(s.targetRate - s.initRate);
    wedge->fillAmount = span;
    // Each wedge is its own copy, so its icon is looked up each time.
    GameObject* rewardObj = GetElement(wedge->gameObject(), "Reward_Image", op);
    Image* reward = GetElementComponent<Image>(rewardObj, "Reward_Image", op);
    if (!reward) continue;
    reward->sprite = s.sprite;
    RectTransform* wedgeRect = wedge->GetComponent<RectTransform>();
    float w = wedgeRect ? wedgeRect->size().x : 0;
    float angle = -180 * span * Mathf::Deg2Rad;  // "up" turned by this (counter-clockwise positive)
    Vector3 local(-std::sin(angle) * 0.4f * w, std::cos(angle) * 0.4f * w, 0);
    if (RectTransform* rr = reward->GetComponent<RectTransform>()) {
      // The icon's anchored position in the wedge's own frame (its anchors at the wedge's pivot).
      rr->SetAnchoredPosition(Vector2(local.x, local.y));
    } else {
      reward->transform()->SetLocalPosition(local);
    }
  }
}

void UiManager::SetWheelSurfProgress(float progress) {
  const char* op = "SetWheelSurfProgress";
  if (GameObject* o = FindPart(wheel_.main, GamePanel(op), "WheelSurf_Main_Case", op))
    o->transform()->SetEulerAngles(Vector3(0, 0, progress * 360));
}

// ---- the wheel screen's controls and feedback ----

void UiManager::SetWheelSurfControls(bool idle) {
  const char* op = "SetWheelSurfControls";
  if (Button* b = FindPart(wheel_.spin, GamePanel(op), "WheelSpin_Button", op)) b->interactable = idle;
  if (Button* b = FindPart(wheel_.back, GamePanel(op), "WheelBack_Button", op)) b->interactable = idle;
}

void UiManager::TickWheelSurfPointer() {
  const char* op = "TickWheelSurfPointer";
  GameObject* pointer = FindPart(wheel_.pointer, GamePanel(op), "Pointer_Image", op);
  Public_Ctrl* pc = Public_Ctrl::Instance();
  if (!pointer || !pc) return;
  pointer->transform()->SetLocalEulerAngles(Vector3(0, 0, kPointerKick));
  pc->KeepTimeDoing(
      kPointerBackTime, ClockState(Clock::Scaled), "TickWheelSurfPointer",
      [pointer](float r) {
        if (pointer->IsValid())
          pointer->transform()->SetLocalEulerAngles(Vector3(0, 0, kPointerKick * r / kPointerBackTime));
      },
      nullptr);
}

void UiManager::ShowWheelSurfExpGain(int32_t exp) {
  const char* op = "ShowWheelSurfExpGain";
  Text* text = FindPart(wheel_.expGain, GamePanel(op), "WheelExpGain_Text", op);
  if (text && !wheel_.expGainRect) wheel_.expGainRect = text->GetComponent<RectTransform>();
  RectTransform* rect = wheel_.expGainRect;
  Public_Ctrl* pc = Public_Ctrl::Instance();
  if (!text || !rect || !pc) return;
  text->text = "+" + std::to_string(exp) + " " + Localization_Ctrl::TextOr("Exp", "", "EXP");
  text->gameObject()->SetActive(true);
  Color c = text->color;
  pc->KeepTimeDoing(
      kGainTime, ClockState(Clock::Scaled), "ShowWheelSurfExpGain",
      [text, rect, c](float r) {
        if (!text->IsValid()) return;
        const float t = 1 - r / kGainTime;
        rect->SetAnchoredPosition(kGainStart + Vector2(0, kGainRise * t));
        Color now = c;
        now.a = t < 0.5f ? 1 : Mathf::Lerp(1, 0, (t - 0.5f) / 0.5f);  // holds, then fades
        text->color = now;
      },
      [text, c] {
        if (!text->IsValid()) return;
        text->gameObject()->SetActive(false);
        Color solid = c;
        solid.a = 1;
        text->color = solid;
      });
}

Vector3 UiManager::GetWheelSurfCentreScreenPos() {
  const char* op = "GetWheelSurfCentreScreenPos";
  GameObject* wheel = FindPart(wheel_.wheelCase, GamePanel(op), "WheelSurf_Case", op);
  if (wheel && !wheel_.wheelCaseRect) wheel_.wheelCaseRect = wheel->GetComponent<RectTransform>();
  RectTransform* rect = wheel_.wheelCaseRect;
  return rect ? rect->WorldCentre() : game_links::ScreenCentre();
}
