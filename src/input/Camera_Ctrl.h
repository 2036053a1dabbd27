#pragma once
// The main camera's effects: a shake around its rest position, and a change of its orthographic size
// (zoom), at once or smoothly.
#include <limits>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"
#include "engine/render/Camera.h"

class Camera_Ctrl : public Component {
  HOIST_COMPONENT(Camera_Ctrl)
public:
  static Camera_Ctrl* instance;
  // The rest position while no shake runs.
  static constexpr Vector3 kNoShake{std::numeric_limits<float>::max(), 0, 0};

  float orthographicSize = 5;  // not read
  Camera* _camera = nullptr;
  Vector3 initPos = kNoShake;  // rest position of the running shake

  template <class V> void Reflect(V& v) { v("orthographicSize", orthographicSize); }

  Camera* camera() {
    if (!_camera) _camera = GetComponent<Camera>();
    return _camera;
  }

  void Awake() override { instance = this; }
  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }

  // Jitters the camera for `time` seconds within ±`range` world units on x and y, moving at `speed`
  // world units per second (the TossUp ground hit: 0.64, 0.016, 20). A shake started during another
  // keeps the first one's rest position.
  void Shake(float time, float range, float speed);
  // Orthographic size to `distance`: at once when `time` <= 0, else linearly over `time` seconds.
  void SetCameraDistancePerformance(float distance, float time);
  // The present orthographic size (0 without a camera), as the game set it (without the size factor).
  float cameraSize();

  // The screen's shape may need a wider view than the sizes the game sets (a short screen, where the
  // menu's rows leave less room for the figure): every size set is multiplied by this factor (1 on most
  // screens), and cameraSize() reads the size back without it. Set by the UI manager.
  float sizeFactor = 1;
  void SetSizeFactor(float factor);
};
