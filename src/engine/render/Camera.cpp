/*
 * Tracks the enabled cameras, picks the main one and converts points between world, viewport and
 * screen. The way from the world goes through a ScreenMapping snapshot; the way back undoes the
 * same steps with the opposite turn. Each conversion reads the transform or the screen size
 * afresh, so results follow the camera and the window.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"

namespace {
std::vector<Camera*>& Cameras() {
  static std::vector<Camera*> list;  // enabled cameras of live scenes, in the order they were enabled
  return list;
}
void Forget(Camera* c) {
  auto& l = Cameras();
  l.erase(std::remove(l.begin(), l.end(), c), l.end());
}
}  // namespace

void Camera::OnEnable() {
  // Removing first keeps a camera from being listed twice; enabling it again moves it to the end.
  Forget(this);
  Cameras().push_back(this);
}
void Camera::OnDisable() { Forget(this); }
// The list holds plain pointers, so a camera must leave it before its memory goes, even if it was
// not disabled first.
Camera::~Camera() { Forget(this); }

Camera* Camera::main() {
  Camera* best = nullptr;
  for (Camera* c : Cameras()) {
    if (!c->IsValid() || !c->isActiveAndEnabled()) continue;
    // The strict comparison lets the camera enabled earlier win a tie.
    if (!best || c->depth < best->depth) best = c;
  }
  return best;
}

// At least 1, so that aspect() and the conversions never divide by zero.
int Camera::pixelWidth() const { return std::max(1, Screen::width()); }
int Camera::pixelHeight() const { return std::max(1, Screen::height()); }
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

Rect Camera::viewRect() const {
  Vector3 c = transform()->position();
  // With a size of 5 on a 1600 by 800 screen, w is 10 and the rectangle measures 20 by 10.
  float h = orthographicSize, w = orthographicSize * aspect();
  return Rect(c.x - w, c.y - h, 2 * w, 2 * h);
}

// The camera turns with its z angle (a shake may tilt it); points are seen relative to it.
Camera::ScreenMapping Camera::screenMapping() const {
  ScreenMapping m;
  m.centre = transform()->position();
  // Turning the world by minus the camera's angle gives offsets along the camera's own axes: for a
  // camera at 90 degrees, a point one unit above it lies one unit to its right.
  const float a = -transform()->eulerAngles().z * Mathf::Deg2Rad;
  // An upright camera (the usual one) takes cosine 1 and sine 0 of its sign, what the library returns.
  m.cosA = a == 0 ? 1.f : std::cos(a);
  m.sinA = a == 0 ? a : std::sin(a);
  // ToViewport divides by this, so a zero size is replaced by a tiny one.
  m.halfHeight = orthographicSize != 0 ? orthographicSize : 1e-6f;
  m.aspect = aspect();
  m.pixelWidth = static_cast<float>(pixelWidth());
  m.pixelHeight = static_cast<float>(pixelHeight());
  return m;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const { return screenMapping().ToViewport(world); }

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
  Vector3 c = transform()->position();
  float h = orthographicSize;
  // The centre of the view is 0.5, so an x of 1 with size 5 and aspect 2 gives 10 units, the right
  // edge.
  float rx = (v.x - 0.5f) * 2 * h * aspect();
  float ry = (v.y - 0.5f) * 2 * h;
  float a = transform()->eulerAngles().z * Mathf::Deg2Rad;
  return {c.x + rx * std::cos(a) - ry * std::sin(a), c.y + rx * std::sin(a) + ry * std::cos(a), c.z + v.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return screenMapping().ToScreen(world); }
Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }
Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
  return {s.x / static_cast<float>(pixelWidth()), s.y / static_cast<float>(pixelHeight()), s.z};
}
Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
  return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

HOIST_REGISTER_COMPONENT(Camera)
