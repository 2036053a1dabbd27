#pragma once
// A clickable control: a click (press and release over it) while interactable runs `onClick` — the calls
// written in the scene ("onClick": [{"call": "GameManager.StartGame"}]) and then the listeners added at
// run time (onClick.AddListener(...); RemoveAllListeners() drops only those).
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Selectable.h"

class Button : public Selectable, public IPointerClickHandler {
  HOIST_COMPONENT(Button)
public:
  UiEvent<> onClick;

  template <class V> void Reflect(V& v) {
    Selectable::Reflect(v);
    v("onClick", onClick);
  }

  void OnPointerClick(PointerEventData& e) override;
  // A click from code (a keyboard shortcut, the autoplay bot): runs onClick when interactable.
  void Press();
};
