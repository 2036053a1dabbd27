// The wheel screen's own parts around the wheel of the mode HUDs: the spin and back controls, which only
// take a press while the wheel is idle (greyed out otherwise), the pointer's kick as each sector edge
// passes under it, and the "+30 EXP" that rises from the wheel when the experience flies.
//
// Elements, below "Panel"/"Game" → "WheelSurf_Case" (assets/prefabs/ui/wheel_controls.json):
// "WheelSpin_Button", "WheelBack_Button", "WheelExpGain_Text"; and the wheel's "Pointer_Image".
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "localization/Localization_Ctrl.h"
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

void UiManager::SetWheelSurfControls(bool idle) {
  static const char* const names[] = {"WheelSpin_Button", "WheelBack_Button"};
  for (const char* name : names)
    if (Button* b = GetElement<Button>("Panel", "Game", name, "SetWheelSurfControls")) b->interactable = idle;
}

void UiManager::TickWheelSurfPointer() {
  GameObject* pointer = GetElement("Panel", "Game", "Pointer_Image", "TickWheelSurfPointer");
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
  Text* text = GetElement<Text>("Panel", "Game", "WheelExpGain_Text", "ShowWheelSurfExpGain");
  RectTransform* rect = text ? text->GetComponent<RectTransform>() : nullptr;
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
  GameObject* wheel = GetElement("Panel", "Game", "WheelSurf_Case", "GetWheelSurfCentreScreenPos");
  RectTransform* rect = wheel ? wheel->GetComponent<RectTransform>() : nullptr;
  if (!rect) return game_links::ScreenCentre();
  Vector3 c[4];
  rect->GetWorldCorners(c);
  return Vector3((c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2, 0);
}
