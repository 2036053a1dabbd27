#pragma once
// The seven stage effects of the toss game's sky. In each, f = (value − minValue) / |maxValue − minValue|
// (unclamped unless said), and "A moved toward B by t" is A + (B − A) × t.
//
//   TossUpStageColor_Ctrl        own sprite colour (and, with isGetChild, every sprite below) from a gradient at f
//   TossUpStageMaterial_Ctrl     a colour parameter of shared materials from a gradient at f
//   TossUpStagePos_Ctrl          local position initPos → targetPos by clamp01(f), per free axis
//   TossUpStageRotate_Ctrl       world Euler angles initPos → targetPos by clamp01(f)
//   TossUpStageScale_Ctrl        uniform local scale initSize → targetSize by clamp01(f or curve(f))
//   TossUpStageState_Ctrl        targets active exactly while minValue ≤ value < maxValue
//   TossUpStageCyclicScroll_Ctrl an endless row of targets scrolling along an axis as the value grows
#include <string>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Gradient.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "modes/tossup/TossUpStage_Base.h"

class GameObject;
class Transform;

// With isLockRgb only the alpha changes (each renderer keeps its own red, green and blue).
class TossUpStageColor_Ctrl : public TossUpStage_Base {
  HOIST_COMPONENT(TossUpStageColor_Ctrl)
public:
  SpriteRenderer* _target = nullptr;    // the own renderer, fetched on first use
  std::vector<SpriteRenderer*> childs;  // filled at creation with every renderer of the subtree when isGetChild
  bool isGetChild = false;
  Gradient gradient;
  Color currentColor = Color::white();
  bool isLockRgb = true;

  template <class V> void Reflect(V& v) {
    TossUpStage_Base::Reflect(v);
    v("childs", childs);
    v("isGetChild", isGetChild);
    v("gradient", gradient);
    v("isLockRgb", isLockRgb);
  }
  void Awake() override;
  void SetValue(float value) override;

private:
  void Paint(SpriteRenderer* renderer) const;
  bool fetched_ = false;
};

// Sets the colour parameter `attributeName` ("_Color" tints in the sprite shader) of each material.
class TossUpStageMaterial_Ctrl : public TossUpStage_Base {
  HOIST_COMPONENT(TossUpStageMaterial_Ctrl)
public:
  std::string attributeName = "_Color";
  std::vector<Material*> materials;
  Gradient gradient;
  Color currentColor = Color::white();
  Color initColor = Color::white();  // the material's colour before the latest change
  bool isLockRgb = true;

  template <class V> void Reflect(V& v) {
    TossUpStage_Base::Reflect(v);
    v("attributeName", attributeName);
    v("materials", materials);
    v("gradient", gradient);
    v("isLockRgb", isLockRgb);
  }
  void SetValue(float value) override;
};

// A frozen axis keeps its present coordinate.
class TossUpStagePos_Ctrl : public TossUpStage_Base {
  HOIST_COMPONENT(TossUpStagePos_Ctrl)
public:
  Vector3 initPos;
  Vector3 targetPos;
  bool freezeX = true;
  bool freezeY = false;
  bool freezeZ = true;

  template <class V> void Reflect(V& v) {
    TossUpStage_Base::Reflect(v);
    v("initPos", initPos);
    v("targetPos", targetPos);
    v("freezeX", freezeX);
    v("freezeY", freezeY);
    v("freezeZ", freezeZ);
  }
  void SetValue(float value) override;
};

// Euler angles in degrees.
class TossUpStageRotate_Ctrl : public TossUpStage_Base {
  HOIST_COMPONENT(TossUpStageRotate_Ctrl)
public:
  Vector3 initPos;
  Vector3 targetPos;

  template <class V> void Reflect(V& v) {
    TossUpStage_Base::Reflect(v);
    v("initPos", initPos);
    v("targetPos", targetPos);
  }
  void SetValue(float value) override;
};

class TossUpStageScale_Ctrl : public TossUpStage_Base {
  HOIST_COMPONENT(TossUpStageScale_Ctrl)
public:
  float initSize = 1;
  float targetSize = 1;
  bool isUseCurve = false;
  AnimationCurve curve;

  template <class V> void Reflect(V& v) {
    TossUpStage_Base::Reflect(v);
    v("initSize", initSize);
    v("targetSize", targetSize);
    v("isUseCurve", isUseCurve);
    v("curve", curve);
  }
  void SetValue(float value) override;
};

// The band test here excludes the upper end: at maxValue the targets turn off.
class TossUpStageState_Ctrl : public TossUpStage_Base {
  HOIST_COMPONENT(TossUpStageState_Ctrl)
public:
  std::vector<GameObject*> targets;

  template <class V> void Reflect(V& v) {
    TossUpStage_Base::Reflect(v);
    v("targets", targets);
  }
  void SetValue(float value) override;
};

enum class AxisType { X = 0, Y = 1, Z = 2 };
HOIST_ENUM(AxisType, X, Y, Z)

// The targets stand `distance` apart along the axis and move by `speed` × value; a target that leaves
// one end of the row comes back at the other. Without plusOrMinus the row runs toward the negative
// axis (down for Y, as scenery passes a climbing item); `differMultiple` shifts the whole row by that many
// slots toward the positive end. Each target's whole local position is set (off-axis coordinates 0), so
// a target is usually a holder whose child sprite carries the sideways offset.
class TossUpStageCyclicScroll_Ctrl : public TossUpStage_Base {
  HOIST_COMPONENT(TossUpStageCyclicScroll_Ctrl)
public:
  std::vector<Transform*> targets;
  float speed = 1;
  AxisType axisType = AxisType::Y;
  float differMultiple = 0;
  bool plusOrMinus = false;
  float progress = 0;  // speed × value (computed)
  float distance = 1;  // world units between two targets; <= 0 counts as 1

  template <class V> void Reflect(V& v) {
    TossUpStage_Base::Reflect(v);
    v("targets", targets);
    v("speed", speed);
    v("axisType", axisType);
    v("differMultiple", differMultiple);
    v("plusOrMinus", plusOrMinus);
    v("distance", distance);
  }
  static Vector3 AxisUnit(AxisType axis);  // (0,0,0) for a value that is no axis
  void SetValue(float value) override;
};
