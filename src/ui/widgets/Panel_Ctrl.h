#pragma once
// Opens, closes or toggles one scene object (its own object unless `Panel` is set). Buttons reach it by
// path: {"call": "Panel_Ctrl.Change", "arg": "/Canvas/Popup/Option"}.
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

class Panel_Ctrl : public Component {
  HOIST_COMPONENT(Panel_Ctrl)
public:
  GameObject* Panel = nullptr;  // the object shown and hidden; its own object when unset
  bool activeState = true;      // whether `Panel` is to be shown

  template <class V> void Reflect(V& v) {
    v("Panel", Panel);
    v("activeState", activeState);
  }

  void Start() override;  // `Panel` becomes active exactly when `activeState` is set
  void Open();            // activeState = true, activate
  void Cloase();          // activeState = false, deactivate
  void Change();          // flips activeState and applies it

private:
  GameObject* Target();
};
