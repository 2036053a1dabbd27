/*
 * Works out the screen rectangle that limits an element's drawing and pointer hits. Each mask
 * reduces its four world corners to an upright bounding box, and UiClipRect intersects those boxes
 * while climbing from the element's parent to the root.
 */
#include "engine/ui/Mask.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace {
Rect ScreenBounds(const Component* c) {
  const auto* rt = c->GetComponent<RectTransform>();
  if (!rt) return Rect();
  Vector3 corners[4];
  rt->GetWorldCorners(corners);
  float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
  for (const Vector3& p : corners) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return Rect(x0, y0, x1 - x0, y1 - y0);
}
}  // namespace

Rect Mask::screenRect() const { return ScreenBounds(this); }
Rect RectMask2D::screenRect() const { return ScreenBounds(this); }

bool UiClipRect(const Component* element, Rect& clip) {
  bool any = false;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  for (const Transform* t = element->transform()->parent(); t; t = t->parent()) {
    const GameObject* go = t->gameObject();
    Rect r;
    bool has = false;
    // RectMask2D is looked at only when the object has no enabled Mask; both would give the same
    // bounds.
    if (auto* m = go->GetComponent<Mask>(); m && m->enabled()) {
      r = m->screenRect();
      has = true;
    } else if (auto* m2 = go->GetComponent<RectMask2D>(); m2 && m2->enabled()) {
      r = m2->screenRect();
      has = true;
    }
    if (!has) continue;
    if (!any) {
      x0 = r.x, y0 = r.y, x1 = r.xMax(), y1 = r.yMax();
      any = true;
    } else {
      // The overlap is kept as edges: 0..100 and 60..200 leave 60..100.
      x0 = std::max(x0, r.x), y0 = std::max(y0, r.y), x1 = std::min(x1, r.xMax()), y1 = std::min(y1, r.yMax());
    }
  }
  // Masks that do not meet, such as 0..50 and 80..120, leave x1 below x0. The width is then held
  // at 0 and the result stays true, meaning everything is clipped.
  if (any) clip = Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
  return any;
}

HOIST_REGISTER_COMPONENT(Mask)
HOIST_REGISTER_COMPONENT(RectMask2D)
