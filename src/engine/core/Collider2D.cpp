/*
 * Tests boxes and circles for overlap in world space, on centres and sizes derived from the
 * transform at each call, with nothing cached. Each Overlaps first checks whether the other
 * collider is a circle and otherwise treats it as the box given by its bounds().
 */
#include "engine/core/Collider2D.h"

#include <algorithm>
#include <cmath>

HOIST_REGISTER_COMPONENT(BoxCollider2D)
HOIST_REGISTER_COMPONENT(CircleCollider2D)

namespace {
bool BoxBox(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}
bool BoxCircle(const Rect& box, Vector2 c, float r) {
  // Clamping the centre to the box gives the box's nearest point. For a box spanning 0 to 2 on
  // both axes and a circle at (3, 1) with radius 1, that is (2, 1): the squared distance 1 is not
  // below 1, so they only touch.
  float nx = std::clamp(c.x, box.x, box.x + box.width);
  float ny = std::clamp(c.y, box.y, box.y + box.height);
  float dx = c.x - nx, dy = c.y - ny;
  return dx * dx + dy * dy < r * r;
}
}  // namespace

Vector2 Collider2D::WorldScale() const {
  Vector3 s = transform()->lossyScale();
  // A mirrored object has a negative scale; the absolute value keeps sizes and radii from going
  // negative.
  return {std::fabs(s.x), std::fabs(s.y)};
}

Vector2 Collider2D::WorldCenter() const {
  Vector3 p = transform()->TransformPoint(Vector3(offset.x, offset.y, 0));
  return {p.x, p.y};
}

// Edges count as inside here, unlike in the Overlaps tests.
bool Collider2D::OverlapPoint(Vector2 worldPoint) const {
  if (auto* circle = dynamic_cast<const CircleCollider2D*>(this)) {
    Vector2 c = WorldCenter();
    float r = circle->worldRadius();
    float dx = worldPoint.x - c.x, dy = worldPoint.y - c.y;
    return dx * dx + dy * dy <= r * r;
  }
  Rect b = bounds();
  return worldPoint.x >= b.x && worldPoint.x <= b.x + b.width && worldPoint.y >= b.y && worldPoint.y <= b.y + b.height;
}

Rect BoxCollider2D::bounds() const {
  Vector2 c = WorldCenter();
  Vector2 s = WorldScale();
  // A size of (2, 1) under scale (-3, 2) gives a 6 x 2 box.
  float w = std::fabs(size.x) * s.x, h = std::fabs(size.y) * s.y;
  return {c.x - w / 2, c.y - h / 2, w, h};
}

bool BoxCollider2D::Overlaps(const Collider2D& other) const {
  if (auto* circle = dynamic_cast<const CircleCollider2D*>(&other))
    return BoxCircle(bounds(), circle->WorldCenterOf(), circle->worldRadius());
  return BoxBox(bounds(), other.bounds());
}

float CircleCollider2D::worldRadius() const {
  Vector2 s = WorldScale();
  // A circle stays a circle under uneven scale: radius 0.5 at scale (2, 3) becomes 1.5.
  return std::fabs(radius) * std::max(s.x, s.y);
}

Rect CircleCollider2D::bounds() const {
  Vector2 c = WorldCenter();
  float r = worldRadius();
  return {c.x - r, c.y - r, 2 * r, 2 * r};
}

bool CircleCollider2D::Overlaps(const Collider2D& other) const {
  if (auto* circle = dynamic_cast<const CircleCollider2D*>(&other)) {
    Vector2 a = WorldCenter(), b = circle->WorldCenterOf();
    float r = worldRadius() + circle->worldRadius();
    float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy < r * r;
  }
  return BoxCircle(other.bounds(), WorldCenter(), worldRadius());
}
