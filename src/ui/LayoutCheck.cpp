/*
 * Measures the canvas as it stands and collects what a player would find wrong with it. The
 * canvas's graphics are taken in drawing order and cut off after the topmost full-screen graphic
 * that catches the pointer; the controls are then gathered from what remains. One pass holds those
 * controls against the edges, the areas to keep clear, each other and the pictures drawn later; a
 * second holds the texts against the edges, the least size and the control they belong to.
 * Comparisons are made in screen pixels, so limits in canvas units are multiplied by the canvas
 * scale first, and reported numbers are divided by it again.
 */
#include "ui/LayoutCheck.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Json.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace {

constexpr float kSeen = 0.01f;       // drawn opacity below which an element is not seen
constexpr float kOpaque = 0.3f;      // a picture at least this opaque hides what is under it
constexpr float kCoverShare = 0.1f;  // share of a control's area a picture must hide to count
constexpr float kSlack = 1;          // screen pixels of rounding forgiven on every edge
constexpr float kStraddle = 6;       // canvas units a label may run over a picture's edge (its outline)

// A rectangle in screen pixels, origin bottom-left.
struct Box {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  float w() const { return x1 - x0; }
  float h() const { return y1 - y0; }
  // Each side is clamped on its own: the intersection of two boxes apart on both axes has two
  // negative sides, whose product would otherwise look like a real area.
  float area() const { return std::max(0.f, w()) * std::max(0.f, h()); }
};

// Boxes that do not meet give a negative width or height, so callers must test the sides before
// using the result.
Box Intersection(const Box& a, const Box& b) {
  return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

// Boxes that merely touch, or share a strip up to kSlack wide, do not count as overlapping.
bool Overlaps(const Box& a, const Box& b) {
  const Box i = Intersection(a, b);
  return i.w() > kSlack && i.h() > kSlack;
}

// The box around four world points.
Box Around(const Vector3* c, int n) {
  // Seeded from the first point, so `n` must be at least 1. A rotated element gets the upright box
  // around it, which is larger than the element itself.
  Box b{c[0].x, c[0].y, c[0].x, c[0].y};
  for (int i = 1; i < n; ++i) {
    b.x0 = std::min(b.x0, c[i].x);
    b.y0 = std::min(b.y0, c[i].y);
    b.x1 = std::max(b.x1, c[i].x);
    b.y1 = std::max(b.y1, c[i].y);
  }
  return b;
}

Box WorldBox(const RectTransform* rt) {
  Vector3 c[4];
  rt->GetWorldCorners(c);
  return Around(c, 4);
}

// An element counts as within itself; the checks below rely on that.
bool IsWithin(const Transform* t, const Transform* root) {
  for (; t; t = t->parent())
    if (t == root) return true;
  return false;
}

bool Related(const Transform* a, const Transform* b) { return IsWithin(a, b) || IsWithin(b, a); }

std::string PathOf(const GameObject* o) { return o->transform()->GetPath(); }

std::string Numbers(const Box& b, float scale) {
  std::ostringstream s;
  s << "x " << std::lround(b.x0 / scale) << ".." << std::lround(b.x1 / scale) << ", y " << std::lround(b.y0 / scale)
    << ".." << std::lround(b.y1 / scale);
  return s.str();
}

// Where a text's glyphs land, in screen pixels: its rectangle, widened (by its alignment) to the width of
// a line that overflows it, and grown to the height of its lines.
Box DrawnTextBox(const Text& t) {
  const RectTransform* rt = t.rectTransform();
  Rect r = rt->rect();
  float x0 = r.x, x1 = r.x + r.width, y0 = r.y, y1 = r.y + r.height;
  float width = 0, height = 0;
  // A font size below 1 is measured as 1, here and in the layout below.
  const float lineHeight = FontMetrics::Default().LineHeight(t.drawnFont(), std::max(1, t.fontSize)) * t.lineSpacing;
  if (t.horizontalOverflow == HorizontalWrapMode::Overflow) {
    width = t.preferredWidth();
    height = t.preferredHeight();
  } else {
    const std::vector<LaidGlyph>& glyphs = t.Layout(std::max(1, t.fontSize), 1);
    float top = 0, bottom = 0;
    bool any = false;
    for (const LaidGlyph& g : glyphs) {
      if (!any) top = bottom = g.lineTop;
      top = std::min(top, g.lineTop);
      bottom = std::max(bottom, g.lineTop);
      any = true;
    }
    width = std::min(t.preferredWidth(), r.width);
    height = any ? bottom - top + lineHeight : 0;
  }
  // The glyphs sit in the rectangle by the alignment, and run over its edges when they do not fit.
  const int a = static_cast<int>(t.alignment);
  // Alignment 5, for example, gives column 2 and row 1: right, middle.
  const int column = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
  if (column == 0) x1 = x0 + width;
  else if (column == 2) x0 = x1 - width;
  else x0 = r.x + (r.width - width) / 2, x1 = x0 + width;
  if (row == 0) y0 = y1 - height;
  else if (row == 2) y1 = y0 + height;
  else y0 = r.y + (r.height - height) / 2, y1 = y0 + height;
  // The box so far is in the text's own units; the transform brings in its position, scale and
  // rotation.
  const Transform* tr = t.transform();
  Vector3 c[4] = {tr->TransformPoint(Vector3(x0, y0, 0)), tr->TransformPoint(Vector3(x1, y0, 0)),
                  tr->TransformPoint(Vector3(x1, y1, 0)), tr->TransformPoint(Vector3(x0, y1, 0))};
  return Around(c, 4);
}

struct Control {
  GameObject* object;
  Box box;
  size_t drawIndex;
};

}  // namespace

std::vector<LayoutProblem> FindLayoutProblems(GameObject* canvasRoot, const LayoutLimits& limits) {
  std::vector<LayoutProblem> out;
  if (!canvasRoot || !canvasRoot->activeInHierarchy()) return out;
  Canvas* canvas = canvasRoot->GetComponent<Canvas>();
  if (canvas) canvas->RefreshLayout();
  // Without a canvas component, or with a scale of 0, canvas units are taken as pixels, which also
  // keeps the divisions by scale valid.
  const float scale = canvas && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1.0f;
  const float W = static_cast<float>(Screen::width()), H = static_cast<float>(Screen::height());
  const Transform* root = canvasRoot->transform();

  const Box screen{0, 0, W, H};
  std::vector<Graphic*> all;
  Graphic::CollectAll(all);
  std::vector<Graphic*> drawn;  // this canvas's graphics, back to front
  for (Graphic* g : all)
    if (g->rectTransform() && IsWithin(g->transform(), root)) drawn.push_back(g);

  // The topmost layer: everything drawn before it is out of reach.
  size_t first = 0;
  for (size_t i = 0; i < drawn.size(); ++i) {
    const Box b = WorldBox(drawn[i]->rectTransform());
    const bool screenWide = b.x0 <= kSlack && b.y0 <= kSlack && b.x1 >= W - kSlack && b.y1 >= H - kSlack;
    // The last match wins, and the layer itself is left out: a dimmer at index 12 makes the checks
    // start at 13.
    if (screenWide && drawn[i]->Raycast(Vector2(W / 2, H / 2))) first = i + 1;
  }

  // The controls, in drawing order.
  std::vector<Control> controls;
  // Holds indices rather than pointers, because `controls` may reallocate while it grows.
  std::map<const GameObject*, size_t> controlAt;
  for (size_t i = first; i < drawn.size(); ++i) {
    GameObject* o = drawn[i]->gameObject();
    if (controlAt.count(o) || drawn[i]->drawnColor().a < kSeen) continue;
    // Looked up on the graphic's own object, so a label or icon inside a button does not become a
    // second control.
    Selectable* s = o->GetComponent<Selectable>();
    if (!s || !s->enabled()) continue;
    const Box b = WorldBox(drawn[i]->rectTransform());
    if (!Overlaps(b, screen)) continue;  // parked off the screen (a figure card slid away): not seen
    controlAt[o] = controls.size();
    controls.push_back({o, b, i});
  }
  // The nearest control at or above `t`, short of the canvas root. The pointer stays good because
  // `controls` no longer grows.
  auto controlOf = [&](const Transform* t) -> const Control* {
    for (; t && t != root; t = t->parent()) {
      auto it = controlAt.find(t->gameObject());
      if (it != controlAt.end()) return &controls[it->second];
    }
    return nullptr;
  };

  // The banner sits on top of the bottom inset: 150 + 34 canvas units at scale 0.5 reach up to
  // pixel 92.
  const float bannerTop = (limits.bannerHeight > 0 ? limits.bannerHeight + limits.safeBottom : 0) * scale;
  const float safeBottom = limits.safeBottom * scale, safeTop = H - limits.safeTop * scale;
  auto edges = [&](const std::string& path, const Box& b, bool control) {
    // An element in the inset is not reported under the banner as well, but it can still be off
    // the screen.
    if ((limits.safeBottom > 0 && b.y0 < safeBottom - kSlack) || (limits.safeTop > 0 && b.y1 > safeTop + kSlack))
      out.push_back({"safeArea", path, "", Numbers(b, scale)});
    else if (control && limits.bannerHeight > 0 && b.y0 < bannerTop - kSlack)
      out.push_back({"underBanner", path, "", Numbers(b, scale)});
    if (b.x0 < -kSlack || b.y0 < -kSlack || b.x1 > W + kSlack || b.y1 > H + kSlack)
      out.push_back({"offScreen", path, "", Numbers(b, scale)});
  };

  for (size_t i = 0; i < controls.size(); ++i) {
    const Control& c = controls[i];
    const std::string path = PathOf(c.object);
    edges(path, c.box, true);
    for (const ClearArea& area : limits.keepClear)
      if (Overlaps(c.box, Box{area.x0, area.y0, area.x1, area.y1}))
        out.push_back({"overFigure", path, area.name, Numbers(Intersection(c.box, Box{area.x0, area.y0, area.x1, area.y1}), scale)});
    // Starting at i + 1 reports a pair once, under the control drawn first. A control nested in
    // another is meant to lie over it.
    for (size_t j = i + 1; j < controls.size(); ++j)
      if (!Related(c.object->transform(), controls[j].object->transform()) && Overlaps(c.box, controls[j].box))
        out.push_back({"overlap", path, PathOf(controls[j].object), Numbers(Intersection(c.box, controls[j].box), scale)});
    // Pictures drawn over it that belong to no control (a control over a control is an overlap).
    for (size_t k = c.drawIndex + 1; k < drawn.size(); ++k) {
      Graphic* g = drawn[k];
      if (!dynamic_cast<Image*>(g) || g->drawnColor().a < kOpaque) continue;
      if (Related(g->transform(), c.object->transform()) || controlOf(g->transform())) continue;
      const Box hidden = Intersection(c.box, WorldBox(g->rectTransform()));
      // A 200 by 100 control has to lose more than 2000 square pixels. The first such picture ends
      // the search, so a control is reported covered at most once.
      if (hidden.w() > kSlack && hidden.h() > kSlack && hidden.area() > kCoverShare * c.box.area()) {
        out.push_back({"covered", path, PathOf(g->gameObject()), Numbers(hidden, scale)});
        break;
      }
    }
  }

  for (size_t i = first; i < drawn.size(); ++i) {
    const Text* t = dynamic_cast<const Text*>(drawn[i]);
    if (!t || t->text.empty() || t->drawnColor().a < kSeen) continue;
    const std::string path = PathOf(t->gameObject());
    const Box b = DrawnTextBox(*t);
    if (!Overlaps(b, screen)) continue;
    // The world scale includes the canvas scale, which is divided out: font size 40 at world scale
    // 0.35 on a canvas at 0.5 reads as 28.
    const float size = static_cast<float>(t->fontSize) * std::fabs(t->transform()->lossyScale().y) / scale;
    if (size < limits.leastTextSize - 0.01f) {
      std::ostringstream s;
      s << "size " << std::lround(size * 10) / 10.0 << " < " << limits.leastTextSize;
      out.push_back({"smallText", path, "", s.str()});
    }
    // Texts may lie under the banner; only controls are held to that.
    edges(path, b, false);
    if (const Control* c = controlOf(t->transform())) {
      if (b.x0 < c->box.x0 - kSlack || b.x1 > c->box.x1 + kSlack || b.y0 < c->box.y0 - kSlack ||
          b.y1 > c->box.y1 + kSlack)
        out.push_back({"spills", path, PathOf(c->object), Numbers(b, scale)});
      // The control's pictures drawn under the label: on a plate or clear of it, not half over it.
      const float edge = kStraddle * scale;
      for (size_t k = first; k < i; ++k) {
        const Image* g = dynamic_cast<const Image*>(drawn[k]);
        if (!g || g->drawnColor().a < kOpaque || g->gameObject() == c->object) continue;
        // A label that is a child of the picture is placed on it by design, so the pair is
        // skipped.
        if (!IsWithin(g->transform(), c->object->transform()) || IsWithin(t->transform(), g->transform())) continue;
        const Box p = WorldBox(g->rectTransform());
        const Box both = Intersection(b, p);
        const bool inside = b.x0 >= p.x0 - edge && b.x1 <= p.x1 + edge && b.y0 >= p.y0 - edge && b.y1 <= p.y1 + edge;
        // At scale 1, a label from 100 to 300 and a picture from 280 to 360 share 20 units, so
        // with enough shared height it straddles. A picture starting at 296 shares only 4 and
        // passes as clear.
        if (both.w() > edge && both.h() > edge && !inside) {
          out.push_back({"straddles", path, PathOf(g->gameObject()), Numbers(both, scale)});
          break;
        }
      }
    }
  }
  return out;
}

Json LayoutProblemsJson(const std::vector<LayoutProblem>& problems) {
  Json a = Json::array();
  for (const LayoutProblem& p : problems) {
    Json j = Json::object();
    j["kind"] = p.kind;
    j["path"] = p.path;
    // Left out when empty, so readers must not count on the key being there.
    if (!p.with.empty()) j["with"] = p.with;
    j["detail"] = p.detail;
    a.push_back(std::move(j));
  }
  return a;
}
