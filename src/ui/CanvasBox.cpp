#include "ui/CanvasBox.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace canvas_box {

namespace {

// Where `r` sits on the canvas, and how many canvas units one of its own local units is (the scales of it
// and its parents multiplied).
struct Placed {
  Box box;
  float ux = 1, uy = 1;
};

const RectTransform* ParentRect(const RectTransform* r) { return r->parentRectTransform(); }

Placed PlaceOf(const RectTransform* r) {
  const RectTransform* pr = ParentRect(r);
  if (!pr) return {CanvasBox(), 1, 1};  // the canvas itself
  const Placed p = PlaceOf(pr);
  const float pw = p.box.w() / p.ux, ph = p.box.h() / p.uy;  // the parent's size in its own units
  const Vector2 aMin = r->anchorMin(), aMax = r->anchorMax(), pivot = r->pivot(), pos = r->anchoredPosition(),
                delta = r->sizeDelta();
  const float x0 = aMin.x * pw, x1 = aMax.x * pw, y0 = aMin.y * ph, y1 = aMax.y * ph;
  const float w = (x1 - x0) + delta.x, h = (y1 - y0) + delta.y;
  const float px = x0 + (x1 - x0) * pivot.x + pos.x, py = y0 + (y1 - y0) * pivot.y + pos.y;
  const Vector3 s = r->transform()->localScale();
  Placed out;
  out.box = {p.box.x0 + (px - pivot.x * w * s.x) * p.ux, p.box.y0 + (py - pivot.y * h * s.y) * p.uy,
             p.box.x0 + (px + (1 - pivot.x) * w * s.x) * p.ux, p.box.y0 + (py + (1 - pivot.y) * h * s.y) * p.uy};
  out.ux = p.ux * s.x;
  out.uy = p.uy * s.y;
  return out;
}

}  // namespace

Box CanvasBox() {
  const int w = Screen::width(), h = Screen::height();
  return {0, 0, 1080, w > 0 ? 1080.f * static_cast<float>(h) / static_cast<float>(w) : 1920.f};
}

Box BoxOf(RectTransform* r) { return r ? PlaceOf(r).box : Box{}; }

RectTransform* RectOf(GameObject* o) { return o ? o->GetComponent<RectTransform>() : nullptr; }

void MoveBy(RectTransform* r, float dx, float dy) {
  if (!r) return;
  // The anchored position is in the parent's units.
  const RectTransform* pr = ParentRect(r);
  const Placed p = pr ? PlaceOf(pr) : Placed{};
  const Vector2 at = r->anchoredPosition();
  r->SetAnchoredPosition(Vector2(at.x + dx / p.ux, at.y + dy / p.uy));
}

Box KeptBox::Of(RectTransform* r) {
  if (!r) return {};
  const int w = Screen::width(), h = Screen::height();
  if (r == r_ && layout_ == RectTransform::layoutVersion() && parenting_ == Transform::parentingVersion() &&
      screenW_ == w && screenH_ == h && stamp_ == r->transform()->placementStamp())
    return box_;
  box_ = BoxOf(r);  // may settle the element in its parent: the versions are read after it
  r_ = r;
  layout_ = RectTransform::layoutVersion();
  parenting_ = Transform::parentingVersion();
  screenW_ = w;
  screenH_ = h;
  stamp_ = r->transform()->placementStamp();
  return box_;
}

bool Overlap(const Box& a, const Box& b, float gap) {
  return a.x0 < b.x1 + gap && b.x0 < a.x1 + gap && a.y0 < b.y1 + gap && b.y0 < a.y1 + gap;
}

}  // namespace canvas_box
