// The small UI widgets: the on/off slider button, slider reports through real pointer input, switch
// looks, colour groups, the panel toggle, the number field and the ring image.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "ui/widgets/ButtonData.h"
#include "ui/widgets/CircleImage.h"
#include "ui/widgets/GraphicGroup.h"
#include "ui/widgets/InputFieldNumb_Ctrl.h"
#include "ui/widgets/Panel_Ctrl.h"
#include "ui/widgets/SliderEvent.h"
#include "ui/widgets/Switch_Ctrl.h"
#include "ui/widgets/Switch_Image.h"
#include "ui/widgets/Switch_Text.h"
#include "util/Public_Ctrl.h"

namespace {

// Builds small widgets in code on a live engine and checks what they show and report. The fixture
// makes an engine, an event system and a canvas for each test, because gtest constructs a new
// fixture every time. A test then adds components with Ui, calls the widget directly or feeds it
// pointer events, and lets frames pass through Run, Event or RunFrames before it checks. Timed
// effects such as slides and scale changes move on only while frames run, so a check placed
// straight after a call sees the starting state.
class Widgets : public ::testing::Test {
protected:
  Widgets() {
    EngineConfig config;
    config.logToStderr = false;
    engine = std::make_unique<Engine>(std::move(config));
    GameObject::Create("GameManager")->AddComponent<Public_Ctrl>();
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<CanvasScaler>();
    // The base objects go through one frame before the test body adds its own widgets.
    engine->RunFrames(1);
  }

  // A null parent means the canvas. The size is in canvas units, which the pointer tests treat as
  // equal to screen pixels, with the new rectangle centred on the canvas.
  GameObject* Ui(const char* name, GameObject* parent = nullptr, Vector2 size = Vector2(200, 80)) {
    GameObject* o = GameObject::Create(name, parent ? parent : canvas);
    o->AddComponent<RectTransform>()->SetSizeDelta(size);
    return o;
  }
  // Converts seconds to whole frames of 0.0125 s, rounding to the nearest. Run(0.07f) is 5.6
  // frames, so 6 run and 0.075 s pass; Run(0.08f) is 6.4 and also gives 6. Time limits in the
  // tests need room for this rounding.
  void Run(float seconds) { engine->RunFrames(static_cast<int>(seconds / 0.0125f + 0.5f)); }
  // Pointer events in screenshot coordinates (top-left origin): the canvas centre is (540, 960).
  void Event(hoist::InputEvent::Type type, float x, float y) {
    hoist::InputEvent e;
    e.type = type;
    e.x = x;
    e.y = y;
    // One frame runs per injected event, so a press and its release are handled in different
    // frames.
    engine->InjectEvent(e);
    engine->RunFrames(1);
  }

  std::unique_ptr<Engine> engine;
  GameObject* canvas = nullptr;
};

// Plain pointers to components that belong to the game object. The slider is null when the button
// was made without one.
struct SliderButton {
  ButtonData* data;
  Slider* slider;
  Image* image;
};

// ButtonData is added last, when its sibling components are already on the object. The image
// starts without a sprite, which lets a test tell "never changed" from "set to off".
SliderButton MakeSliderButton(GameObject* o, bool withSlider) {
  SliderButton b{};
  b.image = o->AddComponent<Image>();
  o->AddComponent<Button>();
  if (withSlider) b.slider = o->AddComponent<Slider>();
  b.data = o->AddComponent<ButtonData>();
  b.data->image = b.image;
  b.data->onSprite = Sprite::Load("sprites/ui/Voice_On.svg");
  b.data->offSprite = Sprite::Load("sprites/ui/Voice_Off.svg");
  return b;
}

// The click is reported inside the call, before any frame runs, while the slider value still has
// to advance over the following frames.
TEST_F(Widgets, SliderButtonTurnsOnSlidesAndReportsOnce) {
  SliderButton b = MakeSliderButton(Ui("Toggle"), true);
  std::vector<bool> clicks;
  b.data->ClickEvent.AddListener([&](bool on) { clicks.push_back(on); });
  b.data->ChangeSliderOnOff();
  EXPECT_TRUE(b.data->OnOff());
  EXPECT_EQ(b.image->sprite, b.data->onSprite);
  EXPECT_EQ(clicks, std::vector<bool>{true});  // at the start of the slide
  EXPECT_FLOAT_EQ(b.slider->value(), 0);
  Run(0.07f);
  // Six frames, or 0.075 s, have passed. The wide band from 0.3 to 0.7 asks only that the slide is
  // under way, not that it follows an exact curve.
  EXPECT_GT(b.slider->value(), 0.3f);
  EXPECT_LT(b.slider->value(), 0.7f);
  Run(0.1f);
  EXPECT_FLOAT_EQ(b.slider->value(), 1);
  EXPECT_EQ(clicks.size(), 1u);

  // The second argument suppresses the report but not the slide or the sprite change, so the click
  // count stays at 1.
  b.data->SliderOnOff(false, true);  // a show-only change reports nothing
  Run(0.2f);
  EXPECT_FLOAT_EQ(b.slider->value(), 0);
  EXPECT_EQ(b.image->sprite, b.data->offSprite);
  EXPECT_EQ(clicks.size(), 1u);
}

// Both values of the second argument are tried. The state, the picture and the listeners must all
// stay untouched, so the missing slider has to be noticed before any of them is changed.
TEST_F(Widgets, SliderButtonWithoutASliderChangesNothing) {
  SliderButton b = MakeSliderButton(Ui("Toggle"), false);
  int clicks = 0;
  b.data->ClickEvent.AddListener([&](bool) { ++clicks; });
  b.data->SliderOnOff(true, true);
  b.data->SliderOnOff(true, false);
  EXPECT_FALSE(b.data->OnOff());
  EXPECT_EQ(b.image->sprite, nullptr);
  EXPECT_EQ(clicks, 0);
}

TEST_F(Widgets, SizeAnimeOnlyWhenInteractable) {
  SliderButton b = MakeSliderButton(Ui("Toggle"), true);
  b.data->button()->interactable = false;
  b.data->SizeAnime(0.9f);
  Run(0.2f);
  EXPECT_FLOAT_EQ(b.data->transform()->localScale().x, 1);

  b.data->button()->interactable = true;
  b.data->SizeAnime(0.9f);
  Run(0.08f);
  EXPECT_LT(b.data->transform()->localScale().x, 1);
  // Called while the shrink to 0.9 may still be running. If both animations kept writing the
  // scale, the final value might not settle at 1.1.
  b.data->SizeAnime(1.1f);  // replaces the running squash
  Run(0.2f);
  EXPECT_FLOAT_EQ(b.data->transform()->localScale().x, 1.1f);
  EXPECT_FLOAT_EQ(b.data->transform()->localScale().z, 1.1f);
}

// The track is 600 wide and centred at x = 540, so it spans 240 to 840. The drag goes from 340,
// about 0.17 of the way, to 760, which is 520 / 600 or about 0.87, hence the check above 0.8.
TEST_F(Widgets, SliderEndIsReportedOnDragEndAndOnRelease) {
  GameObject* o = Ui("Slider", nullptr, Vector2(600, 80));
  o->AddComponent<Image>();
  Slider* slider = o->AddComponent<Slider>();
  SliderEvent* events = o->AddComponent<SliderEvent>();
  int begins = 0, drags = 0, ends = 0;
  float lastEnd = -1;
  events->sliderBeginDrapEvent.AddListener([&](float) { ++begins; });
  events->sliderDrapEvent.AddListener([&](float) { ++drags; });
  events->sliderEndDrapEvent.AddListener([&](float v) { ++ends; lastEnd = v; });
  engine->RunFrames(1);

  // A drag from the left part of the track to its right part.
  Event(hoist::InputEvent::Type::Down, 340, 960);
  Event(hoist::InputEvent::Type::Move, 500, 960);
  Event(hoist::InputEvent::Type::Move, 760, 960);
  Event(hoist::InputEvent::Type::Up, 760, 960);
  // A further frame after the release, so that a late or repeated report would be counted too.
  engine->RunFrames(1);
  EXPECT_EQ(begins, 1);
  EXPECT_GE(drags, 1);
  // A drag reports its end twice, once for the end of the drag and once for the pointer release.
  // Listeners must cope with the second call.
  EXPECT_EQ(ends, 2);
  EXPECT_FLOAT_EQ(lastEnd, slider->value());
  EXPECT_GT(slider->value(), 0.8f);

  // A tap without a drag ends once.
  begins = drags = ends = 0;
  Event(hoist::InputEvent::Type::Down, 540, 960);
  Event(hoist::InputEvent::Type::Up, 540, 960);
  engine->RunFrames(1);
  // The begin report comes with the press, not with the first movement, so a tap gives one too.
  EXPECT_EQ(begins, 1);
  EXPECT_EQ(drags, 0);
  EXPECT_EQ(ends, 1);
}

TEST_F(Widgets, SwitchLooksFollowTheirController) {
  GameObject* root = Ui("Switch");
  Sprite* on = Sprite::Load("sprites/ui/Shake_On.svg");
  Sprite* off = Sprite::Load("sprites/ui/Shake_Off.svg");
  GameObject* icon = Ui("Icon", root);
  Image* image = icon->AddComponent<Image>();
  Switch_Image* look = icon->AddComponent<Switch_Image>();
  look->onSpriteData.sprite = on;
  look->onSpriteData.color = Color(1, 1, 0, 1);
  look->offSpriteData.sprite = off;  // transparent black: colour kept
  GameObject* label = Ui("Label", root);
  label->SetActive(false);  // inactive parts are collected too
  Text* text = label->AddComponent<Text>();
  text->text = "?";
  text->color = Color(0, 0, 1, 1);
  Switch_Text* words = label->AddComponent<Switch_Text>();
  words->onTextData.text = "ON";
  words->onTextData.color = Color(0, 1, 0, 1);
  // The off look is empty: the text keeps whatever it shows.
  Switch_Ctrl* ctrl = root->AddComponent<Switch_Ctrl>();
  // No frame has run since the controller was added, so its list is already filled when
  // AddComponent returns. Both looks were put in place before it.
  ASSERT_EQ(ctrl->switchs.size(), 2u);

  ctrl->Swich(true);
  EXPECT_EQ(image->sprite, on);
  EXPECT_EQ(image->color.b, 0);
  EXPECT_EQ(text->text, "ON");
  EXPECT_EQ(text->color.g, 1);
  ctrl->Swich(false);
  EXPECT_EQ(image->sprite, off);
  EXPECT_EQ(image->color.b, 0);  // kept
  EXPECT_EQ(text->text, "ON");
  // The label began blue with green at 0, and the empty off colour has green at 0 too. A green of
  // 1 therefore shows that the on colour was applied and then left alone.
  EXPECT_EQ(text->color.g, 1);

  look->offSpriteData.sprite = nullptr;  // an unset sprite clears the picture
  // Called on the look itself, without the controller. A null sprite is written through, unlike an
  // empty text, which is skipped.
  look->Switch(false);
  EXPECT_EQ(image->sprite, nullptr);
}

TEST_F(Widgets, GraphicGroupsNest) {
  GameObject* outer = Ui("Outer");
  Image* face = outer->AddComponent<Image>();
  GraphicGroup* group = outer->AddComponent<GraphicGroup>();
  GameObject* inner = Ui("Inner", outer);
  Image* innerImage = inner->AddComponent<Image>();
  GraphicGroup* innerGroup = inner->AddComponent<GraphicGroup>();
  GameObject* deep = Ui("Deep", inner);
  Text* deepText = deep->AddComponent<Text>();
  innerGroup->items = {deepText};
  group->items = {face, innerImage};
  // With this flag on, a listed graphic whose object carries another group is handed to that group
  // instead of being coloured. A graphic on the group's own object is the exception, otherwise the
  // group would call itself.
  group->includeItemsGraphicGroup = true;

  const Color grey(0.5f, 0.5f, 0.5f, 1);
  group->SetItemsColor(grey);
  EXPECT_EQ(face->color, grey);  // its own image: coloured directly
  EXPECT_EQ(deepText->color, grey);  // through the nested group
  EXPECT_EQ(innerImage->color, Color::white());  // the nested group decides, and it does not list it

  group->includeItemsGraphicGroup = false;
  group->SetItemsColor(Color(1, 0, 0, 1));
  EXPECT_EQ(innerImage->color, Color(1, 0, 0, 1));

  // Two groups listing each other do not recurse for ever.
  innerGroup->items.push_back(face);
  // Closes a loop: the outer group reaches the inner one through innerImage, and the inner one now
  // reaches the outer through face. The call has to return and still colour the text on the way.
  innerGroup->includeItemsGraphicGroup = true;
  group->includeItemsGraphicGroup = true;
  group->SetItemsColor(Color(0, 1, 0, 1));
  EXPECT_EQ(deepText->color, Color(0, 1, 0, 1));

  GraphicGroup* fresh = Ui("Fresh")->AddComponent<GraphicGroup>();
  fresh->gameObject()->AddComponent<Image>();
  Ui("Child", fresh->gameObject())->AddComponent<Text>();
  // Reset collects the object's own Image and the child's Text. Running it twice must still give 2
  // items, so it may not append to the earlier list.
  fresh->Reset();
  fresh->Reset();
  EXPECT_EQ(fresh->items.size(), 2u);
}

TEST_F(Widgets, PanelToggleTwiceRestores) {
  GameObject* target = Ui("Target");
  Panel_Ctrl* ctrl = Ui("Toggle")->AddComponent<Panel_Ctrl>();
  ctrl->Panel = target;
  // The panel must still be visible after this frame: gaining a controller does not hide it.
  engine->RunFrames(1);
  EXPECT_TRUE(target->activeSelf());
  ctrl->Change();
  EXPECT_FALSE(target->activeSelf());
  ctrl->Change();
  EXPECT_TRUE(target->activeSelf());
  ctrl->Cloase();
  EXPECT_FALSE(target->activeSelf());
  ctrl->Open();
  EXPECT_TRUE(ctrl->activeState);
}

TEST_F(Widgets, NumberFieldSteps) {
  GameObject* o = Ui("Field");
  InputField* field = o->AddComponent<InputField>();
  InputFieldNumb_Ctrl* ctrl = o->AddComponent<InputFieldNumb_Ctrl>();
  ctrl->Reset();
  ASSERT_EQ(ctrl->inputField, field);
  // Spaces around a number are accepted, and text that is not a number, or is empty, stays as it
  // was. Results are written in short form: 0.1 + 0.2 gives "0.3" without float noise, and 120 +
  // 10 gives "130" without decimals.
  struct Case {
    const char* before;
    float step;
    bool add;
    const char* after;
  } cases[] = {
      {"2.5", 1, true, "3.5"}, {"0", 1, false, "-1"}, {"0.1", 0.2f, true, "0.3"},
      {" 7 ", 0.5f, false, "6.5"}, {"120", 10, true, "130"}, {"abc", 1, true, "abc"}, {"", 1, true, ""},
  };
  for (const Case& c : cases) {
    field->SetText(c.before);
    ctrl->additiveNumb = c.step;
    if (c.add) ctrl->AddNumb();
    else ctrl->SubtractNumb();
    EXPECT_EQ(field->text(), c.after) << c.before;
  }
}

TEST_F(Widgets, CircleImageMeshCounts) {
  GameObject* o = Ui("Ring", nullptr, Vector2(200, 200));
  CircleImage* ring = o->AddComponent<CircleImage>();
  ring->sprite = Sprite::Load("sprites/ui/ring.svg");
  ring->fill = false;
  ring->thickness = 30;
  ring->fillPercent = 0.5f;
  FillMesh mesh;
  ring->PopulateMesh(mesh);
  // Half of a 50-segment circle takes 25 points on each edge. Both ends of the arc are kept, so 25
  // points bound 24 quads of two triangles.
  EXPECT_EQ(ring->innerVertices.size(), 25u);
  EXPECT_EQ(ring->outterVertices.size(), 25u);
  EXPECT_EQ(mesh.vertices.size(), 50u);
  EXPECT_EQ(mesh.indices.size(), 24u * 2 * 3);  // 24 quads, not closed
  EXPECT_FLOAT_EQ(ring->outerRadius, 100);

  ring->fill = true;
  ring->fillPercent = 1;
  // The same mesh is passed again, so the old contents must be replaced; appending would leave 101
  // vertices. The counts fit a closed fan: one centre, 50 rim points and a triangle per rim point.
  ring->PopulateMesh(mesh);
  EXPECT_EQ(mesh.vertices.size(), 51u);
  EXPECT_EQ(mesh.indices.size(), 50u * 3);

  // The radius is stored through the rectangle as a diameter, so 60 makes both sides 120.
  ring->SetOutRadius(60);
  EXPECT_FLOAT_EQ(o->GetComponent<RectTransform>()->size().x, 120);
  EXPECT_FLOAT_EQ(o->GetComponent<RectTransform>()->size().y, 120);
}

TEST_F(Widgets, CircleImageCatchesThePointerOnItsShapeOnly) {
  GameObject* o = Ui("Ring", nullptr, Vector2(200, 200));
  CircleImage* ring = o->AddComponent<CircleImage>();
  ring->sprite = Sprite::Load("sprites/ui/ring.svg");
  ring->fill = false;
  ring->thickness = 30;
  // No frame runs after the ring is made, so the canvases are refreshed by hand before the first
  // Raycast.
  Canvas::RefreshAll();
  // The canvas centre is the screen centre (540, 960), y up.
  struct Case {
    // Offsets from the centre. The outer radius is 100 and the thickness 30, so the ring catches
    // between 70 and 100: (60, 60) lies about 85 out and hits, while (50, 0) falls in the hole.
    // (99, 99) is inside the rectangle but 140 out, so both shapes miss.
    float dx, dy;
    bool ring, disc;
  } cases[] = {
      {0, 0, false, true},    {85, 0, true, true},    {0, -90, true, true},  {60, 60, true, true},
      {50, 0, false, true},   {99, 99, false, false}, {-85, 0, true, true},  {0, 120, false, false},
  };
  for (const Case& c : cases) {
    ring->fill = false;
    EXPECT_EQ(ring->Raycast(Vector2(540 + c.dx, 960 + c.dy)), c.ring) << "ring " << c.dx << "," << c.dy;
    ring->fill = true;
    EXPECT_EQ(ring->Raycast(Vector2(540 + c.dx, 960 + c.dy)), c.disc) << "disc " << c.dx << "," << c.dy;
  }
  // Without a sprite the whole rectangle catches.
  ring->sprite = nullptr;
  // Fill is off again, so the centre would be a hole and the corner a miss if the shape still
  // counted.
  ring->fill = false;
  EXPECT_TRUE(ring->Raycast(Vector2(540, 960)));
  EXPECT_TRUE(ring->Raycast(Vector2(540 + 99, 960 + 99)));
}

}  // namespace
