/*
 * Keeps a value within its limits and shows it by moving the anchors of the fill and the handle. A
 * pointer position becomes a fraction of the track, then a value, and reaches Set, the common path
 * for pointer and code changes. Set cleans the value, updates the visuals and only then notifies,
 * so a listener finds the fill and handle already in place. The per-frame update compares the
 * value with the one last shown, which catches fields written directly.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

HOIST_REGISTER_COMPONENT(Slider)

float Slider::Clean(float v) const {
  // Taking the smaller and larger limit lets minValue exceed maxValue; a NaN or infinite value
  // falls back to the lower one.
  float lo = std::fmin(minValue, maxValue), hi = std::fmax(minValue, maxValue);
  if (!std::isfinite(v)) v = lo;
  v = Mathf::Clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}

// Cleaned again on every read, because the limits are public fields and may have changed since
// value_ was stored.
float Slider::value() const { return Clean(value_); }

void Slider::Set(float v, bool notify) {
  float before = value();
  value_ = Clean(v);
  UpdateVisuals();
  if (notify && value_ != before) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0;
  return Mathf::InverseLerp(minValue, maxValue, value());
}

void Slider::SetNormalizedValue(float n) { SetValue(Mathf::LerpUnclamped(minValue, maxValue, Mathf::Clamp01(n))); }

void Slider::UpdateVisuals() {
  float n = normalizedValue();
  shownValue_ = value();
  const int axis = horizontal() ? 0 : 1;
  auto setAxis = [axis](Vector2 v, float x) {
    if (axis == 0) v.x = x;
    else v.y = x;
    return v;
  };
  if (fillRect && fillRect->IsValid()) {
    auto* img = fillRect->GetComponent<Image>();
    if (img && img->type == Image::Type::Filled) {
      img->fillAmount = n;
    } else {
      // The fill spans 0..n, or 1 - n..1 when reversed: n = 0.3 gives 0.7..1. Anchors on the other
      // axis keep their values.
      fillRect->SetAnchorMin(setAxis(fillRect->anchorMin(), reversed() ? 1 - n : 0));
      fillRect->SetAnchorMax(setAxis(fillRect->anchorMax(), reversed() ? 1 : n));
    }
  }
  if (handleRect && handleRect->IsValid()) {
    float at = reversed() ? 1 - n : n;
    handleRect->SetAnchorMin(setAxis(handleRect->anchorMin(), at));
    handleRect->SetAnchorMax(setAxis(handleRect->anchorMax(), at));
  }
}

RectTransform* Slider::Track() const {
  // The parent of the handle or fill is measured because their anchors are fractions of that
  // rectangle; the slider's own rectangle is the last resort.
  for (RectTransform* part : {handleRect, fillRect}) {
    if (!part || !part->IsValid()) continue;
    if (Transform* p = part->transform()->parent())
      if (auto* rt = p->gameObject()->GetComponent<RectTransform>()) return rt;
  }
  return GetComponent<RectTransform>();
}

void Slider::FollowPointer(Vector2 screenPoint) {
  RectTransform* track = Track();
  if (!track) return;
  Vector3 local = track->transform()->InverseTransformPoint(Vector3(screenPoint));
  Rect r = track->rect();
  const bool h = horizontal();
  float size = h ? r.width : r.height;
  if (size <= 0) return;
  // Example: a track starting at -100 and 200 wide, with the pointer at 50, gives 150 / 200 =
  // 0.75, or 0.25 when reversed.
  float along = (h ? local.x - grabOffset_.x - r.x : local.y - grabOffset_.y - r.y) / size;
  along = Mathf::Clamp01(along);
  SetNormalizedValue(reversed() ? 1 - along : along);
}

void Slider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (!IsInteractable()) return;
  grabOffset_ = Vector2();
  // Grabbing the handle itself does not make it jump: the point grabbed stays under the pointer.
  RectTransform* track = Track();
  if (handleRect && handleRect->IsValid() && track) {
    Vector3 inHandle = handleRect->transform()->InverseTransformPoint(Vector3(e.position));
    if (handleRect->rect().Contains(Vector2(inHandle))) {
      Vector3 centre = handleRect->transform()->TransformPoint(Vector3(handleRect->rect().center()));
      Vector3 pointer = track->transform()->InverseTransformPoint(Vector3(e.position));
      Vector3 c = track->transform()->InverseTransformPoint(centre);
      // Measured in the track's space, where FollowPointer subtracts it; a press outside the
      // handle leaves it zero, so the handle centres on the pointer.
      grabOffset_ = Vector2(pointer - c);
    }
  }
  FollowPointer(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
  if (!IsInteractable()) return;
  FollowPointer(e.position);
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void Slider::OnEnable() {
  Selectable::OnEnable();
  value_ = Clean(value_);
  UpdateVisuals();
}

void Slider::Update() {
  Selectable::Update();
  // A value written by a scene load or a copy shows without a call.
  if (value() != shownValue_) UpdateVisuals();
}
