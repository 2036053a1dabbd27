/*
 * Keeps the graphic's enabled state in step with isOn_ by routing both setters and OnEnable
 * through Show; SetIsOn with the current value returns early and notifies nobody.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"

HOIST_REGISTER_COMPONENT(Toggle)

void Toggle::Show() {
  if (graphic && graphic->IsValid()) graphic->SetEnabled(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  Show();
}

void Toggle::SetIsOn(bool on) {
  if (on == isOn_) return;
  SetIsOnWithoutNotify(on);
  onValueChanged.Invoke(isOn_);
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  Show();
}
