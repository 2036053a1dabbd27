// The UI canvas: placed on the screen by its scale factor, elements laid out by anchors, and what the
// pointer hits: hierarchy order, raycast targets, groups that let the pointer through, mask clips and
// graphics with a shape of their own.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

// A round button: only the disc inside its rectangle catches the pointer.
class RoundImage : public Image {
public:
  bool IsRaycastLocationValid(Vector2 screenPoint, const Camera*) const override {
    Vector3 local = transform()->InverseTransformPoint(Vector3(screenPoint.x, screenPoint.y, 0));
    Rect r = GetComponent<RectTransform>()->rect();
    float dx = local.x - r.center().x, dy = local.y - r.center().y;
    return dx * dx + dy * dy <= (r.width / 2) * (r.width / 2);
  }
};

class MediaCanvas : public ::testing::Test {
protected:
  MediaCanvas() {
    EngineConfig config;
    config.logToStderr = false;
    engine = std::make_unique<Engine>(std::move(config));
    canvasGo = GameObject::Create("Canvas");
    canvasGo->AddComponent<RectTransform>();
    canvas = canvasGo->AddComponent<Canvas>();
    scaler = canvasGo->AddComponent<CanvasScaler>();
  }
  // An element under `parent`: anchored at `anchor` with the pivot there too, `size` canvas units.
  template <class T = Image>
  T* Element(const char* name, GameObject* parent, Vector2 anchor, Vector2 pos, Vector2 size) {
    GameObject* go = GameObject::Create(name, parent);
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetAnchorMin(anchor);
    rt->SetAnchorMax(anchor);
    rt->SetPivot(anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return go->AddComponent<T>();
  }
  // The topmost graphic that catches the pointer at a screen point (what the EventSystem asks).
  Graphic* Hit(Vector2 screen) {
    Canvas::RefreshAll();
    Graphic::CollectAll(all);
    for (auto it = all.rbegin(); it != all.rend(); ++it)
      if ((*it)->Raycast(screen)) return *it;
    return nullptr;
  }
  std::unique_ptr<Engine> engine;
  GameObject* canvasGo = nullptr;
  Canvas* canvas = nullptr;
  CanvasScaler* scaler = nullptr;
  std::vector<Graphic*> all;
};

TEST_F(MediaCanvas, TheScaleFactorSetsTheCanvasSizeAndElementsFollowTheirAnchors) {
  struct Case {
    float factor;
    Vector2 canvasSize;
  } cases[] = {{1, {1080, 1920}}, {2, {540, 960}}, {0.5f, {2160, 3840}}};
  Image* corner = Element("Corner", canvasGo, {1, 1}, {0, 0}, {100, 50});
  Image* stretched = Element("Bar", canvasGo, {0, 0}, {0, 0}, {0, 40});
  stretched->GetComponent<RectTransform>()->SetAnchorMax(Vector2(1, 0));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.factor);
    scaler->SetScaleFactor(c.factor);
    Vector2 size = canvas->rectTransform()->size();
    EXPECT_FLOAT_EQ(size.x, c.canvasSize.x);
    EXPECT_FLOAT_EQ(size.y, c.canvasSize.y);
    Vector3 corners[4];
    corner->GetComponent<RectTransform>()->GetWorldCorners(corners);
    // World space of an overlay canvas is the screen: the top-right corner sits on the screen's corner.
    EXPECT_NEAR(corners[2].x, 1080, 1e-2f);
    EXPECT_NEAR(corners[2].y, 1920, 1e-2f);
    EXPECT_NEAR(corners[0].x, 1080 - 100 * c.factor, 1e-2f);
    EXPECT_NEAR(corners[0].y, 1920 - 50 * c.factor, 1e-2f);
    EXPECT_NEAR(stretched->GetComponent<RectTransform>()->size().x, c.canvasSize.x, 1e-2f);
  }
}

TEST_F(MediaCanvas, ThePointerHitsTheTopmostRaycastTargetInHierarchyOrder) {
  Image* panel = Element("Panel", canvasGo, {0.5f, 0.5f}, {0, 0}, {1080, 1920});
  Image* button = Element("Button", panel->gameObject(), {0.5f, 0.5f}, {0, 0}, {300, 100});
  Text* label = Element<Text>("Label", button->gameObject(), {0.5f, 0.5f}, {0, 0}, {300, 100});
  Image* later = Element("Later", canvasGo, {0, 0}, {0, 0}, {200, 200});
  Graphic::CollectAll(all);
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[0], panel);
  EXPECT_EQ(all[1], button);
  EXPECT_EQ(all[2], label);
  EXPECT_EQ(all[3], later);

  EXPECT_EQ(Hit({540, 960}), button);  // the label is no raycast target
  label->raycastTarget = true;
  EXPECT_EQ(Hit({540, 960}), label);
  EXPECT_EQ(Hit({540, 1500}), panel);
  EXPECT_EQ(Hit({100, 100}), later);  // drawn last, so on top of the panel
  later->gameObject()->SetActive(false);
  EXPECT_EQ(Hit({100, 100}), panel);
  panel->raycastTarget = false;
  EXPECT_EQ(Hit({100, 100}), nullptr);
}

TEST_F(MediaCanvas, GroupsMasksAndShapesDecideWhatCatchesThePointer) {
  Image* button = Element("Button", canvasGo, {0.5f, 0.5f}, {0, 0}, {300, 100});
  auto* group = canvasGo->AddComponent<CanvasGroup>();
  group->blocksRaycasts = false;
  EXPECT_EQ(Hit({540, 960}), nullptr);
  group->blocksRaycasts = true;
  EXPECT_EQ(Hit({540, 960}), button);
  group->alpha = 0.5f;
  EXPECT_FLOAT_EQ(button->drawnColor().a, 0.5f);

  // A 200x200 viewport with a mask; an item half outside it is hit only inside.
  Image* viewport = Element("Viewport", canvasGo, {0, 0}, {0, 0}, {200, 200});
  viewport->raycastTarget = false;
  viewport->gameObject()->AddComponent<Mask>();
  Image* item = Element("Item", viewport->gameObject(), {0, 0}, {100, 0}, {200, 100});
  EXPECT_EQ(Hit({150, 50}), item);
  EXPECT_EQ(Hit({250, 50}), nullptr);
  Rect clip;
  ASSERT_TRUE(UiClipRect(item, clip));
  EXPECT_EQ(clip, Rect(0, 0, 200, 200));
  EXPECT_FALSE(UiClipRect(viewport, clip));  // a mask does not clip its own graphic

  // A round button catches inside its disc only; its rectangle's corner passes through.
  auto* round = Element<RoundImage>("Round", canvasGo, {1, 1}, {0, 0}, {200, 200});
  EXPECT_EQ(Hit({980, 1820}), round);
  EXPECT_EQ(Hit({1075, 1915}), nullptr);

  // A half-filled bar that catches only on its filled part.
  Image* bar = Element("Bar", canvasGo, {0, 1}, {0, 0}, {400, 50});
  bar->type = Image::Type::Filled;
  bar->fillMethod = FillMethod::Horizontal;
  bar->fillAmount = 0.5f;
  EXPECT_EQ(Hit({300, 1900}), bar);
  bar->catchOnFilledPartOnly = true;
  EXPECT_EQ(Hit({300, 1900}), nullptr);
  EXPECT_EQ(Hit({100, 1900}), bar);
}

TEST_F(MediaCanvas, FilledImagesBuildTheirShapeAndLogABadAmountOnce) {
  Image* img = Element("Clock", canvasGo, {0.5f, 0.5f}, {0, 0}, {100, 100});
  img->type = Image::Type::Filled;
  img->fillMethod = FillMethod::Radial360;
  FillMesh mesh;
  struct Case {
    float amount;
    bool empty;
  } cases[] = {{0, true}, {0.25f, false}, {1, false}, {NAN, true}, {7, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    img->fillAmount = c.amount;
    img->PopulateMesh(mesh);
    EXPECT_EQ(mesh.indices.empty(), c.empty);
  }
  EXPECT_TRUE(engine->log().Contains("fill amount"));
  // preserveAspect keeps a 2:1 sprite 2:1 inside a square rectangle.
  auto wide = Sprite::Blank(200, 100);
  img->sprite = wide.get();
  img->preserveAspect = true;
  Rect r = img->drawRect();
  EXPECT_FLOAT_EQ(r.width, 100);
  EXPECT_FLOAT_EQ(r.height, 50);
  EXPECT_FLOAT_EQ(r.y, -25);
  img->sprite = nullptr;
}

}  // namespace
