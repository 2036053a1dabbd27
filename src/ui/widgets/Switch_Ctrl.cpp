/*
 * Gathers the switch looks once in Awake() and forwards one state to them, either from code or
 * from the two calls bound to buttons.
 */
#include "ui/widgets/Switch_Ctrl.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "ui/widgets/WidgetBinding.h"

HOIST_REGISTER_COMPONENT(Switch_Ctrl)

void Switch_Ctrl::Awake() {
  for (Switch_Base* s : gameObject()->GetComponentsInChildren<Switch_Base>(true)) {
    // Looks already in the list keep their place and are not added twice.
    if (std::find(switchs.begin(), switchs.end(), s) == switchs.end()) switchs.push_back(s);
  }
}

void Switch_Ctrl::Swich(bool onOff) {
  // Looks destroyed since Awake() stay listed and are skipped here.
  for (Switch_Base* s : switchs)
    if (s && s->IsValid()) s->Switch(onOff);
}

HOIST_BINDABLE("Switch_Ctrl.On", [](const std::string& path) {
  if (auto* c = widgets::FindOn<Switch_Ctrl>(path, "Switch_Ctrl.On")) c->Swich(true);
});
HOIST_BINDABLE("Switch_Ctrl.Off", [](const std::string& path) {
  if (auto* c = widgets::FindOn<Switch_Ctrl>(path, "Switch_Ctrl.Off")) c->Swich(false);
});
