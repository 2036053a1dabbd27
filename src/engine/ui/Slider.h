#pragma once
// A value between `minValue` and `maxValue` set by dragging: pressing the slider's track moves the value
// to the pointer, dragging follows it (from the first pixel: no drag threshold). The fill rectangle grows
// from the start edge to the value (a filled Image gets the value as its fill amount instead), and the
// handle sits at the value. Changes of the value, from the pointer or from code, go to onValueChanged.
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Selectable.h"

class RectTransform;

enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };
HOIST_ENUM(SliderDirection, LeftToRight, RightToLeft, BottomToTop, TopToBottom)

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
  HOIST_COMPONENT(Slider)
public:
  RectTransform* fillRect = nullptr;
  RectTransform* handleRect = nullptr;
  SliderDirection direction = SliderDirection::LeftToRight;
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  UiEvent<float> onValueChanged;

  template <class V> void Reflect(V& v) {
    Selectable::Reflect(v);
    v("fillRect", fillRect);
    v("handleRect", handleRect);
    v("direction", direction);
    v("minValue", minValue);
    v("maxValue", maxValue);
    v("wholeNumbers", wholeNumbers);
    v("value", value_);
    v("onValueChanged", onValueChanged);
  }

  float value() const;                  // clamped into [minValue, maxValue] (rounded with wholeNumbers)
  void SetValue(float v);               // reports a change through onValueChanged
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;        // 0 at minValue, 1 at maxValue
  void SetNormalizedValue(float n);

  void OnPointerDown(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnEnable() override;
  void Update() override;

private:
  float Clean(float v) const;
  void Set(float v, bool notify);
  void UpdateVisuals();
  RectTransform* Track() const;  // the rectangle the pointer's position is measured in
  void FollowPointer(Vector2 screenPoint);
  bool horizontal() const { return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft; }
  bool reversed() const { return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom; }

  float value_ = 0;
  float shownValue_ = -1e30f;  // the value the fill and handle were last placed for
  Vector2 grabOffset_;         // pressing on the handle keeps it under the finger where it was grabbed
};
