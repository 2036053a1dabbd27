#include "ui/CanvasBox.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace canvas_box {

Box CanvasBox() {
  const int w = Screen::width(), h = Screen::height();
  return {0, 0, 1080, w > 0 ? 1080.f * static_cast<float>(h) / static_cast<float>(w) : 1920.f};
}

Box BoxOf(RectTransform* r) {
  if (!r) return {};
  Transform* parent = r->transform()->parent();
  RectTransform* pr = parent ? parent->gameObject()->GetComponent<RectTransform>() : nullptr;
  if (!pr) return CanvasBox();  // the canvas itself
  const Box p = BoxOf(pr);
  const Vector2 aMin = r->anchorMin(), aMax = r->anchorMax(), pivot = r->pivot(), pos = r->anchoredPosition(),
                delta = r->sizeDelta();
  const float pw = p.x1 - p.x0, ph = p.y1 - p.y0;
  const float x0 = p.x0 + aMin.x * pw, x1 = p.x0 + aMax.x * pw, y0 = p.y0 + aMin.y * ph, y1 = p.y0 + aMax.y * ph;
  const float w = (x1 - x0) + delta.x, h = (y1 - y0) + delta.y;
  const float px = x0 + (x1 - x0) * pivot.x + pos.x, py = y0 + (y1 - y0) * pivot.y + pos.y;
  const Vector3 s = r->transform()->localScale();
  return {px - pivot.x * w * s.x, py - pivot.y * h * s.y, px + (1 - pivot.x) * w * s.x, py + (1 - pivot.y) * h * s.y};
}

RectTransform* RectOf(GameObject* o) { return o ? o->GetComponent<RectTransform>() : nullptr; }

void MoveBy(RectTransform* r, float dx, float dy) {
  if (!r) return;
  const Vector2 p = r->anchoredPosition();
  r->SetAnchoredPosition(Vector2(p.x + dx, p.y + dy));
}

bool Overlap(const Box& a, const Box& b, float gap) {
  return a.x0 < b.x1 + gap && b.x0 < a.x1 + gap && a.y0 < b.y1 + gap && b.y0 < a.y1 + gap;
}

}  // namespace canvas_box
