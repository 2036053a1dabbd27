#pragma once
// Shows one of two texts (and colours) on a text: the switch look of a label ("ON" / "OFF").
#include "engine/core/Reflect.h"
#include "ui/widgets/SwitchDataPack.h"
#include "ui/widgets/Switch_Base.h"

class Text;

class Switch_Text : public Switch_Base {
  HOIST_COMPONENT(Switch_Text)
public:
  Text* _Text = nullptr;  // when unset, the text on the same object (looked up once)
  SwitchTextDataPack onTextData;
  SwitchTextDataPack offTextData;

  template <class V> void Reflect(V& v) {
    v("_Text", _Text);
    v("onTextData", onTextData);
    v("offTextData", offTextData);
  }

  Text* text();
  void Switch(bool onOff) override;

private:
  bool lookedUp_ = false;
};
