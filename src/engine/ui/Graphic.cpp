#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"

RectTransform* Graphic::rectTransform() const {
  // Its own object's: it changes only when components are made or freed.
  if (Component::livesVersion() != rectLives_) {
    rect_ = GetComponent<RectTransform>();
    rectLives_ = Component::livesVersion();
  }
  return rect_ && rect_->IsValid() ? rect_ : GetComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
  // Looked up again only when the tree or the canvases changed: the walk up with a type test per
  // component is what a label that checks its fit every frame would otherwise pay.
  const uint64_t parenting = Transform::parentingVersion(), population = Canvas::populationVersion();
  if (parenting != canvasParenting_ || population != canvasPopulation_ || (canvas_ && !canvas_->IsValid())) {
    canvas_ = GetComponentInParent<Canvas>();
    canvasParenting_ = parenting;
    canvasPopulation_ = population;
  }
  return canvas_;
}

Color Graphic::drawnColor() const {
  Color c = color;
  // With a colour alpha of 0.8 under two groups of 0.5 each, the result is 0.2. If the inner group
  // ignores its parents, its own 0.5 still counts and the walk stops at 0.4.
  for (const Transform* t = transform(); t; t = t->parent()) {
    if (auto* g = t->gameObject()->GetComponent<CanvasGroup>()) {
      c.a *= Mathf::Clamp01(g->alpha);
      if (g->ignoreParentGroups) break;
    }
  }
  return c;
}

bool Graphic::RectContainsScreenPoint(Vector2 screenPoint, const Camera* /*eventCamera*/) const {
  const RectTransform* rt = rectTransform();
  if (!rt) return false;
  // The parent may have changed size since the position was last written, so it is brought up to
  // date before the inverse transform reads it.
  rt->Relayout();
  Vector3 local = transform()->InverseTransformPoint(Vector3(screenPoint.x, screenPoint.y, 0));
  Rect r = rt->rect();
  // Closed on every side, so a point on the edge of a full-screen panel still counts.
  return local.x >= r.x && local.x <= r.xMax() && local.y >= r.y && local.y <= r.yMax();
}

bool Graphic::IsRaycastLocationValid(Vector2 /*screenPoint*/, const Camera* /*eventCamera*/) const { return true; }

bool Graphic::Raycast(Vector2 screenPoint, const Camera* eventCamera) const {
  if (!IsValid() || !isActiveAndEnabled() || !raycastTarget) return false;
  for (const Transform* t = transform(); t; t = t->parent()) {
    if (auto* g = t->gameObject()->GetComponent<CanvasGroup>()) {
      if (!g->blocksRaycasts) return false;
      if (g->ignoreParentGroups) break;
    }
  }
  Rect clip;
  // `clip` holds a usable rectangle only when UiClipRect returns true, so the bounds must stay
  // behind that call.
  if (UiClipRect(this, clip) &&
      !(screenPoint.x >= clip.x && screenPoint.x <= clip.xMax() && screenPoint.y >= clip.y && screenPoint.y <= clip.yMax()))
    return false;
  if (!RectContainsScreenPoint(screenPoint, eventCamera)) return false;
  return IsRaycastLocationValid(screenPoint, eventCamera);
}

void Graphic::PopulateMesh(FillMesh& out) const {
  out.Clear();
  const RectTransform* rt = rectTransform();
  if (!rt) return;
  Rect r = rt->rect();
  BuildSimpleMesh(FillRect{r.x, r.y, r.width, r.height}, FillUv{}, out);
}

namespace {
void CollectUnder(const GameObject* go, std::vector<Graphic*>& out) {
  // An inactive object ends the descent here, which leaves out its whole subtree.
  if (!go->IsValid() || !go->activeSelf()) return;
  for (const auto& c : go->components()) {
    if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->IsValid() && g->enabled()) out.push_back(g);
  }
  for (Transform* child : go->transform()->children()) CollectUnder(child->gameObject(), out);
}
}  // namespace

void Graphic::CollectAll(std::vector<Graphic*>& out) {
  out.clear();
  for (Canvas* c : Canvas::AllInDrawOrder()) {
    // A nested canvas is reached by the descent from its root; starting from it as well would list
    // its graphics twice.
    if (!c->isRootCanvas() || c->renderMode == RenderMode::WorldSpace) continue;
    if (!c->gameObject()->activeInHierarchy()) continue;
    CollectUnder(c->gameObject(), out);
  }
}
