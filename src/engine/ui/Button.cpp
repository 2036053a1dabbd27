/*
 * Runs pointer clicks and scripted presses through one shared interactability check.
 */
#include "engine/ui/Button.h"

HOIST_REGISTER_COMPONENT(Button)

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::Press() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}
