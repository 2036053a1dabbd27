// The pointer on the UI: what it hits and whether it is "over UI", how presses, clicks and drags reach the
// components under it, and the controls built on that (button, slider, scroll view, text field), driven
// through whole frames of a headless engine with injected pointer events.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace {

std::vector<std::string>& Journal() {
  static std::vector<std::string> lines;
  return lines;
}
std::vector<std::string> TakeJournal() {
  auto out = std::move(Journal());
  Journal().clear();
  return out;
}

int gSceneClicks = 0;
std::string gSceneClickArg;
HOIST_BINDABLE("UiEventsTest.Clicked", [](const std::string& arg) {
  ++gSceneClicks;
  gSceneClickArg = arg;
})

// Writes every pointer event it gets into the journal as "<object>.<event>".
class PointerRecorder : public Component,
                        public IPointerDownHandler,
                        public IPointerUpHandler,
                        public IPointerClickHandler,
                        public IBeginDragHandler,
                        public IDragHandler,
                        public IEndDragHandler {
  HOIST_COMPONENT(PointerRecorder)
public:
  bool takesDrag = true;
  PointerEventData last;
  void OnPointerDown(PointerEventData& e) override { Log("Down", e); }
  void OnPointerUp(PointerEventData& e) override { Log("Up", e); }
  void OnPointerClick(PointerEventData& e) override { Log("Click", e); }
  void OnBeginDrag(PointerEventData& e) override { Log("BeginDrag", e); }
  void OnDrag(PointerEventData& e) override { Log("Drag", e); }
  void OnEndDrag(PointerEventData& e) override { Log("EndDrag", e); }

private:
  void Log(const char* what, PointerEventData& e) {
    last = e;
    Journal().push_back(gameObject()->name + "." + what);
  }
};

// A round graphic: only the disc inside its rectangle catches the pointer.
class Disc : public Image {
  HOIST_COMPONENT(Disc)
public:
  bool IsRaycastLocationValid(Vector2 screenPoint, const Camera*) const override {
    Vector3 local = transform()->InverseTransformPoint(Vector3(screenPoint.x, screenPoint.y, 0));
    Rect r = GetComponent<RectTransform>()->rect();
    Vector2 d = Vector2(local) - r.center();
    return d.sqrMagnitude() <= (r.width / 2) * (r.width / 2);
  }
};

}  // namespace

HOIST_REGISTER_COMPONENT(PointerRecorder)
HOIST_REGISTER_COMPONENT(Disc)

namespace {

class UiEvents : public ::testing::Test {
protected:
  explicit UiEvents(PlatformKind platform = PlatformKind::DesktopPlayer) {
    TakeJournal();
    EngineConfig config;
    config.logToStderr = false;
    config.platform = platform;
    engine = std::make_unique<Engine>(std::move(config));
    // The event system first in the scene, as in the game scene.
    events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    canvasGo = GameObject::Create("Canvas");
    canvasGo->AddComponent<RectTransform>();
    canvasGo->AddComponent<Canvas>();
    canvasGo->AddComponent<CanvasScaler>();
  }

  // An element under `parent` (the canvas when null): its bottom-left corner at `pos` canvas units from the
  // parent's bottom-left corner, `size` across. The canvas is 1080x1920 at scale 1, so canvas units are
  // screen pixels.
  template <class T = Image> T* Element(const char* name, GameObject* parent, Vector2 pos, Vector2 size) {
    GameObject* go = GameObject::Create(name, parent ? parent : canvasGo);
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    rt->SetPivot({0, 0});
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return go->AddComponent<T>();
  }

  // Pointer events in screen pixels with y up (the engine's convention); injected for the next frame.
  void Event(hoist::InputEvent::Type type, Vector2 p, int finger = 0) {
    hoist::InputEvent e;
    e.type = type;
    e.x = p.x;
    e.y = 1920 - p.y;
    e.fingerId = finger;
    engine->InjectEvent(e);
  }
  void Down(Vector2 p, int finger = 0) { Event(hoist::InputEvent::Type::Down, p, finger); engine->Frame(); }
  void MoveTo(Vector2 p, int finger = 0) { Event(hoist::InputEvent::Type::Move, p, finger); engine->Frame(); }
  void Up(Vector2 p, int finger = 0) { Event(hoist::InputEvent::Type::Up, p, finger); engine->Frame(); }
  void Tap(Vector2 p) {
    Down(p);
    Up(p);
  }
  // Moves from `from` to `to` in `steps` frames with the button held.
  void DragTo(Vector2 from, Vector2 to, int steps) {
    for (int i = 1; i <= steps; ++i) MoveTo(Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
  }

  std::unique_ptr<Engine> engine;
  EventSystem* events = nullptr;
  GameObject* canvasGo = nullptr;
};

// ---- raycast and "over UI" ----

TEST_F(UiEvents, TheTopmostCatchingGraphicIsHitAndMakesThePointerOverUi) {
  // Panel with a child button; a later sibling overlaps both; a label over everything lets the pointer
  // through; a disc catches only inside its circle.
  Image* panel = Element("Panel", nullptr, {100, 100}, {600, 600});
  Image* button = Element("Button", panel->gameObject(), {100, 100}, {200, 200});
  Image* overlap = Element("Overlap", nullptr, {250, 250}, {200, 200});
  Text* label = Element<Text>("Label", nullptr, {0, 0}, {1080, 1920});
  Element<Disc>("Disc", nullptr, {800, 1000}, {200, 200});
  Image* hidden = Element("Hidden", nullptr, {0, 1600}, {300, 300});
  hidden->gameObject()->SetActive(false);
  ASSERT_FALSE(label->raycastTarget);

  struct Case {
    Vector2 point;
    const char* topmost;  // nullptr: nothing
  } cases[] = {
      {{150, 150}, "Panel"},      // inside the panel only
      {{220, 220}, "Button"},     // the child draws after its parent
      {{300, 300}, "Overlap"},    // a later sibling of the panel draws over the panel's child
      {{690, 690}, "Panel"},      // the panel's last pixel
      {{701, 701}, nullptr},      // just outside
      {{900, 1100}, "Disc"},      // centre of the disc
      {{805, 1005}, nullptr},     // the disc's rectangle corner, outside its circle
      {{100, 1700}, nullptr},     // an inactive graphic catches nothing
      {{1000, 50}, nullptr},      // only the label, which lets the pointer through
  };
  std::vector<Graphic*> hits;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
    GameObject* top = EventSystem::RaycastTopmost(c.point);
    EXPECT_EQ(top ? top->name : std::string("none"), c.topmost ? c.topmost : "none");
    MoveTo(c.point);
    EXPECT_EQ(EventSystem::IsPointerOverGameObject(), c.topmost != nullptr);
    EXPECT_EQ(EventSystem::IsPointerOverGameObject(0), c.topmost != nullptr);
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(3));  // no such finger
  }
  EventSystem::RaycastAll({300, 300}, hits);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0], overlap);
  EXPECT_EQ(hits[1], button);
  EXPECT_EQ(hits[2], panel);

  button->raycastTarget = false;
  EXPECT_EQ(EventSystem::RaycastTopmost({220, 220}), panel->gameObject());
}

TEST_F(UiEvents, OverUiNeedsNoEventSystemAndIsAnsweredTheSameAllFrame) {
  events->gameObject()->SetActive(false);
  Image* img = Element("Box", nullptr, {0, 0}, {500, 500});
  MoveTo({100, 100});
  EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
  // Moving the box away during the frame does not change the frame's answer.
  img->GetComponent<RectTransform>()->SetAnchoredPosition({600, 600});
  EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
  engine->Frame();
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
}

class UiEventsOnPhone : public UiEvents {
protected:
  UiEventsOnPhone() : UiEvents(PlatformKind::Phone) {}
};

TEST_F(UiEventsOnPhone, EachTouchIsAskedByItsFingerId) {
  Element("Left", nullptr, {0, 0}, {500, 1920});
  Input::SetMultiTouchEnabled(true);
  Event(hoist::InputEvent::Type::Down, {100, 100}, 0);
  Event(hoist::InputEvent::Type::Down, {900, 100}, 1);
  engine->Frame();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_TRUE(EventSystem::IsPointerOverGameObject(0));
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject(1));
  EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
}

// ---- press, click, drag ----

TEST_F(UiEvents, APressGoesToTheNearestHandlerUpTheHierarchyAndAReleaseOverItClicks) {
  Image* card = Element("Card", nullptr, {100, 100}, {400, 400});
  card->gameObject()->AddComponent<PointerRecorder>();
  Element("Icon", card->gameObject(), {50, 50}, {100, 100});  // no handlers: the card gets its events
  Image* other = Element("Other", nullptr, {600, 100}, {300, 300});
  other->gameObject()->AddComponent<PointerRecorder>();

  Tap({180, 180});
  EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"Card.Down", "Card.Up", "Card.Click"}));

  // Released elsewhere (the card takes the drag on the way): pointer-up to the pressed object, no click
  // anywhere.
  Down({180, 180});
  Up({700, 200});
  EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"Card.Down", "Card.BeginDrag", "Card.Drag", "Card.Up", "Card.EndDrag"}));

  // Pressing outside any UI and releasing on it is no click either.
  Down({1000, 1800});
  Up({180, 180});
  EXPECT_TRUE(TakeJournal().empty());
}

TEST_F(UiEvents, ADragBeginsPastTheThresholdAndCarriesPositionsDeltasAndThePressPoint) {
  Image* pad = Element("Pad", nullptr, {0, 0}, {1080, 1000});
  auto* rec = pad->gameObject()->AddComponent<PointerRecorder>();
  Down({200, 200});
  MoveTo({205, 200});  // under the 10-pixel threshold
  EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"Pad.Down"}));
  MoveTo({230, 200});
  EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"Pad.BeginDrag", "Pad.Drag"}));
  EXPECT_EQ(rec->last.pressPosition, Vector2(200, 200));
  EXPECT_EQ(rec->last.position, Vector2(230, 200));
  EXPECT_EQ(rec->last.delta, Vector2(25, 0));
  EXPECT_TRUE(rec->last.dragging);
  engine->Frame();  // no movement: no drag step
  EXPECT_TRUE(TakeJournal().empty());
  MoveTo({230, 260});
  EXPECT_EQ(rec->last.delta, Vector2(0, 60));
  Up({230, 260});
  // The pad took both the press and the drag, so it is still clicked.
  EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"Pad.Drag", "Pad.Up", "Pad.Click", "Pad.EndDrag"}));
}

TEST_F(UiEvents, AButtonInsideAScrollViewLetsGoWhenTheViewTakesTheDrag) {
  // Scroll view with a tall content and a button in it.
  Image* view = Element("View", nullptr, {0, 0}, {1080, 1000});
  Image* content = Element("Content", view->gameObject(), {0, -1000}, {1080, 2000});
  auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
  scroll->content = content->GetComponent<RectTransform>();
  scroll->horizontal = false;
  Button* button = Element<Image>("Item", content->gameObject(), {100, 1100}, {400, 200})->gameObject()->AddComponent<Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });

  Tap({200, 200});
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(button->isPressed());

  Down({200, 200});
  EXPECT_TRUE(button->isPressed());
  DragTo({200, 200}, {200, 400}, 4);
  EXPECT_FALSE(button->isPressed());  // the scroll view took the drag: the button let go
  // The drag counts from where it began (the first step past the threshold): 150 of the 200 units.
  EXPECT_NEAR(scroll->content->anchoredPosition().y, -850, 0.01f);
  Up({200, 400});
  EXPECT_EQ(clicks, 1);
}

// ---- controls ----

TEST_F(UiEvents, ASceneBoundButtonCallsItsEntryPointAndRunTimeListenersComeAndGo) {
  engine = nullptr;  // a scene file this time
  EngineConfig config;
  config.logToStderr = false;
  engine = std::make_unique<Engine>(std::move(config));
  std::string error;
  ASSERT_TRUE(engine->scene().LoadFromText(R"({"format": "hoist-scene 1", "objects": [
    {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
    {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}, {"type": "CanvasScaler"}],
     "children": [
       {"name": "Start", "components": [
         {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
          "anchoredPosition": [100, 100], "sizeDelta": [300, 120]},
         {"type": "Image", "color": "#FFFFFFFF"},
         {"type": "Button", "onClick": [{"call": "UiEventsTest.Clicked", "arg": "Menu"}]}]}]}]})",
                                           "ui_button.json", error))
      << error;
  auto* button = engine->scene().Find("/Canvas/Start")->GetComponent<Button>();
  ASSERT_NE(button, nullptr);
  ASSERT_EQ(button->onClick.persistent.size(), 1u);
  gSceneClicks = 0;
  int runTime = 0;
  int id = button->onClick.AddListener([&] { ++runTime; });

  engine->Frame();
  Tap({200, 150});
  EXPECT_EQ(gSceneClicks, 1);
  EXPECT_EQ(gSceneClickArg, "Menu");
  EXPECT_EQ(runTime, 1);

  button->onClick.RemoveListener(id);
  Tap({200, 150});
  EXPECT_EQ(gSceneClicks, 2);
  EXPECT_EQ(runTime, 1);

  button->onClick.AddListener([&] { ++runTime; });
  button->onClick.RemoveAllListeners();  // the scene-bound call stays
  button->interactable = false;
  Tap({200, 150});
  EXPECT_EQ(gSceneClicks, 2);
  button->interactable = true;
  Tap({200, 150});
  EXPECT_EQ(gSceneClicks, 3);
  EXPECT_EQ(runTime, 1);
}

TEST_F(UiEvents, AListenerMayRemoveItselfAndAddOthersWhileTheClickRuns) {
  Button* button = Element("B", nullptr, {0, 0}, {200, 200})->gameObject()->AddComponent<Button>();
  std::vector<std::string> calls;
  int selfId = 0;
  selfId = button->onClick.AddListener([&] {
    calls.push_back("once");
    button->onClick.RemoveListener(selfId);
    button->onClick.AddListener([&] { calls.push_back("later"); });
  });
  button->onClick.AddListener([&] { calls.push_back("always"); });
  button->Press();
  button->Press();
  EXPECT_EQ(calls, (std::vector<std::string>{"once", "always", "always", "later"}));
}

TEST_F(UiEvents, APressedButtonTintsItsGraphicAndRestoresIt) {
  Image* img = Element("B", nullptr, {0, 0}, {200, 200});
  img->color = Color(1, 0.5f, 0, 1);
  Button* button = img->gameObject()->AddComponent<Button>();
  button->transition = SelectableTransition::ColorTint;
  button->pressedColor = Color(0.5f, 0.5f, 0.5f, 1);
  Down({50, 50});
  EXPECT_EQ(img->color, Color(0.5f, 0.25f, 0, 1));
  Up({50, 50});
  EXPECT_EQ(img->color, Color(1, 0.5f, 0, 1));
}

// Whether a button may be used is remembered between frames: every change below must show at once, asked
// right after it and through a whole frame (a stale answer would let a disabled button click).
TEST_F(UiEvents, InteractabilityFollowsEveryGroupFlagAndTreeChangeAtOnce) {
  GameObject* outer = Element("Outer", nullptr, {0, 0}, {1080, 1920})->gameObject();
  GameObject* inner = Element("Inner", outer, {0, 0}, {1080, 1920})->gameObject();
  GameObject* elsewhere = Element("Elsewhere", nullptr, {0, 0}, {1080, 1920})->gameObject();
  Button* button = Element("B", inner, {0, 0}, {200, 200})->gameObject()->AddComponent<Button>();
  button->transition = SelectableTransition::ColorTint;
  CanvasGroup* group = nullptr;  // made by a step below
  CanvasGroup* innerGroup = nullptr;
  struct Step {
    const char* what;
    std::function<void()> change;
    bool interactable;
  };
  const std::vector<Step> steps = {
      {"no group anywhere", [] {}, true},
      {"a group added above, switched off", [&] { group = outer->AddComponent<CanvasGroup>(); group->interactable = false; }, false},
      {"its flag switched on", [&] { group->interactable = true; }, true},
      {"and off again", [&] { group->interactable = false; }, false},
      {"the group disabled", [&] { group->SetEnabled(false); }, true},
      {"and enabled", [&] { group->SetEnabled(true); }, false},
      {"a nearer group ignoring its parents", [&] { innerGroup = inner->AddComponent<CanvasGroup>(); innerGroup->ignoreParentGroups = true; }, true},
      {"that one stops ignoring them", [&] { innerGroup->ignoreParentGroups = false; }, false},
      {"the nearer group destroyed", [&] { Destroy(innerGroup); innerGroup = nullptr; }, false},
      {"the button moved out from under the groups", [&] { button->transform()->SetParent(elsewhere->transform()); }, true},
      {"and back", [&] { button->transform()->SetParent(inner->transform()); }, false},
      {"its parent moved out from under the group", [&] { inner->transform()->SetParent(elsewhere->transform()); }, true},
      {"a group made on the new parent", [&] { group = elsewhere->AddComponent<CanvasGroup>(); group->interactable = false; }, false},
      {"the group's object destroyed", [&] { Destroy(elsewhere); }, false},  // the button goes with it
  };
  for (const Step& step : steps) {
    if (!button->IsValid()) break;
    step.change();
    if (!button->IsValid()) continue;
    EXPECT_EQ(button->IsInteractable(), step.interactable) << step.what << ", asked at once";
    engine->Frame();
    EXPECT_EQ(button->IsInteractable(), step.interactable) << step.what << ", after a frame";
    // The look follows: a disabled button is tinted.
    EXPECT_EQ(button->GetComponent<Image>()->color == Color::white(), step.interactable) << step.what;
  }
}

// Rectangles are remembered between calls: whatever they hang on must show at once.
TEST_F(UiEvents, RectanglesFollowTheirParentsSizeAndANewParent) {
  RectTransform* a = Element("A", nullptr, {0, 0}, {400, 300})->rectTransform();
  RectTransform* b = Element("B", nullptr, {0, 0}, {200, 100})->rectTransform();
  GameObject* childGo = GameObject::Create("Child", a->gameObject());
  RectTransform* child = childGo->AddComponent<RectTransform>();
  child->SetAnchorMin({0, 0});
  child->SetAnchorMax({1, 1});  // stretched: its rectangle is its parent's
  child->SetSizeDelta({0, 0});
  auto size = [&] { return child->rect(); };
  struct Step {
    const char* what;
    std::function<void()> change;
    Vector2 size;
  };
  const std::vector<Step> steps = {
      {"under A", [] {}, {400, 300}},
      {"A resized", [&] { a->SetSizeDelta({500, 250}); }, {500, 250}},
      {"moved under B", [&] { childGo->transform()->SetParent(b->transform(), false); }, {200, 100}},
      {"B stretched over the canvas", [&] { b->SetAnchorMax({1, 1}); b->SetSizeDelta({-880, -1820}); }, {200, 100}},
      {"B wider by its anchors", [&] { b->SetAnchorMin({-0.5f, 0}); }, {740, 100}},
      {"B's rectangle destroyed (the screen is the parent now)", [&] { Destroy(b); engine->Frame(); }, {1080, 1920}},
      {"a rectangle given to B again", [&] { b = childGo->transform()->parent()->gameObject()->AddComponent<RectTransform>(); b->SetSizeDelta({60, 70}); }, {60, 70}},
  };
  for (const Step& step : steps) {
    step.change();
    Rect r = size();
    EXPECT_EQ(Vector2(r.width, r.height), step.size) << step.what;
    EXPECT_EQ(Vector2(child->parentRect().width, child->parentRect().height), step.size) << step.what;
  }
}

TEST_F(UiEvents, ASliderFollowsThePointerOnItsTrackAndReportsEachNewValue) {
  // Track 1000 units wide at x 40..1040; fill and handle inside it.
  Image* track = Element("Slider", nullptr, {40, 500}, {1000, 40});
  Image* fill = Element("Fill", track->gameObject(), {0, 0}, {0, 0});
  GameObject* handleArea = Element("HandleArea", track->gameObject(), {0, 0}, {1000, 40})->gameObject();
  Image* handle = Element("Handle", handleArea, {0, 0}, {40, 60});
  handle->GetComponent<RectTransform>()->SetPivot({0.5f, 0.5f});
  auto* slider = track->gameObject()->AddComponent<Slider>();
  slider->fillRect = fill->GetComponent<RectTransform>();
  slider->handleRect = handle->GetComponent<RectTransform>();
  std::vector<float> reported;
  slider->onValueChanged.AddListener([&](float v) { reported.push_back(v); });

  Down({290, 520});  // a quarter along
  EXPECT_NEAR(slider->value(), 0.25f, 1e-4f);
  EXPECT_NEAR(slider->fillRect->anchorMax().x, 0.25f, 1e-4f);
  EXPECT_NEAR(slider->handleRect->anchorMin().x, 0.25f, 1e-4f);
  MoveTo({295, 520});  // under the drag threshold, yet a slider follows at once
  EXPECT_NEAR(slider->value(), 0.255f, 1e-4f);
  MoveTo({1500, 520});  // past the end: clamped
  EXPECT_FLOAT_EQ(slider->value(), 1);
  Up({1500, 520});
  ASSERT_EQ(reported.size(), 3u);
  EXPECT_FLOAT_EQ(reported.back(), 1);

  struct Case {
    float min, max;
    bool whole;
    float set, expect;
  } cases[] = {{0, 1, false, 0.3f, 0.3f}, {0, 1, false, -2, 0}, {0, 10, true, 3.6f, 4},
               {0, 10, true, 11, 10}, {-5, 5, false, 0, 0}, {0, 1, false, std::nanf(""), 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    slider->minValue = c.min;
    slider->maxValue = c.max;
    slider->wholeNumbers = c.whole;
    slider->SetValue(c.set);
    EXPECT_FLOAT_EQ(slider->value(), c.expect);
  }
  reported.clear();
  slider->SetValueWithoutNotify(2);
  slider->SetValue(2);  // no change: no report
  EXPECT_TRUE(reported.empty());
}

TEST_F(UiEvents, AToggleFlipsOnClickAndShowsItsMark) {
  Image* box = Element("Toggle", nullptr, {0, 0}, {100, 100});
  Image* mark = Element("Mark", box->gameObject(), {10, 10}, {80, 80});
  mark->raycastTarget = false;
  auto* toggle = box->gameObject()->AddComponent<Toggle>();
  toggle->graphic = mark;
  std::vector<bool> seen;
  toggle->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
  Tap({50, 50});
  EXPECT_FALSE(toggle->isOn());
  EXPECT_FALSE(mark->enabled());
  Tap({50, 50});
  EXPECT_TRUE(toggle->isOn());
  EXPECT_TRUE(mark->enabled());
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

class ScrollView : public UiEvents {
protected:
  ScrollView() {
    Image* v = Element("View", nullptr, {0, 0}, {1080, 1000});
    content = Element("Content", v->gameObject(), {0, -2000}, {1080, 3000})->GetComponent<RectTransform>();
    scroll = v->gameObject()->AddComponent<ScrollRect>();
    scroll->content = content;
    scroll->horizontal = false;
    scroll->onValueChanged.AddListener([this](Vector2 p) { changes.push_back(p); });
    engine->Frame();
  }
  float y() const { return content->anchoredPosition().y; }
  RectTransform* content = nullptr;
  ScrollRect* scroll = nullptr;
  std::vector<Vector2> changes;
};

TEST_F(ScrollView, TheNormalisedPositionRunsFromBottomToTopOfTheContent) {
  // Content bottom at -2000 in a 1000-high view: the view shows the content's top.
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4f);
  scroll->SetVerticalNormalizedPosition(0);
  EXPECT_NEAR(y(), 0, 1e-3f);
  scroll->SetVerticalNormalizedPosition(0.5f);
  EXPECT_NEAR(y(), -1000, 1e-3f);
  engine->Frame();
  ASSERT_FALSE(changes.empty());
  EXPECT_NEAR(changes.back().y, 0.5f, 1e-4f);
}

TEST_F(ScrollView, PulledPastAnEdgeItSpringsBackAndAFlingGlidesOnAndSlows) {
  // The view shows the content's top: dragging down pulls it past that edge, held back by the rubber band.
  Down({500, 500});
  DragTo({500, 500}, {500, 300}, 5);
  EXPECT_LT(y(), -2000);
  EXPECT_GT(y(), -2160);
  Up({500, 300});
  for (int i = 0; i < 160; ++i) engine->Frame();
  EXPECT_NEAR(y(), -2000, 0.5f);
  EXPECT_EQ(scroll->velocity(), Vector2());

  // A fling upwards from the middle of the range.
  scroll->SetVerticalNormalizedPosition(0.5f);
  engine->Frame();
  Down({500, 300});
  DragTo({500, 300}, {500, 500}, 5);
  float atRelease = y();
  EXPECT_NEAR(atRelease, -1000 + 160, 0.01f);
  Up({500, 500});
  engine->Frame();
  float v1 = scroll->velocity().y;
  EXPECT_GT(v1, 500);  // the finger moved 40 units per 12.5 ms frame
  for (int i = 0; i < 20; ++i) engine->Frame();
  EXPECT_GT(y(), atRelease + 50);       // it glided on
  EXPECT_LT(scroll->velocity().y, v1);  // and slowed
  for (int i = 0; i < 600; ++i) engine->Frame();
  EXPECT_EQ(scroll->velocity(), Vector2());
  EXPECT_LE(y(), 0.5f);  // never past the bottom edge once settled
  EXPECT_FALSE(changes.empty());
}

TEST_F(ScrollView, AnElasticEdgeFollowsTheFingerLessThanOneToOne) {
  Down({500, 500});
  DragTo({500, 500}, {500, 100}, 4);  // 400 units past the top edge
  float over = -2000 - y();
  EXPECT_GT(over, 50);
  EXPECT_LT(over, 400);
  Up({500, 100});
  scroll->movementType = ScrollMovementType::Clamped;
  Down({500, 500});
  DragTo({500, 500}, {500, 100}, 4);
  EXPECT_NEAR(y(), -2000, 0.01f);
  Up({500, 100});
}

TEST_F(UiEvents, AFieldTakesTheKeyboardOnClickFiltersWhatIsTypedAndReportsTheEndOfTheEdit) {
  Image* box = Element("Field", nullptr, {100, 100}, {600, 100});
  Text* shown = Element<Text>("Text", box->gameObject(), {0, 0}, {600, 100});
  auto* field = box->gameObject()->AddComponent<InputField>();
  field->textComponent = shown;
  field->contentType = InputContentType::IntegerNumber;
  std::vector<std::string> changed, ended;
  field->onValueChanged.AddListener([&](std::string s) { changed.push_back(s); });
  field->onEndEdit.AddListener([&](std::string s) { ended.push_back(s); });

  auto type = [&](const char* text) {
    hoist::InputEvent e;
    e.type = hoist::InputEvent::Type::Text;
    e.key = text;
    engine->InjectEvent(e);
  };
  auto key = [&](const char* name) {
    hoist::InputEvent e;
    e.type = hoist::InputEvent::Type::Key;
    e.key = name;
    engine->InjectEvent(e);
  };

  type("7");
  engine->Frame();
  EXPECT_EQ(field->text(), "");  // not focused yet
  Tap({200, 150});
  EXPECT_TRUE(field->isFocused());
  EXPECT_EQ(events->currentSelectedGameObject(), box->gameObject());
  type("-12a-3.5");
  engine->Frame();
  EXPECT_EQ(field->text(), "-1235");
  EXPECT_EQ(shown->text, "-1235");
  key("Backspace");
  engine->Frame();
  EXPECT_EQ(field->text(), "-123");
  key("Return");
  engine->Frame();
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(changed, (std::vector<std::string>{"-1235", "-123"}));
  EXPECT_EQ(ended, (std::vector<std::string>{"-123"}));

  // A standard field with a limit, and UTF-8 taken out whole by Backspace; a press elsewhere ends it.
  field->contentType = InputContentType::Standard;
  field->characterLimit = 4;
  field->SetText("");
  Tap({200, 150});
  type("好a\xE0\xB8\x81zz");  // 好, a, Thai ko kai, z, then one z too many
  engine->Frame();
  EXPECT_EQ(field->text(), "好a\xE0\xB8\x81z");
  key("Backspace");
  engine->Frame();
  key("Backspace");
  engine->Frame();
  EXPECT_EQ(field->text(), "好a");
  Tap({900, 1500});
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended.back(), "好a");

  // Bytes that are not UTF-8 never reach the text.
  field->SetText("a\xFF\xC3");
  EXPECT_EQ(field->text(), "a");
}

}  // namespace
