/*
 * Shakes and zooms the camera by handing step callbacks to Public_Ctrl's timed actions; without a
 * Public_Ctrl only the immediate zoom still works. Callers deal in sizes without sizeFactor, which
 * is multiplied in on writing to the camera and divided out on reading.
 */
#include "input/Camera_Ctrl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "util/Public_Ctrl.h"

HOIST_REGISTER_COMPONENT(Camera_Ctrl)

Camera_Ctrl* Camera_Ctrl::instance = nullptr;

namespace {
bool IsNoShake(Vector3 p) { return p.x == Camera_Ctrl::kNoShake.x && p.y == 0 && p.z == 0; }
}  // namespace

float Camera_Ctrl::cameraSize() {
  Camera* c = camera();
  return c ? c->orthographicSize / sizeFactor : 0;
}

void Camera_Ctrl::SetSizeFactor(float factor) {
  // Written as a negation so that NaN falls back to 1 as well; the factor is later a divisor and
  // must not be 0.
  if (!(factor > 0)) factor = 1;
  // Rescales by the ratio: size 5 going from factor 1 to 1.2 becomes 6, and cameraSize() still
  // gives 5.
  if (Camera* c = camera()) c->orthographicSize *= factor / sizeFactor;
  sizeFactor = factor;
}

void Camera_Ctrl::Shake(float time, float range, float speed) {
  if (!Public_Ctrl::Instance()) return;
  // Taken only when no shake runs, since a position read mid-shake would be off the rest point.
  if (IsNoShake(initPos)) initPos = transform()->position();
  auto jitter = [this, range]() {
    return initPos + Vector3(Random::Range(-range, range), Random::Range(-range, range), 0);
  };
  Vector3 target = jitter();
  Public_Ctrl::Instance()->KeepTimeDoing(
      time, 0, "CameraShake",
      [this, target, speed, jitter](float) mutable {
        Vector3 p = transform()->position();
        if (p != target) {
          // MoveTowards never overshoots, so the target is reached exactly and the other branch
          // can pick the next.
          transform()->SetPosition(Vector3::MoveTowards(p, target, speed * Time::deltaTime()));
        } else {
          target = jitter();
        }
      },
      [this]() {
        transform()->SetPosition(initPos);
        initPos = kNoShake;
      });
}

void Camera_Ctrl::SetCameraDistancePerformance(float distance, float time) {
  Camera* c = camera();
  if (!c) return;
  if (time <= 0) {
    c->orthographicSize = distance * sizeFactor;
    return;
  }
  if (!Public_Ctrl::Instance()) return;
  // The sizes as the game gives them; the factor is applied at each step, so a change of it mid-way holds.
  const float from = c->orthographicSize / sizeFactor;
  Public_Ctrl::Instance()->KeepTimeDoing(
      time, 0, "SetCameraDistancePerformance",
      [this, from, distance, time](float r) {
        // r is the time left: r = time gives `from`, r = 0 gives `distance`.
        if (Camera* cam = camera()) cam->orthographicSize = Mathf::Lerp(distance, from, r / time) * sizeFactor;
      },
      nullptr);
}
