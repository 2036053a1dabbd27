// UiManager: a short line of feedback at the bottom of the screen, above the banner ("Not enough coins",
// "Watch the whole video to get the reward"). One toast at a time; a new one replaces the old. It counts
// unscaled time, so a slowed game does not keep it up, and it never catches a tap.
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "localization/Localization_Ctrl.h"
#include "ui/UiManager.h"
#include "util/Public_Ctrl.h"
#include "game/GameLinks.h"

using game_links::Clock;
using game_links::ClockState;

namespace {
constexpr float kToastSeconds = 1.6f;
constexpr float kToastFade = 0.32f;
constexpr float kToastLift = 630;  // canvas units above the bottom edge: above the banner and the menu cards
}  // namespace

GameObject* UiManager::ToastCase() {
  if (toast_ && toast_->IsValid()) return toast_;
  toast_ = GameObject::Create("Toast_Case", transform());
  RectTransform* r = toast_->AddComponent<RectTransform>();
  r->SetAnchorMin(Vector2(0.5f, 0));
  r->SetAnchorMax(Vector2(0.5f, 0));
  r->SetAnchoredPosition(Vector2(0, kToastLift));
  r->SetSizeDelta(Vector2(900, 110));
  Image* back = toast_->AddComponent<Image>();
  back->color = Color(0.17f, 0.14f, 0.25f, 0.88f);
  back->raycastTarget = false;
  GameObject* line = GameObject::Create("Toast_Text", toast_->transform());
  RectTransform* lr = line->AddComponent<RectTransform>();
  lr->SetAnchorMin(Vector2(0, 0));
  lr->SetAnchorMax(Vector2(1, 1));
  lr->SetSizeDelta(Vector2(-40, 0));
  Text* t = line->AddComponent<Text>();
  t->fontSize = 48;
  t->fontStyle = FontStyle::Bold;
  t->alignment = TextAnchor::MiddleCenter;
  t->color = Color::white();
  t->raycastTarget = false;
  toast_->SetActive(false);
  return toast_;
}

void UiManager::ShowToast(const std::string& id, const std::string& fallback) {
  GameObject* toast = ToastCase();
  Text* text = toast->transform()->Find("Toast_Text")->gameObject()->GetComponent<Text>();
  text->text = Localization_Ctrl::TextOr(id, "", fallback);
  toast->transform()->SetAsLastSibling();  // above every panel
  toast->SetActive(true);
  SetSubtreeAlpha(toast, 1);
  lastToast = text->text;
  Public_Ctrl* pc = Public_Ctrl::Instance();
  if (!pc) return;
  pc->KeepTimeDoing(kToastSeconds + kToastFade, ClockState(Clock::Unscaled), "Toast",
                    [this, toast](float r) {
                      if (toast->IsValid() && r < kToastFade) SetSubtreeAlpha(toast, r / kToastFade);
                    },
                    [toast]() {
                      if (toast->IsValid()) toast->SetActive(false);
                    });
}
