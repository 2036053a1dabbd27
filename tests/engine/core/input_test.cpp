// The frame's input state built from events: the pointer as mouse button 0, touches with their phases on
// the phone, keys by SDL name, and positions turned to a bottom-left origin.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

namespace {

using hoist::InputEvent;

// The y given here counts down from the top of the screen, while Input answers from the bottom.
// The touch flag is left at its default; a test that wants a touch-screen finger sets it itself.
InputEvent Ev(InputEvent::Type type, float x = 0, float y = 0, int finger = 0) {
  InputEvent e;
  e.type = type;
  e.x = x;
  e.y = y;
  e.fingerId = finger;
  return e;
}

InputEvent Key(const char* name) {
  InputEvent e;
  e.type = InputEvent::Type::Key;
  e.key = name;
  return e;
}

// The static Input and Screen calls ask the engine that is current, so the returned pointer has to
// be kept for as long as a test reads them.
std::unique_ptr<Engine> NewEngine(PlatformKind platform = PlatformKind::DesktopPlayer) {
  EngineConfig cfg;
  cfg.platform = platform;
  cfg.logToStderr = false;
  return std::make_unique<Engine>(std::move(cfg));
}

TEST(EngineInput, TapIsDownOneFrameThenUpTheNext) {
  auto engine = NewEngine();
  // One call gives both the press and the release, but they show in two successive frames;
  // otherwise code that polls once a frame could miss the held state. On the 1920 high screen y
  // becomes 1920 - 1900 = 20.
  engine->InjectTap(100, 1900);  // near the bottom-left corner, as on a screenshot
  engine->Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  EXPECT_FLOAT_EQ(Input::mousePosition().x, 100);
  EXPECT_FLOAT_EQ(Input::mousePosition().y, 20);
  EXPECT_EQ(Input::touchCount(), 0);  // no touches on the desktop
  engine->Frame();
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  // The release also lasts a single frame, with no further event needed to clear it.
  engine->Frame();
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButtonDown(1));
}

TEST(EngineInput, TouchPhasesOnThePhone) {
  auto engine = NewEngine(PlatformKind::Phone);
  struct Step {
    std::vector<InputEvent> events;
    int wantCount;
    TouchPhase wantPhase;
    float wantX, wantY, wantDeltaX;
  };
  // One finger followed frame by frame: y is 1920 - 1000 = 920, and the move from 200 to 260 gives
  // a delta of 60. The lifted finger is still counted in the frame it ends and is gone in the
  // next. In the last row only the count is checked.
  const std::vector<Step> steps = {
      {{Ev(InputEvent::Type::Down, 200, 1000)}, 1, TouchPhase::Began, 200, 920, 0},
      {{}, 1, TouchPhase::Stationary, 200, 920, 0},
      {{Ev(InputEvent::Type::Move, 260, 1000)}, 1, TouchPhase::Moved, 260, 920, 60},
      {{Ev(InputEvent::Type::Up, 260, 1000)}, 1, TouchPhase::Ended, 260, 920, 0},
      {{}, 0, TouchPhase::Began, 0, 0, 0},
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE("frame " + std::to_string(i + 1));
    for (const auto& e : steps[i].events) engine->InjectEvent(e);
    engine->Frame();
    ASSERT_EQ(Input::touchCount(), steps[i].wantCount);
    if (steps[i].wantCount == 0) continue;
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, steps[i].wantPhase);
    EXPECT_FLOAT_EQ(t.position.x, steps[i].wantX);
    EXPECT_FLOAT_EQ(t.position.y, steps[i].wantY);
    EXPECT_FLOAT_EQ(t.deltaPosition.x, steps[i].wantDeltaX);
  }
  EXPECT_EQ(Input::GetTouch(5).fingerId, 0);  // out of range: a blank touch, not a crash
}

TEST(EngineInput, SecondFingerOnlyWithMultiTouch) {
  auto engine = NewEngine(PlatformKind::Phone);
  engine->InjectEvent(Ev(InputEvent::Type::Down, 100, 100, 0));
  engine->InjectEvent(Ev(InputEvent::Type::Down, 900, 100, 1));
  engine->Frame();
  EXPECT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  // Takes effect when the next frame builds its state. Neither finger was lifted, so the drop to
  // one touch comes from this setting alone, and the first finger is the one that stays.
  Input::SetMultiTouchEnabled(false);
  engine->Frame();
  EXPECT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
}

TEST(EngineInput, TouchScreenFingersAreTouchesOnTheDesktopToo) {
  auto engine = NewEngine(PlatformKind::DesktopPlayer);
  InputEvent finger = Ev(InputEvent::Type::Down, 300, 1000, 1);
  // This flag is what makes the finger a touch on the desktop; the mouse press below goes in
  // without it and shows only as button 0.
  finger.touch = true;
  engine->InjectEvent(Ev(InputEvent::Type::Down, 100, 100, 0));  // the mouse
  engine->InjectEvent(finger);
  engine->Frame();
  ASSERT_EQ(Input::touchCount(), 1) << "the mouse is no touch off the phone";
  EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_TRUE(Input::GetMouseButton(0));
  // The same event is sent again with only its type changed, so the finger id and the touch flag
  // still match the press.
  finger.type = InputEvent::Type::Up;
  engine->InjectEvent(finger);
  engine->Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  engine->Frame();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST(EngineInput, KeysArePressedForOneFrameByName) {
  auto engine = NewEngine();
  engine->InjectEvent(Key("F1"));
  engine->InjectEvent(Key("Keypad +"));
  engine->InjectEvent(Key("F1"));  // twice in one frame is one press
  engine->Frame();
  EXPECT_TRUE(Input::GetKeyDown("F1"));
  EXPECT_TRUE(Input::GetKeyDown("Keypad +"));
  EXPECT_FALSE(Input::GetKeyDown("F2"));
  EXPECT_TRUE(Input::anyKeyDown());
  EXPECT_EQ(engine->input().keysDown.size(), 2u);
  // No release event is sent for the keys: the pressed set is built anew for each frame and
  // empties by itself.
  engine->Frame();
  EXPECT_FALSE(Input::GetKeyDown("F1"));
  EXPECT_FALSE(Input::anyKeyDown());
}

TEST(EngineInput, DriverAddsEventsEveryFrameBeforeTheStateIsBuilt) {
  auto engine = NewEngine();
  int calls = 0;
  engine->SetInputDriver([&](std::vector<InputEvent>& events) {
    ++calls;
    // Adds the press in the second call only, and the same frame already reports it, so the driver
    // must run before the state is built. The y of 960 is the middle of the screen and stays 960
    // when flipped.
    if (calls == 2) events.push_back(Ev(InputEvent::Type::Down, 540, 960));
  });
  engine->Frame();
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  engine->Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_FLOAT_EQ(Input::mousePosition().y, 960);
  EXPECT_EQ(calls, 2);
}

TEST(EngineInput, QuitEventStopsTheHostAfterTheFrame) {
  auto engine = NewEngine();
  engine->Frame();
  EXPECT_FALSE(engine->quitRequested());
  engine->InjectEvent(Ev(InputEvent::Type::Quit));
  // The frame runs to its end and only leaves the request behind; it is for the caller of Frame to
  // stop looping.
  engine->Frame();
  EXPECT_TRUE(engine->quitRequested());
}

TEST(EngineInput, ScreenIsThePhoneShapedLogicalScreen) {
  auto engine = NewEngine();
  // The flipped y values expected in the other tests rest on this height of 1920.
  EXPECT_EQ(Screen::width(), 1080);
  EXPECT_EQ(Screen::height(), 1920);
}

}  // namespace
