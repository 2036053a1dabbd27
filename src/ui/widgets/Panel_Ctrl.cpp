/*
 * Keeps the stored `activeState` and the target object's active flag in step: Start applies the
 * stored value, and the three actions update it before applying it. The actions are also bound by
 * name for buttons.
 */
#include "ui/widgets/Panel_Ctrl.h"

#include "engine/core/GameObject.h"
#include "ui/widgets/WidgetBinding.h"

HOIST_REGISTER_COMPONENT(Panel_Ctrl)

GameObject* Panel_Ctrl::Target() {
  if (!Panel) Panel = gameObject();
  return Panel;
}

void Panel_Ctrl::Start() { Target()->SetActive(activeState); }

void Panel_Ctrl::Open() {
  activeState = true;
  Target()->SetActive(true);
}

void Panel_Ctrl::Cloase() {
  activeState = false;
  Target()->SetActive(false);
}

// Flips the stored flag, not the object's real state, so a panel switched by other code may need
// two calls to change.
void Panel_Ctrl::Change() {
  activeState = !activeState;
  Target()->SetActive(activeState);
}

HOIST_BINDABLE("Panel_Ctrl.Open", [](const std::string& path) { widgets::CallOn<Panel_Ctrl>(path, "Panel_Ctrl.Open", &Panel_Ctrl::Open); });
HOIST_BINDABLE("Panel_Ctrl.Cloase", [](const std::string& path) { widgets::CallOn<Panel_Ctrl>(path, "Panel_Ctrl.Cloase", &Panel_Ctrl::Cloase); });
HOIST_BINDABLE("Panel_Ctrl.Change", [](const std::string& path) { widgets::CallOn<Panel_Ctrl>(path, "Panel_Ctrl.Change", &Panel_Ctrl::Change); });
