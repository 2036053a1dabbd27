// Touch and gestures: the swipe judgement of the mouse path (directions, thresholds, segments, several
// swipes in one press, long-tap times), and the touch path on the touch list (first finger only, a finger
// over the UI ignored, a touch screen on the desktop player), driven through whole headless frames.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "input/Touch_Ctrl.h"

namespace {

using G = Touch_Ctrl::GestureType;
using T = Touch_Ctrl::TouchBaseType;

struct TouchCall {
  int finger;
  T type;
  Vector3 init, current;
};
struct GestureCall {
  Vector3 from, to;
  int times;
  std::vector<G> types;
};

// A headless engine on `platform` with the touch input, an event system and one UI button in the
// bottom-left corner (0..300 × 0..300 screen pixels, y up) that catches the pointer.
class TouchRig {
public:
  explicit TouchRig(PlatformKind platform) {
    EngineConfig config;
    config.logToStderr = false;
    config.platform = platform;
    engine = std::make_unique<Engine>(std::move(config));
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<CanvasScaler>();
    GameObject* button = GameObject::Create("Button", canvas);
    auto* rt = button->AddComponent<RectTransform>();
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    rt->SetPivot({0, 0});
    rt->SetSizeDelta({300, 300});
    rt->SetAnchoredPosition({0, 0});
    button->AddComponent<Image>();
    touch = GameObject::Create("Touch")->AddComponent<Touch_Ctrl>();
    touch->touchEvent = [this](int f, T t, Vector3 a, Vector3 b) { touches.push_back({f, t, a, b}); };
    touch->TapEvent = [this](T t, Vector3, float time) { taps.emplace_back(t, time); };
    touch->gestureEvent = [this](Vector3 a, Vector3 b, int n, const std::vector<G>& types) {
      gestures.push_back({a, b, n, types});
    };
    engine->Frame();  // Awake and Start
  }

  // One frame with these pointer events (screen pixels, y up); `touch` marks touch-screen fingers.
  void Frame(std::vector<std::tuple<hoist::InputEvent::Type, Vector2, int>> events = {}, bool touchScreen = false) {
    for (auto& [type, p, finger] : events) {
      hoist::InputEvent e;
      e.type = type;
      e.x = p.x;
      e.y = 1920 - p.y;
      e.fingerId = finger;
      e.touch = touchScreen;
      engine->InjectEvent(e);
    }
    engine->Frame();
  }
  void Down(Vector2 p, int finger = 0) { Frame({{hoist::InputEvent::Type::Down, p, finger}}); }
  void Move(Vector2 p, int finger = 0) { Frame({{hoist::InputEvent::Type::Move, p, finger}}); }
  void Up(Vector2 p, int finger = 0) { Frame({{hoist::InputEvent::Type::Up, p, finger}}); }
  void Hold(int frames) {
    for (int i = 0; i < frames; ++i) Frame();
  }

  std::unique_ptr<Engine> engine;
  Touch_Ctrl* touch = nullptr;
  std::vector<TouchCall> touches;
  std::vector<std::pair<T, float>> taps;
  std::vector<GestureCall> gestures;
};

std::string Names(const std::vector<G>& types) {
  static const char* const names[] = {"None",      "SwipeUp",   "SwipeLeftUp",   "SwipeRightUp",
                                      "SwipeLeft", "SwipeRight", "SwipeDown",    "SwipeLeftDown",
                                      "SwipeRightDown", "FingersLeave", "FingersHorizontalLeave",
                                      "FingersVerticalLeave"};
  std::string s;
  for (G g : types) s += std::string(s.empty() ? "" : "+") + names[static_cast<int>(g)];
  return s;
}

Vector2 Dir(float degreesCounterClockwiseFromUp, float length = 1) {
  float r = degreesCounterClockwiseFromUp * Mathf::Deg2Rad;
  return Vector2(-std::sin(r), std::cos(r)) * length;
}

}  // namespace

// Directions of one swipe: the quarter around each axis gives the main direction, the four 45° sectors
// centred on the diagonals add a diagonal, the bands between them add none.
TEST(TouchCtrlSwipe, DirectionsByAngle) {
  struct Case {
    const char* what;
    Vector2 v;
    const char* want;
  };
  const Case cases[] = {
      {"straight up", Dir(0), "SwipeUp"},
      {"straight left", Dir(90), "SwipeLeft"},
      {"straight down", Dir(180), "SwipeDown"},
      {"straight right", Dir(270), "SwipeRight"},
      {"up, leaning left", Dir(30), "SwipeUp+SwipeLeftUp"},
      {"up, leaning right", Dir(-30), "SwipeUp+SwipeRightUp"},
      {"left, leaning down", Dir(120), "SwipeLeft+SwipeLeftDown"},
      {"down, leaning left", Dir(150), "SwipeDown+SwipeLeftDown"},
      {"down, leaning right", Dir(210), "SwipeDown+SwipeRightDown"},
      {"right, leaning up", Dir(300), "SwipeRight+SwipeRightUp"},
      {"just off up, between sectors", Dir(10), "SwipeUp"},
      {"just off left, between sectors", Dir(80), "SwipeLeft"},
      {"just off down, between sectors", Dir(190), "SwipeDown"},
      {"just off right, between sectors", Dir(260), "SwipeRight"},
      // Exactly along the up-right reference the main angle is 360: no main direction at all.
      {"exactly up-right", Vector2(200, 200), "SwipeRightUp"},
      {"exactly down-left", Vector2(-200, -200), "SwipeDown+SwipeLeftDown"},
  };
  std::vector<G> out;
  for (const Case& c : cases) {
    Touch_Ctrl::SwipeDirections(c.v, out);
    EXPECT_EQ(Names(out), c.want) << c.what;
  }
}

// Whole presses on the mouse path (the desktop editor): when a swipe is reported, with what. The screen
// is 1080 wide, so a swipe needs a segment longer than 172.8 px that has been moving for 0.064 s (six
// frames of 0.0125 s), and a pointer within 2.16 px of the segment start counts as still.
TEST(TouchCtrlSwipe, WholePressesOnTheMousePath) {
  const Vector2 start(540, 960);
  struct Case {
    const char* what;
    std::vector<Vector2> moves;  // one keep frame each, relative to the press; the last one is held
    int holdFrames;              // then held still this many frames
    std::vector<std::string> want;  // "<times>:<directions>" per reported swipe
  };
  const Case cases[] = {
      {"a quick flick up", {{0, 300}}, 10, {"0:SwipeUp"}},
      {"a flick to the right", {{300, -20}}, 10, {"0:SwipeRight"}},
      {"short of the distance", {{0, 170}}, 20, {}},
      {"a slow drag never swipes: each judged segment is short", {}, 0, {}},
      {"a jitter within the still distance adds no time", {{2, 0}, {0, 2}, {-2, 0}}, 40, {}},
      {"up, then left from there: two swipes in one press", {{0, 300}, {0, 300}, {0, 300}, {0, 300}, {0, 300},
                                                              {0, 300}, {-300, 300}}, 10,
       {"0:SwipeUp", "1:SwipeLeft"}},
      {"up-right exactly along the reference", {{200, 200}}, 10, {"0:SwipeRightUp"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TouchRig rig(PlatformKind::DesktopEditor);
    rig.Down(start);
    std::vector<Vector2> moves = c.moves;
    if (moves.empty() && c.holdFrames == 0)  // the slow drag: 8 px a frame for 100 frames, 800 px in all
      for (int i = 1; i <= 100; ++i) moves.emplace_back(8.0f * static_cast<float>(i), 0);
    for (Vector2 m : moves) rig.Move(start + m);
    rig.Hold(c.holdFrames);
    std::vector<std::string> got;
    for (const auto& g : rig.gestures) got.push_back(std::to_string(g.times) + ":" + Names(g.types));
    EXPECT_EQ(got, c.want);
  }
}

TEST(TouchCtrlSwipe, SwipeWaitsForMovingTimeAndAStillPointerAddsNone) {
  TouchRig rig(PlatformKind::DesktopEditor);
  const Vector2 start(540, 960);
  rig.Down(start);
  rig.Hold(100);  // held still: no moving time at all
  EXPECT_EQ(rig.touch->gestureDetectTime, 0);
  EXPECT_TRUE(rig.gestures.empty());
  rig.Move(start + Vector2(0, -400));  // far enough at once, but the segment has moved only one frame
  rig.Hold(4);
  EXPECT_TRUE(rig.gestures.empty()) << "five moving frames are 0.0625 s, short of 0.064";
  rig.Hold(1);
  ASSERT_EQ(rig.gestures.size(), 1u);
  EXPECT_EQ(Names(rig.gestures[0].types), "SwipeDown");
  EXPECT_FLOAT_EQ(rig.gestures[0].from.y, 960);
  EXPECT_FLOAT_EQ(rig.gestures[0].to.y, 560);
  EXPECT_EQ(rig.touch->gestureDetectTime, 0) << "the next segment starts where the swipe ended";
  EXPECT_EQ(rig.touch->gestureTimes, 1);

  rig.Up(start + Vector2(0, -400));
  EXPECT_EQ(rig.touch->gestureTimes, 0) << "a release starts the count again";
  EXPECT_FALSE(rig.touch->touchStarted);
}

TEST(TouchCtrlMouse, LongTapTimesAndTheTouchCallbacks) {
  TouchRig rig(PlatformKind::DesktopEditor);
  rig.Down({600, 900});
  EXPECT_TRUE(rig.taps.empty()) << "no long-tap call on the press frame";
  rig.Hold(7);
  rig.Up({610, 905});
  ASSERT_EQ(rig.taps.size(), 8u);
  EXPECT_EQ(rig.taps[0].first, T::KeepTouch);
  EXPECT_FLOAT_EQ(rig.taps[0].second, 0.0125f);
  EXPECT_NEAR(rig.taps[6].second, 0.0875f, 1e-5);
  EXPECT_EQ(rig.taps.back().first, T::FinishedTouch);
  EXPECT_NEAR(rig.taps.back().second, 0.0875f, 1e-5) << "the finish reports the time held";
  EXPECT_EQ(rig.touch->tapTime, 0);
  ASSERT_GE(rig.touches.size(), 3u);
  EXPECT_EQ(rig.touches.front().type, T::BegaTouch);
  EXPECT_EQ(rig.touches.back().type, T::FinishedTouch);
  EXPECT_EQ(rig.touches.back().finger, 0);
  EXPECT_FLOAT_EQ(rig.touches.back().init.x, 600);
  EXPECT_FLOAT_EQ(rig.touches.back().current.x, 610);

  // A release over the UI is not seen there; the finish comes on the first frame off it.
  rig.touches.clear();
  rig.Down({600, 900});
  rig.Move({100, 100});
  rig.Up({100, 100});
  EXPECT_TRUE(rig.touch->touchStarted);
  EXPECT_EQ(rig.touches.back().type, T::BegaTouch);
  rig.Move({700, 900});
  EXPECT_FALSE(rig.touch->touchStarted);
  EXPECT_EQ(rig.touches.back().type, T::FinishedTouch);
}

TEST(TouchCtrlTouch, PhasesOfTheFirstFingerOnThePhone) {
  TouchRig rig(PlatformKind::Phone);
  rig.Down({500, 800});
  rig.Move({520, 850});
  rig.Hold(1);
  rig.Up({520, 850});
  ASSERT_EQ(rig.touches.size(), 4u);
  const T want[] = {T::BegaTouch, T::KeepTouch, T::KeepTouch, T::FinishedTouch};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(rig.touches[i].type, want[i]) << i;
    EXPECT_FLOAT_EQ(rig.touches[i].init.x, 500) << i;
    EXPECT_EQ(rig.touches[i].init.z, 0);
  }
  EXPECT_FLOAT_EQ(rig.touches[1].current.y, 850);
  EXPECT_FLOAT_EQ(rig.touch->touchCurrentPos.x, 520);
  EXPECT_TRUE(rig.taps.empty() && rig.gestures.empty()) << "the touch path reports touches only";
  EXPECT_EQ(rig.touch->posDistance().x, 0) << "no touch in progress";

  // A new touch still holds the previous touch's last position until its first keep frame.
  rig.Down({100, 1500});
  EXPECT_FLOAT_EQ(rig.touch->posDistance().x, 420);
}

TEST(TouchCtrlTouch, OnlyTheFirstFingerIsFollowed) {
  TouchRig rig(PlatformKind::Phone);
  rig.Down({500, 800}, 0);
  rig.Down({900, 1200}, 1);
  rig.Move({950, 1300}, 1);
  rig.Up({950, 1300}, 1);
  for (const auto& c : rig.touches) {
    EXPECT_EQ(c.finger, 0);
    EXPECT_FLOAT_EQ(c.current.x, 500) << "the second finger's moves are not reported";
  }
  EXPECT_TRUE(rig.touch->touchStarted);
  // The first finger lifts while the second is down: the second is now first in the list, but it began
  // before and no touch is in progress, so it reports nothing.
  rig.Down({900, 1200}, 1);
  rig.Up({500, 800}, 0);
  size_t n = rig.touches.size();
  EXPECT_EQ(rig.touches.back().type, T::FinishedTouch);
  rig.Move({980, 1250}, 1);
  rig.Hold(3);
  EXPECT_EQ(rig.touches.size(), n);
}

TEST(TouchCtrlTouch, ATouchEndingOverTheUiIsNotFinished) {
  TouchRig rig(PlatformKind::Phone);
  rig.Down({600, 900});
  rig.Move({150, 150});  // onto the button
  rig.Up({150, 150});
  EXPECT_TRUE(rig.touch->touchStarted) << "the end over the UI is never seen";
  ASSERT_EQ(rig.touches.size(), 1u) << "nor the frames over it";
  // A later touch that begins on the button and slides off reports keeps with the stale start.
  rig.Down({100, 100});
  rig.Move({700, 1000});
  EXPECT_EQ(rig.touches.back().type, T::KeepTouch);
  EXPECT_FLOAT_EQ(rig.touches.back().init.x, 600);
  rig.Up({700, 1000});
  EXPECT_EQ(rig.touches.back().type, T::FinishedTouch);
  EXPECT_FALSE(rig.touch->touchStarted);
}

TEST(TouchCtrlTouch, ATouchScreenWorksOnTheDesktopPlayerAndTheMouseIsNoTouch) {
  TouchRig rig(PlatformKind::DesktopPlayer);
  rig.Down({500, 800});
  rig.Up({500, 800});
  EXPECT_TRUE(rig.touches.empty()) << "the mouse drives the touch path only on the phone";
  rig.Frame({{hoist::InputEvent::Type::Down, {500, 800}, 0}}, true);
  rig.Frame({{hoist::InputEvent::Type::Move, {560, 900}, 0}}, true);
  rig.Frame({{hoist::InputEvent::Type::Up, {560, 900}, 0}}, true);
  ASSERT_EQ(rig.touches.size(), 3u);
  EXPECT_EQ(rig.touches[0].type, T::BegaTouch);
  EXPECT_EQ(rig.touches[2].type, T::FinishedTouch);
  EXPECT_FLOAT_EQ(rig.touches[2].current.y, 900);
}

TEST(TouchCtrlTouch, InactiveDoesNothingAndEmptyCallbacksAreSkipped) {
  TouchRig rig(PlatformKind::Phone);
  rig.touch->active = false;
  rig.Down({500, 800});
  EXPECT_FALSE(rig.touch->touchStarted);
  rig.Up({500, 800});
  rig.touch->active = true;
  rig.touch->WriteTouchEvent(nullptr);
  rig.Down({500, 800});
  EXPECT_TRUE(rig.touch->touchStarted) << "the state changes without a callback";
  EXPECT_TRUE(rig.touches.empty());
}
