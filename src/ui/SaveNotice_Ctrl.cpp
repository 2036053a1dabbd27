/*
 * Watches the preference store each frame and turns the moment saving becomes blocked into one
 * timed notice. Awake builds the canvas, panel and label, and has to run first because LateUpdate
 * and shownText use text_ directly. After that wasBlocked_ carries the previous frame's state and
 * remaining_ the countdown.
 */
#include "ui/SaveNotice_Ctrl.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "localization/Localization_Ctrl.h"

HOIST_REGISTER_COMPONENT(SaveNotice_Ctrl)

void SaveNotice_Ctrl::Awake() {
  GameObject* root = CreateUiElement("SaveNoticeCanvas", transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
  Canvas* canvas = root->AddComponent<Canvas>();
  canvas->sortingOrder = sortingOrder;
  // A 1080 pixel wide screen gives scale 1 and a 1440 wide one 1.33, so the sizes below are in
  // 1080-wide units.
  root->AddComponent<CanvasScaler>()->SetScaleFactor(static_cast<float>(Screen::width()) / 1080.f);
  // Under the level bar and its round dots, above the figure: clear of the force bar and the buttons.
  notice_ = CreateUiElement("Notice", root->transform(), {0.5f, 1}, {0.5f, 1}, {0, -430}, {860, 100});
  Image* back = notice_->AddComponent<Image>();
  back->color = Color(0.55f, 0.12f, 0.14f, 0.88f);
  back->raycastTarget = false;  // a notice, not a dialog: taps go through
  GameObject* label = CreateUiElement("Text", notice_->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
  text_ = label->AddComponent<Text>();
  text_->fontSize = 44;
  text_->color = Color::white();
  text_->alignment = TextAnchor::MiddleCenter;
  notice_->SetActive(false);
}

void SaveNotice_Ctrl::LateUpdate() {
  const bool blocked = Engine::HasCurrent() && Engine::Current()->prefs().savingBlocked();
  // Only the change to blocked counts. A lasting failure is not announced again, while a recovery
  // followed by a new failure restarts the countdown.
  if (blocked && !wasBlocked_) {
    text_->text = Localization_Ctrl::TextOr(kTextId, "", kFallback);
    remaining_ = showSeconds;
    ++timesShown_;
    notice_->SetActive(true);
  }
  wasBlocked_ = blocked;
  if (remaining_ > 0) {
    // Unscaled time lets the notice expire even while the game's time is stopped.
    remaining_ -= Time::unscaledDeltaTime();
    if (remaining_ <= 0) notice_->SetActive(false);
  }
}

bool SaveNotice_Ctrl::showing() const { return notice_ && notice_->activeSelf(); }
const std::string& SaveNotice_Ctrl::shownText() const { return text_->text; }
