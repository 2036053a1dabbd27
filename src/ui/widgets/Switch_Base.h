#pragma once
// A switch look: something that shows an "on" or an "off" state (an image, a text). Switch_Ctrl collects
// every one in its subtree and flips them together.
#include "engine/core/Component.h"

class Switch_Base : public Component {
public:
  virtual void Switch(bool onOff) = 0;
};
