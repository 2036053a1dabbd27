/*
 * Places an element relative to its parent's rectangle from anchors, pivot, offset and size. The
 * size is computed afresh on each query by climbing through the parents, while the position is
 * stored in the Transform. lastReference_ remembers the anchor point behind that stored position,
 * so the offset can be recovered from the live local position. Apply writes the first position,
 * and Relayout later shifts it when the anchor point has moved.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"

Rect RectTransform::ScreenRect() {
  float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  // Centred on the origin: a 1920 by 1080 screen spans x from -960 to 960.
  return Rect(-w / 2, -h / 2, w, h);
}

Rect RectTransform::parentRect() const {
  const Transform* p = gameObject() ? transform()->parent() : nullptr;
  if (p) {
    if (auto* prt = p->gameObject()->GetComponent<RectTransform>()) return prt->rect();
  }
  return ScreenRect();
}

Vector2 RectTransform::AnchorReference() const { return AnchorReferenceIn(parentRect()); }

Vector2 RectTransform::AnchorReferenceIn(const Rect& pr) const {
  // The pivot picks a point between the anchors: anchors 0 and 1 with pivot 0.5 give 0.5, the
  // middle of the parent.
  float ax = anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x;
  float ay = anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y;
  return {pr.x + pr.width * ax, pr.y + pr.height * ay};
}

Rect RectTransform::rect() const { return RectIn(parentRect()); }

Rect RectTransform::RectIn(const Rect& pr) const {
  // sizeDelta_ is added to the span between the anchors. Anchors 0 and 1 in a 1920 wide parent
  // with a delta of -20 give 1900; equal anchors leave the delta as the whole size.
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

void RectTransform::SyncFromTransform() {
  // Before the first Apply there is no reference to subtract, so the stored offset stands.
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
  // An unchanged reference means no write to the Transform.
  if (ref == lastReference_) return;
  Vector3 lp = transform()->localPosition();
  // The offset comes from the live position, so moves made directly on the Transform survive. With
  // local x 130 and a reference going from 100 to 150, the offset 30 is kept and x becomes 180.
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
  // The offset is kept across the change and applied around the new reference, so the element
  // moves with its anchor. The other anchor, pivot and size setters follow the same pattern, and
  // each raises version_, which SetAnchoredPosition leaves alone.
  Vector2 ap = anchoredPosition();
  anchorMin_ = a;
  anchoredPosition_ = ap;
  Apply();
}

void RectTransform::SetAnchorMax(Vector2 a) {
  ++version_;
  Vector2 ap = anchoredPosition();
  anchorMax_ = a;
  anchoredPosition_ = ap;
  Apply();
}

void RectTransform::SetPivot(Vector2 p) {
  ++version_;
  Vector2 ap = anchoredPosition();
  pivot_ = p;
  anchoredPosition_ = ap;
  Apply();
}

void RectTransform::SetSizeDelta(Vector2 s) {
  ++version_;
  Vector2 ap = anchoredPosition();
  sizeDelta_ = s;
  anchoredPosition_ = ap;
  Apply();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  Rect pr = parentRect();
  Vector2 s = sizeDelta_;
  // Solves the RectIn formula for the delta: size 300 with anchors 0 and 0.5 in a 1920 wide parent
  // gives 300 - 960 = -660.
  if (axis == Axis::Horizontal) s.x = size - pr.width * (anchorMax_.x - anchorMin_.x);
  else s.y = size - pr.height * (anchorMax_.y - anchorMin_.y);
  SetSizeDelta(s);
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
  // Must come before the matrix is read, since it may move the Transform.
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
  Vector3 c[4];
  GetWorldCorners(c);
  // Opposite corners are averaged, which gives the centre for a rotated rectangle too.
  return Vector3((c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2, 0);
}

GameObject* CreateUiElement(const char* name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pos,
                            Vector2 size) {
  GameObject* go = GameObject::Create(name, parent);
  RectTransform* rt = go->AddComponent<RectTransform>();
  rt->SetAnchorMin(anchorMin);
  rt->SetAnchorMax(anchorMax);
  rt->SetAnchoredPosition(pos);
  // Setting the size last is harmless to `pos`, because SetSizeDelta reapplies the current offset.
  rt->SetSizeDelta(size);
  return go;
}
