#pragma once
// An on/off control: a click flips `isOn`, shows `graphic` only while on, and reports the new state.
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Selectable.h"

class Toggle : public Selectable, public IPointerClickHandler {
  HOIST_COMPONENT(Toggle)
public:
  Graphic* graphic = nullptr;  // the check mark; enabled while on
  UiEvent<bool> onValueChanged;

  template <class V> void Reflect(V& v) {
    Selectable::Reflect(v);
    v("isOn", isOn_);
    v("graphic", graphic);
    v("onValueChanged", onValueChanged);
  }

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on);                 // reports a change through onValueChanged
  void SetIsOnWithoutNotify(bool on);

  void OnPointerClick(PointerEventData& e) override;
  void OnEnable() override;

private:
  void Show();
  bool isOn_ = true;
};
