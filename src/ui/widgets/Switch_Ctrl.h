#pragma once
// Sets every switch look of its subtree (its own object and inactive parts included) to "on" or "off"
// at once. Buttons reach it by path: {"call": "Switch_Ctrl.On", "arg": "/Canvas/..."}.
#include <vector>

#include "engine/core/Reflect.h"
#include "ui/widgets/Switch_Base.h"

class Switch_Ctrl : public Component {
  HOIST_COMPONENT(Switch_Ctrl)
public:
  std::vector<Switch_Base*> switchs;  // collected at creation, in depth-first order, each once

  void Awake() override;
  void Swich(bool onOff);  // Switch(onOff) on every collected look, in list order
};
