// UiManager: small signs of what a control will do. The menu's mode row marks the mode that "Tap to
// Start" plays (its control turns green like the start control; the others stay blue), so a player sees
// which game comes before pressing it. The level-up show says "Level up!" over the growing figure. The
// force bar's and the gauge's numbers say what they are: the force of the stop and the most the band
// pays ("Force", "Max"); a perfect stop's bonus can take the force past that maximum.
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "localization/Localization_Ctrl.h"
#include "localization/Localization_Text.h"
#include "util/Public_Ctrl.h"
#include "game/GameLinks.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "game/GameManager.h"
#include "ui/ModeRow_Ctrl.h"
#include "ui/UiManager.h"

void UiManager::RefreshModeRowMarker() {
  GameManager* gm = GameManager::instance;
  GameObject* menu = sundries.objectTeam.Get("Panel", "Menu");
  if (!gm || !menu || !menu->activeInHierarchy()) return;
  if (gm->currentMode && gm->currentMode == markedFrom_ && markedLives_ == Component::livesVersion()) return;
  markedFrom_ = gm->currentMode;
  markedLives_ = Component::livesVersion();
  const std::string current = gm->currentMode ? gm->currentMode->modeType() : "";
  if (current == markedMode_) return;
  markedMode_ = current;
  for (ModeButton_Ctrl* b : menu->GetComponentsInChildren<ModeButton_Ctrl>(true)) {
    Image* image = b->GetComponent<Image>();
    if (!image) continue;
    image->sprite = Sprite::Load(b->modeType == current ? "sprites/ui/button_green.svg" : "sprites/ui/button_blue.svg");
  }
}

namespace {
constexpr float kLevelUpHold = 4.2f;   // the show: drain 2 s, pause 0.64 s, growth 1.6 s (the glide follows)
constexpr float kLevelUpFade = 0.32f;
}  // namespace

void UiManager::ShowLevelUpBanner() {
  if (!levelUp_ || !levelUp_->IsValid()) {
    levelUp_ = CreateUiElement("LevelUp_Text", transform(), Vector2(0.5f, 1), Vector2(0.5f, 1), Vector2(0, -420),
                               Vector2(1000, 160));
    Text* t = levelUp_->AddComponent<Text>();
    t->fontSize = 110;
    t->fontStyle = FontStyle::Bold;
    t->alignment = TextAnchor::MiddleCenter;
    t->horizontalOverflow = HorizontalWrapMode::Overflow;
    t->color = Color(1, 0.86f, 0.25f, 1);
    t->raycastTarget = false;
  }
  Text* t = levelUp_->GetComponent<Text>();
  t->text = Localization_Ctrl::TextOr("LevelUp", "", "Level Up!");
  levelUp_->transform()->SetAsLastSibling();
  levelUp_->SetActive(true);
  SetSubtreeAlpha(levelUp_, 0);
  Public_Ctrl* pc = Public_Ctrl::Instance();
  if (!pc) return;
  GameObject* banner = levelUp_;
  using game_links::Clock;
  pc->KeepTimeDoing(kLevelUpHold, game_links::ClockState(Clock::Pausable), "LevelUpBanner",
                    [banner](float r) {
                      if (!banner->IsValid()) return;
                      const float shown = kLevelUpHold - r;
                      const float a = std::min(std::min(shown, r) / kLevelUpFade, 1.f);
                      SetSubtreeAlpha(banner, a);
                    },
                    [banner]() {
                      if (banner->IsValid()) banner->SetActive(false);
                    });
}

namespace {

// A small caption beside `target` (inside its parent's frame), its words from the table entry `id`.
void AddCaption(GameObject* target, const char* id, const char* fallback, Vector2 anchor, Vector2 pivot,
                Vector2 pos) {
  if (!target || target->transform()->Find("Caption_Text")) return;
  GameObject* o = CreateUiElement("Caption_Text", target->transform(), anchor, anchor, pos, Vector2(220, 44));
  if (RectTransform* r = o->GetComponent<RectTransform>()) r->SetPivot(pivot);
  Text* t = o->AddComponent<Text>();
  t->text = fallback;
  t->fontSize = 30;
  t->fontStyle = FontStyle::Bold;
  t->alignment = TextAnchor::MiddleCenter;
  t->horizontalOverflow = HorizontalWrapMode::Overflow;
  t->color = Color::white();
  t->raycastTarget = false;
  Localization_Text* l = o->AddComponent<Localization_Text>();
  l->id = id;
  l->Init();
}

}  // namespace

void UiManager::LabelForceNumbers() {
  GameObject* game = sundries.objectTeam.Get("Panel", "Game");
  if (!game) return;
  // The gauge: "Force" left of the big number below it, "Max" under the small box beside it (the
  // tutorial's hand points just above that box).
  AddCaption(game->FindDescendant("Score_Case"), "GaugeForce", "Force", Vector2(0, 0.5f), Vector2(1, 0.5f),
             Vector2(-10, 0));
  AddCaption(game->FindDescendant("MaxValue_Case"), "GaugeMax", "Max", Vector2(0.5f, 0), Vector2(0.5f, 1),
             Vector2(0, -4));
  // The bar: "Max" left of the box at its top (over it, the word would reach the star flag above), "Force"
  // under the number that rides with the pointer.
  AddCaption(game->FindDescendant("MaxForce_Case"), "GaugeMax", "Max", Vector2(0, 0.5f), Vector2(1, 0.5f),
             Vector2(-10, 0));
  AddCaption(game->FindDescendant("Force_Text"), "GaugeForce", "Force", Vector2(1, 0), Vector2(1, 1),
             Vector2(0, 0));
}
