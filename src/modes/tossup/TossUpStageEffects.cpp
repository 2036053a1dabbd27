#include "modes/tossup/TossUpStageEffects.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

HOIST_REGISTER_COMPONENT(TossUpStageColor_Ctrl)
HOIST_REGISTER_COMPONENT(TossUpStageMaterial_Ctrl)
HOIST_REGISTER_COMPONENT(TossUpStagePos_Ctrl)
HOIST_REGISTER_COMPONENT(TossUpStageRotate_Ctrl)
HOIST_REGISTER_COMPONENT(TossUpStageScale_Ctrl)
HOIST_REGISTER_COMPONENT(TossUpStageState_Ctrl)
HOIST_REGISTER_COMPONENT(TossUpStageCyclicScroll_Ctrl)

// ---- colour ----

void TossUpStageColor_Ctrl::Awake() {
  if (isGetChild) childs = GetComponentsInChildren<SpriteRenderer>(true);
}

void TossUpStageColor_Ctrl::Paint(SpriteRenderer* renderer) const {
  if (!renderer) return;
  if (isLockRgb) {
    Color c = renderer->color;
    c.a = currentColor.a;
    renderer->color = c;
  } else {
    renderer->color = currentColor;
  }
}

void TossUpStageColor_Ctrl::SetValue(float value) {
  if (!fetched_) {
    _target = GetComponent<SpriteRenderer>();
    fetched_ = true;
  }
  currentColor = gradient.Evaluate(Fraction(value));
  Paint(_target);
  if (isGetChild)
    for (SpriteRenderer* r : childs) Paint(r);
}

// ---- material colour ----

void TossUpStageMaterial_Ctrl::SetValue(float value) {
  currentColor = gradient.Evaluate(Fraction(value));
  for (Material* m : materials) {
    if (!m) continue;
    initColor = m->GetColor(attributeName);
    Color c = currentColor;
    if (isLockRgb) c = Color(initColor.r, initColor.g, initColor.b, currentColor.a);
    m->SetColor(attributeName, c);
  }
}

// ---- position, rotation, scale ----

void TossUpStagePos_Ctrl::SetValue(float value) {
  float t = Mathf::Clamp01(Fraction(value));
  Vector3 present = transform()->localPosition();
  Vector3 moved = Vector3::LerpUnclamped(initPos, targetPos, t);
  transform()->SetLocalPosition(Vector3(freezeX ? present.x : moved.x, freezeY ? present.y : moved.y,
                                        freezeZ ? present.z : moved.z));
}

void TossUpStageRotate_Ctrl::SetValue(float value) {
  float t = Mathf::Clamp01(Fraction(value));
  transform()->SetEulerAngles(Vector3::LerpUnclamped(initPos, targetPos, t));
}

void TossUpStageScale_Ctrl::SetValue(float value) {
  float f = Fraction(value);
  float t = Mathf::Clamp01(isUseCurve ? curve.Evaluate(f) : f);
  float size = initSize + (targetSize - initSize) * t;
  transform()->SetLocalScale(Vector3(size, size, size));
}

// ---- visibility ----

void TossUpStageState_Ctrl::SetValue(float value) {
  bool on = minValue <= value && value < maxValue;
  for (GameObject* target : targets)
    if (target && target->activeSelf() != on) target->SetActive(on);
}

// ---- endless row ----

Vector3 TossUpStageCyclicScroll_Ctrl::AxisUnit(AxisType axis) {
  switch (axis) {
    case AxisType::X: return Vector3(1, 0, 0);
    case AxisType::Y: return Vector3(0, 1, 0);
    case AxisType::Z: return Vector3(0, 0, 1);
  }
  return Vector3(0, 0, 0);
}

void TossUpStageCyclicScroll_Ctrl::SetValue(float value) {
  progress = speed * value;
  const float D = distance > 0 ? distance : 1;
  const int n = static_cast<int>(targets.size());
  if (n == 0) return;
  const float k = std::floor(progress / D);
  const Vector3 s = AxisUnit(axisType) * (plusOrMinus ? 1.0f : -1.0f);
  const Vector3 p = s * -1.0f;
  // Slots wrap by the remainder with the dividend's sign; k is kept as a float so a huge value cannot
  // overflow an integer, and the remainder is taken in floating point for the same reason. The slot is
  // i − k in both directions: each step of k moves the row back by one slot against its motion, which is
  // what keeps it seamless (counting i + k for the positive direction would jump the row back two slots
  // at every wrap).
  for (int i = 0; i < n; ++i) {
    Transform* target = targets[static_cast<size_t>(i)];
    if (!target) continue;
    float slot = static_cast<float>(i) - k;
    float c = std::fmod(slot, static_cast<float>(n));
    target->SetLocalPosition(p * (D * c) + s * progress - s * (D * k) - s * (D * differMultiple));
  }
}
