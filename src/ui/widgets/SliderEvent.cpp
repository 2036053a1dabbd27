/*
 * Turns pointer callbacks into slider events, each carrying the value that Value() reads at the
 * moment of the call.
 */
#include "ui/widgets/SliderEvent.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Slider.h"

HOIST_REGISTER_COMPONENT(SliderEvent)

Slider* SliderEvent::slider() {
  if (!_slider && !lookedUp_) {
    // Set before the search, so an object without a slider is searched once, not on every drag
    // step.
    lookedUp_ = true;
    _slider = GetComponent<Slider>();
  }
  return _slider;
}

float SliderEvent::Value() {
  Slider* s = slider();
  // Without a slider the events still fire, with 0.
  return s ? s->value() : 0.0f;
}

void SliderEvent::OnPointerDown(PointerEventData&) { sliderBeginDrapEvent.Invoke(Value()); }
void SliderEvent::OnDrag(PointerEventData&) { sliderDrapEvent.Invoke(Value()); }
void SliderEvent::OnEndDrag(PointerEventData&) { sliderEndDrapEvent.Invoke(Value()); }
void SliderEvent::OnPointerUp(PointerEventData&) { sliderEndDrapEvent.Invoke(Value()); }
