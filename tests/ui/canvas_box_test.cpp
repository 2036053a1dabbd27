// Where an element sits on the canvas, and the kept box the menu asks for every frame: it must follow each
// change that places the element, made to it or to a parent.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "ui/BareCanvas.h"
#include "ui/CanvasBox.h"

namespace {

// Edges are compared exactly, with no tolerance, so a kept box that is only close to the fresh one
// counts as different.
bool Same(const canvas_box::Box& a, const canvas_box::Box& b) {
  return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1;
}

}  // namespace

TEST(CanvasBox, AKeptBoxFollowsEveryChangeThatPlacesTheElement) {
  BareCanvas bare;
  Engine& engine = bare.engine;
  GameObject* canvas = bare.canvas;
  // Built once and shared by the cases, so a case that moves it leaves it moved for those after
  // it; the panel and element are rebuilt each time.
  GameObject* other = GameObject::Create("Other", canvas);
  other->AddComponent<RectTransform>()->SetSizeDelta(Vector2(300, 300));
  other->GetComponent<RectTransform>()->SetAnchoredPosition(Vector2(-200, 0));

  struct Case {
    const char* name;
    std::function<void(RectTransform* panel, RectTransform* element)> change;
    // Whether the freshly computed box must differ after the change. Without it, a change that did
    // nothing would pass the kept-box check unnoticed.
    bool moves;
  };
  const Case cases[] = {
      {"nothing", [](RectTransform*, RectTransform*) {}, false},
      {"another element moves", [&](RectTransform*, RectTransform*) {
         other->GetComponent<RectTransform>()->SetAnchoredPosition(Vector2(-250, 10));
       }, false},
      {"the element moves", [](RectTransform*, RectTransform* e) { e->SetAnchoredPosition(Vector2(5, 7)); }, true},
      {"its transform moves", [](RectTransform*, RectTransform* e) {
         // Adds to the current local position, so the shift is 3 in x wherever the element was
         // placed.
         e->transform()->SetLocalPosition(e->transform()->localPosition() + Vector3(3, 0, 0));
       }, true},
      {"it grows", [](RectTransform*, RectTransform* e) { e->SetSizeDelta(Vector2(120, 90)); }, true},
      {"it scales", [](RectTransform*, RectTransform* e) { e->transform()->SetLocalScale(Vector3(0.5f, 0.5f, 1)); }, true},
      {"its pivot moves", [](RectTransform*, RectTransform* e) { e->SetPivot(Vector2(0, 0)); }, true},
      {"the panel moves", [](RectTransform* p, RectTransform*) { p->SetAnchoredPosition(Vector2(0, -40)); }, true},
      {"the panel scales", [](RectTransform* p, RectTransform*) { p->transform()->SetLocalScale(Vector3(0.75f, 0.75f, 1)); }, true},
      {"it stretches over the panel", [](RectTransform*, RectTransform* e) {
         // The anchors differ in x (0 to 1) but agree in y (0.5), so the width depends on the
         // panel while the height does not.
         e->SetAnchorMin(Vector2(0, 0.5f));
         e->SetAnchorMax(Vector2(1, 0.5f));
       }, true},
      {"another parent", [&](RectTransform*, RectTransform* e) { e->transform()->SetParent(other->transform(), false); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* panel = GameObject::Create("Panel", canvas);
    auto* p = panel->AddComponent<RectTransform>();
    p->SetSizeDelta(Vector2(600, 800));
    p->SetAnchoredPosition(Vector2(100, 50));
    GameObject* element = GameObject::Create("Element", panel);
    auto* e = element->AddComponent<RectTransform>();
    e->SetSizeDelta(Vector2(100, 60));
    e->SetAnchoredPosition(Vector2(20, -30));
    engine.Frame();

    canvas_box::KeptBox kept;
    // This first ask has to come before the change: it gives the kept box an old answer that could
    // go stale.
    const canvas_box::Box before = kept.Of(e);
    EXPECT_TRUE(Same(before, canvas_box::BoxOf(e)));
    EXPECT_TRUE(Same(kept.Of(e), before)) << "asked again, the same box";
    c.change(p, e);
    // No frame runs between the change and the asks below, so the kept box must notice the change
    // by itself. BoxOf gives the reference value.
    const canvas_box::Box now = canvas_box::BoxOf(e);
    EXPECT_EQ(!Same(now, before), c.moves);
    EXPECT_TRUE(Same(kept.Of(e), now)) << "the kept box missed the change";
    engine.Frame();
    // Compared with a new BoxOf rather than with now, so the check holds even if the frame places
    // the element again.
    EXPECT_TRUE(Same(kept.Of(e), canvas_box::BoxOf(e))) << "after a frame";
    // In the "another parent" case the element sits under other by this point, no longer under the
    // panel.
    Destroy(panel);
    engine.Frame();
  }
}
