/*
 * Ties one UI text to the controller that existed when it awoke. ctrl_ is set in Awake and cleared
 * by OnDestroy or ForgetController, and Init does nothing while it is null.
 */
#include "localization/Localization_Text.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "localization/Localization_Ctrl.h"

HOIST_REGISTER_COMPONENT(Localization_Text)

Text* Localization_Text::text() {
  if (!_text) {
    _text = gameObject()->GetComponent<Text>();
    // The flag limits the warning to the first failure; the look-up itself is repeated on later
    // calls until a Text is found.
    if (!_text && !textLookedUp_)
      Debug::LogWarning("Localization_Text \"" + id + "\" on " + gameObject()->name + ": the object has no Text");
    textLookedUp_ = true;
  }
  return _text;
}

void Localization_Text::Init() {
  if (!ctrl_) return;
  auto t = ctrl_->GetText(id, "");
  if (!t) return;
  shownText_ = *t;
  if (Text* ui = text()) ui->text = shownText_;
}

void Localization_Text::Awake() {
  ctrl_ = Localization_Ctrl::instance;
  if (!ctrl_) {
    Debug::LogWarning("Localization_Text \"" + id + "\": no Localization_Ctrl exists yet; the text keeps its scene content");
    return;
  }
  ctrl_->Register(this);
  Init();
}

void Localization_Text::OnDestroy() {
  if (ctrl_) ctrl_->Unregister(this);
  ctrl_ = nullptr;
}

void Localization_Text::ForgetController(Localization_Ctrl* ctrl) {
  // A call from a controller other than the registered one changes nothing.
  if (ctrl_ == ctrl) ctrl_ = nullptr;
}
