#pragma once
// 2D colliders for trigger detection. Overlaps are tested in the fixed step in world space (position and
// lossy scale; rotation is ignored, boxes stay axis-aligned). When two enabled colliders on active objects,
// at least one of them a trigger, start or stop overlapping, every component on both objects gets
// OnTriggerEnter2D / OnTriggerExit2D with the other collider. A collider disabled (or its object
// deactivated) while touching sends the exit on the next fixed step; a destroyed one sends it to the other
// object at the end of the frame, while it still exists. Edges that only touch do not overlap.
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

class Collider2D : public Component {
public:
  bool isTrigger = false;
  Vector2 offset;  // local units from the object's position

  // The world-space bounds.
  virtual Rect bounds() const = 0;
  virtual bool Overlaps(const Collider2D& other) const = 0;
  bool OverlapPoint(Vector2 worldPoint) const;

  template <class V> void Reflect(V& v) {
    v("isTrigger", isTrigger);
    v("offset", offset);
  }

protected:
  Vector2 WorldCenter() const;
  Vector2 WorldScale() const;

private:
  friend class Scene;
  int colliderId_ = 0;
};

class BoxCollider2D : public Collider2D {
  HOIST_COMPONENT(BoxCollider2D)
public:
  Vector2 size{1, 1};  // local units
  template <class V> void Reflect(V& v) {
    Collider2D::Reflect(v);
    v("size", size);
  }
  Rect bounds() const override;
  bool Overlaps(const Collider2D& other) const override;
};

class CircleCollider2D : public Collider2D {
  HOIST_COMPONENT(CircleCollider2D)
public:
  float radius = 0.5f;  // local units, scaled by the larger of x and y scale
  template <class V> void Reflect(V& v) {
    Collider2D::Reflect(v);
    v("radius", radius);
  }
  float worldRadius() const;
  Vector2 WorldCenterOf() const { return WorldCenter(); }
  Rect bounds() const override;
  bool Overlaps(const Collider2D& other) const override;
};
