#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/RectTransform.h"

namespace {
std::vector<Canvas*>& Enabled() {
  static std::vector<Canvas*> list;  // enabled canvases, in the order they were enabled
  return list;
}
std::vector<Canvas*>& Sorted() {
  static std::vector<Canvas*> list;
  return list;
}
void Forget(Canvas* c) {
  auto& l = Enabled();
  l.erase(std::remove(l.begin(), l.end(), c), l.end());
}
// Lays out `go` in `parentRect` and its subtree in its own rectangle: one pass down the tree.
void RelayoutUnder(const GameObject* go, const Rect& parentRect, const Rect& screen) {
  // An inactive object is skipped with its whole subtree, so nothing below it is placed until a
  // pass that finds it active.
  if (!go->IsValid() || !go->activeSelf()) return;
  const Rect* childrenIn = &screen;  // under an object without a RectTransform, elements measure the screen
  Rect mine;
  if (auto* rt = go->GetComponent<RectTransform>()) {
    rt->RelayoutIn(parentRect);
    mine = rt->RectIn(parentRect);
    childrenIn = &mine;
  }
  for (Transform* child : go->transform()->children()) RelayoutUnder(child->gameObject(), *childrenIn, screen);
}
}  // namespace

float Canvas::scaleFactor() const {
  if (Component::livesVersion() != scalerLives_) {  // the scaler is found again when components come or go
    scaler_ = GetComponent<CanvasScaler>();
    scalerLives_ = Component::livesVersion();
  }
  const CanvasScaler* s = scaler_ && scaler_->IsValid() ? scaler_ : GetComponent<CanvasScaler>();
  if (s && s->scaleFactor > 0) return s->scaleFactor;
  return 1;
}

bool Canvas::isRootCanvas() const {
  for (const Transform* t = transform()->parent(); t; t = t->parent())
    if (t->gameObject()->GetComponent<Canvas>()) return false;
  return true;
}

RectTransform* Canvas::rectTransform() const { return GetComponent<RectTransform>(); }

Vector2 Canvas::size() const {
  float s = scaleFactor();
  return {static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s};
}

void Canvas::RefreshLayout() {
  if (!IsValid()) return;
  // Nothing that places the canvas or an element changed since the last pass: all are where they would go.
  const Vector2Int screenSize{Screen::width(), Screen::height()};
  const float factor = scaleFactor();
  Transform* t = transform();
  if (laidTree_ == Transform::treeVersion() && laidRects_ == RectTransform::layoutVersion() && laidScreen_ == screenSize &&
      laidFactor_ == factor && laidMode_ == renderMode && laidPosition_ == t->localPosition() &&
      laidScale_ == t->localScale() && laidEuler_ == t->localEulerAngles())
    return;
  if (isRootCanvas() && renderMode != RenderMode::WorldSpace) {
    RectTransform* rt = rectTransform();
    if (!rt) rt = gameObject()->AddComponent<RectTransform>();
    // With a 540×960 screen and factor 0.5, sizeDelta becomes 1080×1920, the centre (270, 480) and
    // the scale 0.5, so the scaled rectangle covers the screen exactly. Each value is written only
    // when it differs, so a canvas already in place calls no setter.
    float s = scaleFactor();
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    Vector2 half(0.5f, 0.5f), sizeDelta(w / s, h / s), centre(w / 2, h / 2);
    if (rt->anchorMin() != half) rt->SetAnchorMin(half);
    if (rt->anchorMax() != half) rt->SetAnchorMax(half);
    if (rt->pivot() != half) rt->SetPivot(half);
    if (rt->sizeDelta() != sizeDelta) rt->SetSizeDelta(sizeDelta);
    // A root's parent rectangle is the screen centred on the origin, so this puts the canvas centre on
    // the screen centre.
    if (rt->anchoredPosition() != centre) rt->SetAnchoredPosition(centre);
    Vector3 scale(s, s, 1);
    if (transform()->localScale() != scale) transform()->SetLocalScale(scale);
    if (transform()->localEulerAngles() != Vector3()) transform()->SetLocalEulerAngles(Vector3());
  }
  RectTransform* rt = rectTransform();
  const Rect screen = RectTransform::ScreenRect();
  RelayoutUnder(gameObject(), rt ? rt->parentRect() : screen, screen);
  // The versions are read again here, after the pass, because the pass itself may have moved them;
  // the values from the start would make the next call repeat the work.
  laidTree_ = Transform::treeVersion();
  laidRects_ = RectTransform::layoutVersion();
  laidScreen_ = screenSize;
  laidFactor_ = factor;
  laidMode_ = renderMode;
  laidPosition_ = t->localPosition();
  laidScale_ = t->localScale();
  laidEuler_ = t->localEulerAngles();
}

void Canvas::RefreshAll() {
  for (Canvas* c : AllInDrawOrder()) c->RefreshLayout();
}

const std::vector<Canvas*>& Canvas::AllInDrawOrder() {
  auto& out = Sorted();
  out.clear();
  for (Canvas* c : Enabled())
    if (c->IsValid() && c->isActiveAndEnabled()) out.push_back(c);
  // Insertion sort: stable, allocation-free, and canvases are few.
  for (size_t i = 1; i < out.size(); ++i) {
    Canvas* c = out[i];
    size_t j = i;
    // The strict comparison leaves ties in enabling order: A, B, C with orders 1, 0, 1 come out as
    // B, A, C.
    for (; j > 0 && out[j - 1]->sortingOrder > c->sortingOrder; --j) out[j] = out[j - 1];
    out[j] = c;
  }
  return out;
}

void Canvas::Awake() {
  if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
  RefreshLayout();
}
void Canvas::OnEnable() {
  Forget(this);
  Enabled().push_back(this);
}
void Canvas::OnDisable() { Forget(this); }
void Canvas::LateUpdate() { RefreshLayout(); }
Canvas::~Canvas() {
  ++population_;
  Forget(this);
}

void CanvasScaler::SetScaleFactor(float factor) {
  scaleFactor = factor;
  if (auto* c = GetComponent<Canvas>()) c->RefreshLayout();
}

HOIST_REGISTER_COMPONENT(Canvas)
HOIST_REGISTER_COMPONENT(CanvasScaler)
HOIST_REGISTER_COMPONENT(CanvasGroup)
