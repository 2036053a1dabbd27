#pragma once
// Reports a slider's value when it is pressed (sliderBeginDrapEvent), on every drag step (sliderDrapEvent),
// and when it is let go (sliderEndDrapEvent: at the end of a drag and again at pointer up).
#include "engine/core/Reflect.h"
#include "engine/ui/PointerHandlers.h"

class Slider;

class SliderEvent : public Component,
                    public IPointerDownHandler,
                    public IPointerUpHandler,
                    public IDragHandler,
                    public IEndDragHandler {
  HOIST_COMPONENT(SliderEvent)
public:
  Slider* _slider = nullptr;  // when unset, the slider on the same object (looked up once)
  UiEvent<float> sliderBeginDrapEvent;
  UiEvent<float> sliderDrapEvent;
  UiEvent<float> sliderEndDrapEvent;

  template <class V> void Reflect(V& v) {
    v("_slider", _slider);
    v("sliderBeginDrapEvent", sliderBeginDrapEvent);
    v("sliderDrapEvent", sliderDrapEvent);
    v("sliderEndDrapEvent", sliderEndDrapEvent);
  }

  Slider* slider();
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;

private:
  float Value();
  bool lookedUp_ = false;
};
