/*
 * Gives a button an on/off slider and a press animation. SliderOnOff stores the new state, swaps
 * the picture and slides the handle, then passes the state on through Click to the listeners of
 * ClickEvent. SizeAnime separately scales the pressed object. The registrations at the end make
 * two of the methods callable by an object's path.
 */
#include "ui/widgets/ButtonData.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "ui/widgets/WidgetBinding.h"
#include "util/Public_Ctrl.h"
#include "game/GameLinks.h"

using game_links::Clock;
using game_links::ClockState;

HOIST_REGISTER_COMPONENT(ButtonData)

namespace {
}

Button* ButtonData::button() {
  if (!_button) _button = GetComponent<Button>();
  return _button;
}

RectTransform* ButtonData::rectTransform() const { return GetComponent<RectTransform>(); }

// isPerformance shows the change without telling the listeners. Without a Slider nothing happens,
// not even the click.
void ButtonData::SliderOnOff(bool OnOff, bool isPerformance) {
  if (!slider) slider = GetComponent<Slider>();
  if (!slider) return;
  _OnOff = OnOff;
  Sprite* look = OnOff ? onSprite : offSprite;
  if (image && look) image->sprite = look;

  Slider* s = slider;
  const float start = s->value();
  const float target = OnOff ? 1.0f : 0.0f;
  if (Public_Ctrl* pc = Public_Ctrl::Instance()) {
    pc->KeepTimeDoing(kSlideTime, ClockState(Clock::Pausable), "", [s, start, target](float r) {
      // r falls from kSlideTime to 0, so the value runs from start to target.
      if (s->IsValid()) s->SetValue(Mathf::Lerp(target, start, r / kSlideTime));
    }, nullptr);
  } else {
    s->SetValue(target);
  }
  // Sent at once, while the handle may still be sliding; listeners get _OnOff, not the slider's
  // value.
  if (!isPerformance) Click();
}

void ButtonData::Click() { ClickEvent.Invoke(_OnOff); }

void ButtonData::SizeAnime(float size) {
  Button* b = button();
  // A disabled button does not react, but an object without a Button still animates.
  if (b && !b->IsInteractable()) return;
  Public_Ctrl* pc = Public_Ctrl::Instance();
  Transform* t = transform();
  const Vector3 s0 = t->localScale();
  const Vector3 target(size, size, size);
  if (!pc) {
    t->SetLocalScale(target);
    return;
  }
  // One run per button: a new press replaces the running squash of the same button only.
  const std::string name = std::to_string(gameObject()->GetInstanceID()) + "Button_SizeAnime";
  pc->KeepTimeDoing(kSizeTime, ClockState(Clock::Pausable), name, [t, s0, target](float r) {
    t->SetLocalScale(Vector3::Lerp(target, s0, Mathf::Clamp01(r / kSizeTime)));
  }, nullptr);
}

HOIST_BINDABLE("ButtonData.ChangeSliderOnOff", [](const std::string& path) {
  widgets::CallOn<ButtonData>(path, "ButtonData.ChangeSliderOnOff", &ButtonData::ChangeSliderOnOff);
});
HOIST_BINDABLE("ButtonData.Click", [](const std::string& path) {
  widgets::CallOn<ButtonData>(path, "ButtonData.Click", &ButtonData::Click);
});
