/*
 * Works out where a UI element sits in its parent's rectangle and writes the result to the
 * Transform's local position. Rectangles are measured on demand, climbing through the parents, and
 * cached until a version counter or the screen changes. Once an element has been placed, the
 * Transform holds the truth: the anchored position is read back as local position minus the last
 * anchor reference, so those two must change together. Setters store their value, then place the
 * element again.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"

Rect RectTransform::ScreenRect() {
  float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  return Rect(-w / 2, -h / 2, w, h);
}

// Asking the parent for its rectangle measures the parent in turn, so the climb stops at the first
// ancestor whose cache still holds, or at an element whose parent has no RectTransform, which uses
// the screen.
void RectTransform::Measure() const {
  const Vector2Int screen{Screen::width(), Screen::height()};
  // The versions first: a freed parent element bumps the layout version before its pointer could be read.
  if (measuredLayout_ == version_ && measuredParenting_ == Transform::parentingVersion() && measuredScreen_ == screen &&
      (!parentRt_ || parentRt_->IsValid()))
    return;
  const Transform* p = transform()->parent();
  parentRt_ = p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
  parentRect_ = parentRt_ ? parentRt_->rect() : ScreenRect();
  rect_ = RectIn(parentRect_);
  measuredLayout_ = version_;
  measuredParenting_ = Transform::parentingVersion();
  measuredScreen_ = screen;
}

Rect RectTransform::parentRect() const {
  if (!gameObject()) return ScreenRect();
  Measure();
  return parentRect_;
}

const RectTransform* RectTransform::parentRectTransform() const {
  if (!gameObject()) return nullptr;
  Measure();
  return parentRt_;
}

Vector2 RectTransform::AnchorReference() const { return AnchorReferenceIn(parentRect()); }

// The pivot picks the point between the two anchors. With a parent from x -200, 400 wide, anchors
// 0 and 1 and pivot 0.25, the reference is -200 + 400 * 0.25 = -100.
Vector2 RectTransform::AnchorReferenceIn(const Rect& pr) const {
  float ax = anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x;
  float ay = anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y;
  return {pr.x + pr.width * ax, pr.y + pr.height * ay};
}

Rect RectTransform::rect() const {
  if (!gameObject()) return RectIn(ScreenRect());
  Measure();
  return rect_;
}

// A parent 400 wide with anchors 0.25 and 0.75 and a size delta of 20 gives 200 + 20 = 220; pivot
// 0.5 puts the left edge at -110.
Rect RectTransform::RectIn(const Rect& pr) const {
  float w = pr.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x;
  float h = pr.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y;
  return Rect(-pivot_.x * w, -pivot_.y * h, w, h);
}

void RectTransform::Apply() const {
  if (!gameObject()) return;
  Vector2 ref = AnchorReference();
  Vector3 lp = transform()->localPosition();
  const_cast<Transform*>(transform())->SetLocalPosition(Vector3(ref.x + anchoredPosition_.x, ref.y + anchoredPosition_.y, lp.z));
  lastReference_ = ref;
  applied_ = true;
}

// Before the first placement the stored field is already the authority, and the Transform has
// nothing to give back.
void RectTransform::SyncFromTransform() {
  if (!applied_ || !gameObject()) return;
  Vector3 lp = transform()->localPosition();
  anchoredPosition_ = Vector2(lp.x - lastReference_.x, lp.y - lastReference_.y);
}

void RectTransform::Relayout() const {
  if (!gameObject()) return;
  if (!applied_) {
    Apply();
    return;
  }
  RelayoutIn(parentRect());
}

void RectTransform::RelayoutIn(const Rect& parent) const {
  if (!gameObject()) return;
  if (!applied_) {
    Apply();
    return;
  }
  Vector2 ref = AnchorReferenceIn(parent);
  if (ref == lastReference_) return;
  Vector3 lp = transform()->localPosition();
  // Taken from the Transform, not the stored field, so moves made directly on it survive. If the
  // reference goes from 100 to 150, an element at 90 keeps its offset of -10 and lands at 140.
  Vector2 ap(lp.x - lastReference_.x, lp.y - lastReference_.y);
  const_cast<Transform*>(transform())->SetLocalPosition(Vector3(ref.x + ap.x, ref.y + ap.y, lp.z));
  lastReference_ = ref;
}

Vector2 RectTransform::anchoredPosition() const {
  if (!applied_) return anchoredPosition_;
  Relayout();
  Vector3 lp = transform()->localPosition();
  return {lp.x - lastReference_.x, lp.y - lastReference_.y};
}

void RectTransform::SetAnchoredPosition(Vector2 p) {
  anchoredPosition_ = p;
  Apply();
}

void RectTransform::SetAnchorMin(Vector2 a) {
  ++version_;
  Vector2 ap = anchoredPosition();
  anchorMin_ = a;
  ++version_;  // again: reading the anchored position above measured the old rectangle
  anchoredPosition_ = ap;
  Apply();
}

void RectTransform::SetAnchorMax(Vector2 a) {
  ++version_;
  Vector2 ap = anchoredPosition();
  anchorMax_ = a;
  ++version_;  // again: reading the anchored position above measured the old rectangle
  anchoredPosition_ = ap;
  Apply();
}

void RectTransform::SetPivot(Vector2 p) {
  ++version_;
  Vector2 ap = anchoredPosition();
  pivot_ = p;
  ++version_;  // again: reading the anchored position above measured the old rectangle
  anchoredPosition_ = ap;
  Apply();
}

// The anchor reference does not depend on the size, so the pivot stays put; the version bumps are
// what make the children measure again.
void RectTransform::SetSizeDelta(Vector2 s) {
  ++version_;
  Vector2 ap = anchoredPosition();
  sizeDelta_ = s;
  ++version_;  // again: reading the anchored position above measured the old rectangle
  anchoredPosition_ = ap;
  Apply();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  Rect pr = parentRect();
  Vector2 s = sizeDelta_;
  // Inverts the width formula of RectIn: size 300 in a parent 400 wide with anchors 0 and 1 stores
  // -100.
  if (axis == Axis::Horizontal) s.x = size - pr.width * (anchorMax_.x - anchorMin_.x);
  else s.y = size - pr.height * (anchorMax_.y - anchorMin_.y);
  SetSizeDelta(s);
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
  // Must come before the matrix is read, since it may move the element.
  Relayout();
  Rect r = rect();
  const Matrix4x4& m = transform()->localToWorldMatrix();
  out[0] = m.MultiplyPoint(Vector3(r.x, r.y, 0));
  out[1] = m.MultiplyPoint(Vector3(r.x, r.y + r.height, 0));
  out[2] = m.MultiplyPoint(Vector3(r.x + r.width, r.y + r.height, 0));
  out[3] = m.MultiplyPoint(Vector3(r.x + r.width, r.y, 0));
}

HOIST_REGISTER_COMPONENT(RectTransform)

Vector3 RectTransform::WorldCentre() const {
  // Opposite corners share their midpoint with the rectangle, even when it is rotated.
  Vector3 c[4];
  GetWorldCorners(c);
  return Vector3((c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2, 0);
}

GameObject* CreateUiElement(const char* name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pos,
                            Vector2 size) {
  GameObject* go = GameObject::Create(name, parent);
  RectTransform* rt = go->AddComponent<RectTransform>();
  rt->SetAnchorMin(anchorMin);
  rt->SetAnchorMax(anchorMax);
  rt->SetAnchoredPosition(pos);
  rt->SetSizeDelta(size);
  return go;
}
