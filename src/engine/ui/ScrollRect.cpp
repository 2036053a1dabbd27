/*
 * Scrolls by writing the content's anchored position, from pointer drags and from a per-frame step
 * that glides or springs once the drag is over. Both compare the view and the content as boxes in
 * the view's local space and ask Offset how far the content is from covering the view. During a
 * drag the step leaves the content alone and derives a velocity from the distance moved since the
 * previous step, which the glide then starts from. It ends by notifying listeners and storing the
 * position for the next comparison.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

HOIST_REGISTER_COMPONENT(ScrollRect)

namespace {
float& Axis(Vector2& v, int a) { return a == 0 ? v.x : v.y; }
float Axis(const Vector2& v, int a) { return a == 0 ? v.x : v.y; }

// How far past the edge the content shows when the finger has pulled it `over` past it: close to the
// pull for small pulls, never more than the view's size.
float Rubber(float over, float viewSize) {
  if (viewSize <= 0) return 0;
  // The curve flattens with distance: in a view of 100, a pull of 10 shows about 5.2 and a pull of
  // 100 about 35.
  float k = std::fabs(over) * 0.55f / viewSize;
  return (1 - 1 / (k + 1)) * viewSize * (over < 0 ? -1.f : 1.f);
}

// A critically damped spring from `current` towards `target` over about `smoothTime` seconds.
float Spring(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::fmax(0.0001f, smoothTime);
  float omega = 2 / smoothTime;
  float x = omega * dt;
  // Approximates exp(-x) with a polynomial: x = 1 gives 1 / 2.715, about 0.368. It stays between 0
  // and 1 however long the frame is.
  float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float out = target + (change + temp) * decay;
  // Never overshoot the target.
  if ((target - current > 0) == (out > target)) {
    out = target;
    velocity = 0;
  }
  return out;
}
}  // namespace

RectTransform* ScrollRect::viewRect() const {
  if (viewport && viewport->IsValid()) return viewport;
  return GetComponent<RectTransform>();
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
  RectTransform* v = viewRect();
  if (!v) return {};
  Rect r = v->rect();
  return {r.min(), r.max()};
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
  RectTransform* v = viewRect();
  if (!content || !content->IsValid() || !v) return {};
  Vector3 corners[4];
  content->GetWorldCorners(corners);
  Bounds b{Vector2(1e30f, 1e30f), Vector2(-1e30f, -1e30f)};
  for (const Vector3& c : corners) {
    Vector2 p(v->transform()->InverseTransformPoint(c));
    b.min = {std::fmin(b.min.x, p.x), std::fmin(b.min.y, p.y)};
    b.max = {std::fmax(b.max.x, p.x), std::fmax(b.max.y, p.y)};
  }
  return b;
}

Vector2 ScrollRect::Offset(Vector2 delta) const {
  Vector2 offset;
  if (movementType == ScrollMovementType::Unrestricted || !content) return offset;
  Bounds view = ViewBounds();
  Bounds c = ContentBounds();
  c.min += delta;
  c.max += delta;
  for (int a = 0; a < 2; ++a) {
    if (a == 0 ? !horizontal : !vertical) continue;
    float cMin = Axis(c.min, a), cMax = Axis(c.max, a);
    // Content smaller than the view counts as view-sized, grown around its pivot.
    float spare = Axis(view.size(), a) - (cMax - cMin);
    // A content of 60 in a view of 100 has 40 to spare: pivot 0.5 adds 20 on both sides, pivot 0
    // adds all 40 at the far end, so the content rests against the view's min edge.
    if (spare > 0) {
      float pivot = Axis(content->pivot(), a);
      cMin -= spare * pivot;
      cMax += spare * (1 - pivot);
    }
    // The box is now at least as large as the view, so only one edge can show a gap. View -50..50
    // and content -30..170 give -20.
    if (cMin > Axis(view.min, a)) Axis(offset, a) = Axis(view.min, a) - cMin;
    else if (cMax < Axis(view.max, a)) Axis(offset, a) = Axis(view.max, a) - cMax;
  }
  return offset;
}

Vector2 ScrollRect::normalizedPosition() const {
  Vector2 out;
  if (!content || !content->IsValid()) return out;
  Bounds view = ViewBounds();
  Bounds c = ContentBounds();
  for (int a = 0; a < 2; ++a) {
    float range = Axis(c.size(), a) - Axis(view.size(), a);
    float past = Axis(view.min, a) - Axis(c.min, a);
    // A content that fits has no range to divide by, so it reads 0 or 1. A content of 300 in a
    // view of 100, starting 50 before it, reads 50 / 200 = 0.25.
    if (range <= 0.001f) Axis(out, a) = past > 0.001f ? 1.f : 0.f;
    else Axis(out, a) = past / range;
  }
  return out;
}

void ScrollRect::SetNormalizedAxis(int a, float value) {
  if (!content || !content->IsValid() || !std::isfinite(value)) return;
  Bounds view = ViewBounds();
  Bounds c = ContentBounds();
  float range = Axis(c.size(), a) - Axis(view.size(), a);
  // Inverse of normalizedPosition: finds where the content's min edge belongs, then shifts the
  // anchored position by the difference. With no range the min edges line up whatever the value.
  float wantMin = Axis(view.min, a) - value * std::fmax(0.f, range);
  Vector2 pos = content->anchoredPosition();
  Axis(pos, a) += wantMin - Axis(c.min, a);
  MoveContentTo(pos);
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
  SetNormalizedAxis(0, p.x);
  SetNormalizedAxis(1, p.y);
}
void ScrollRect::SetHorizontalNormalizedPosition(float x) { SetNormalizedAxis(0, x); }
void ScrollRect::SetVerticalNormalizedPosition(float y) { SetNormalizedAxis(1, y); }

void ScrollRect::MoveContentTo(Vector2 anchored) {
  if (!content || !content->IsValid()) return;
  Vector2 now = content->anchoredPosition();
  if (!horizontal) anchored.x = now.x;
  if (!vertical) anchored.y = now.y;
  if (!(anchored == now)) content->SetAnchoredPosition(anchored);
}

Vector2 ScrollRect::PointerInViewport(Vector2 screenPoint) const {
  RectTransform* v = viewRect();
  return v ? Vector2(v->transform()->InverseTransformPoint(Vector3(screenPoint))) : screenPoint;
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity_ = Vector2(); }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  if (!isActiveAndEnabled() || !content || !content->IsValid()) return;
  // Both starting points are kept so OnDrag computes each position from the start of the drag;
  // summing small moves would accumulate the rubber band's pull.
  pointerStart_ = PointerInViewport(e.position);
  contentStart_ = content->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!dragging_ || !content || !content->IsValid()) return;
  Vector2 pos = contentStart_ + (PointerInViewport(e.position) - pointerStart_);
  // Where the finger would put it, pulled back into bounds, then let out again by the rubber band.
  Vector2 offset = Offset(pos - content->anchoredPosition());
  // Example: 20 past the edge in a view of 100 gives an offset of -20, which returns the content
  // to the edge. Rubber(-20, 100) is about -9.9, so subtracting it leaves 9.9 showing.
  pos += offset;
  if (movementType == ScrollMovementType::Elastic) {
    Bounds view = ViewBounds();
    for (int a = 0; a < 2; ++a)
      if (Axis(offset, a) != 0) Axis(pos, a) -= Rubber(Axis(offset, a), Axis(view.size(), a));
  }
  MoveContentTo(pos);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnEnable() {
  // Makes the next Notify only record the position, so a move made while disabled causes no event
  // and no burst of velocity.
  havePosition_ = false;
  dragging_ = false;
}

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity_ = Vector2();
}

void ScrollRect::LateUpdate() { Step(Time::unscaledDeltaTime()); }

void ScrollRect::Step(float dt) {
  if (!content || !content->IsValid()) return;
  // The velocity below divides by dt, so a zero or non-finite step is skipped; moves made
  // elsewhere are still reported.
  if (dt > 0 && std::isfinite(dt)) {
    Vector2 offset = Offset(Vector2());
    if (!dragging_ && (!(offset == Vector2()) || !(velocity_ == Vector2()))) {
      Vector2 pos = content->anchoredPosition();
      for (int a = 0; a < 2; ++a) {
        float& v = Axis(velocity_, a);
        if (a == 0 ? !horizontal : !vertical) {
          v = 0;
          continue;
        }
        if (movementType == ScrollMovementType::Elastic && Axis(offset, a) != 0) {
          float p = Axis(pos, a);
          Axis(pos, a) = Spring(p, p + Axis(offset, a), v, elasticity, dt);
          if (std::fabs(v) < 1) v = 0;
        } else if (inertia) {
          // Raising to dt makes the slowdown independent of the frame rate: two steps of 0.5 s
          // multiply to the same share as one of 1 s.
          v *= std::pow(Mathf::Clamp01(decelerationRate), dt);
          if (std::fabs(v) < 1) v = 0;
          Axis(pos, a) += v * dt;
        } else {
          v = 0;
        }
      }
      if (movementType == ScrollMovementType::Clamped) pos += Offset(pos - content->anchoredPosition());
      MoveContentTo(pos);
    }
    // Must run before Notify overwrites lastPosition_. The blend evens out jerky frames: at 1/60 s
    // a sixth of the new speed is taken, from 0.1 s on all of it.
    if (dragging_ && inertia && havePosition_) {
      Vector2 now = (content->anchoredPosition() - lastPosition_) / dt;
      velocity_ = Vector2::LerpUnclamped(velocity_, now, Mathf::Clamp01(dt * 10));
    }
  }
  Notify();
}

void ScrollRect::Notify() {
  Vector2 pos = content->anchoredPosition();
  if (!havePosition_) {
    havePosition_ = true;
    lastPosition_ = pos;
    return;
  }
  if (pos == lastPosition_) return;
  lastPosition_ = pos;
  onValueChanged.Invoke(normalizedPosition());
}
