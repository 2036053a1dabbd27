#pragma once
// The orthographic camera of the world. The view is `orthographicSize` world units from its centre to the
// top edge; its width follows the screen's aspect. Screen points are pixels of the logical screen with
// the origin at the bottom-left; viewport points run 0..1 over the view. z of a converted point is the
// distance in front of the camera (world z minus camera z).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

class Camera : public Component {
  HOIST_COMPONENT(Camera)
public:
  float orthographicSize = 5;    // half the view height, world units
  float nearClipPlane = -1000;   // sprites with z - camera z outside [near, far] are not drawn
  float farClipPlane = 1000;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
  float depth = 0;               // the camera with the lowest depth is main()

  template <class V> void Reflect(V& v) {
    v("orthographicSize", orthographicSize);
    v("nearClipPlane", nearClipPlane);
    v("farClipPlane", farClipPlane);
    v("backgroundColor", backgroundColor);
    v("depth", depth);
  }

  // The enabled camera of the current scene drawn first: the lowest depth, earliest created on ties.
  // Null when there is none.
  static Camera* main();

  // The camera's world-to-screen mapping as it stands now, for many points in a row: its place, angle and
  // the screen are read once. The same numbers as WorldToViewportPoint and WorldToScreenPoint.
  struct ScreenMapping {
    Vector3 centre;
    float cosA = 1, sinA = 0;  // of minus the camera's z angle
    float halfHeight = 1, aspect = 1, pixelWidth = 1, pixelHeight = 1;
    Vector3 ToViewport(Vector3 world) const {
      const float dx = world.x - centre.x, dy = world.y - centre.y;
      const float rx = dx * cosA - dy * sinA;
      const float ry = dx * sinA + dy * cosA;
      return {rx / (2 * halfHeight * aspect) + 0.5f, ry / (2 * halfHeight) + 0.5f, world.z - centre.z};
    }
    Vector3 ToScreen(Vector3 world) const {
      const Vector3 v = ToViewport(world);
      return {v.x * pixelWidth, v.y * pixelHeight, v.z};
    }
  };
  ScreenMapping screenMapping() const;

  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;   // z of the result: camera z + screen.z
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;
  float aspect() const;                                // screen width / height
  // World rectangle the camera sees.
  Rect viewRect() const;
  int pixelWidth() const;
  int pixelHeight() const;

  void OnEnable() override;
  void OnDisable() override;
  ~Camera() override;
};
