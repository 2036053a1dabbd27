#include "input/Touch_Ctrl.h"

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"

HOIST_REGISTER_COMPONENT(Touch_Ctrl)

Touch_Ctrl* Touch_Ctrl::instance = nullptr;

namespace {

// A pointer this far from the segment start (fraction of the screen width) counts as moving.
constexpr float kMovingShare = 0.002f;
// A segment this long (fraction of the screen width) is a swipe.
constexpr float kSwipeShare = 0.16f;

// Counter-clockwise angle in degrees from `from` to `v`, in (0, 360]; exactly along `from` gives 360.
float CounterClockwiseFrom(Vector2 from, Vector2 v) {
  float cross = from.x * v.y - from.y * v.x;
  float a = std::atan2(std::fabs(cross), Vector2::Dot(from, v)) * Mathf::Rad2Deg;  // unsigned, 0..180
  return cross > 0 ? a : 360 - a;
}

Vector2 UpTurned(float degreesCounterClockwise) {
  float r = degreesCounterClockwise * Mathf::Deg2Rad;
  return Vector2(-std::sin(r), std::cos(r));
}

}  // namespace

bool Touch_Ctrl::UsesMousePath() { return Application::platform() == PlatformKind::DesktopEditor; }

void Touch_Ctrl::Update() {
  if (!active) return;
  if (UsesMousePath())
    MousePath();
  else
    TouchPath();
}

void Touch_Ctrl::TouchPath() {
  if (Input::touchCount() == 0) return;
  // Only the first finger of the list is followed; the others are ignored.
  const Touch t = Input::GetTouch(0);
  if (EventSystem::IsPointerOverGameObject(t.fingerId)) return;
  const Vector3 pos(t.position);
  switch (t.phase) {
    case TouchPhase::Began:
      touchInitPos = t.position;
      touchStarted = true;
      if (touchEvent) touchEvent(t.fingerId, TouchBaseType::BegaTouch, Vector3(touchInitPos), pos);
      break;
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
      if (!touchStarted) break;
      touchCurrentPos = t.position;
      if (touchEvent) touchEvent(t.fingerId, TouchBaseType::KeepTouch, Vector3(touchInitPos), pos);
      break;
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
      if (!touchStarted) break;
      touchStarted = false;
      if (touchEvent) touchEvent(t.fingerId, TouchBaseType::FinishedTouch, Vector3(touchInitPos), pos);
      break;
  }
}

void Touch_Ctrl::MousePath() {
  // Over the UI nothing happens, not even the finish of a touch: it is reported on the first frame off it.
  if (EventSystem::IsPointerOverGameObject()) return;
  const Vector3 p = Input::mousePosition();
  if (Input::GetMouseButtonDown(0)) {
    touchStarted = true;
    touchInitPos = Vector2(p.x, p.y);
    if (touchEvent) touchEvent(0, TouchBaseType::BegaTouch, Vector3(p.x, p.y, 0), p);
    gestureInitPos = p;
  } else if (Input::GetMouseButton(0)) {
    if (!touchStarted) return;
    tapTime += Time::deltaTime();
    if (TapEvent) TapEvent(TouchBaseType::KeepTouch, p, tapTime);
    touchCurrentPos = Vector2(p.x, p.y);
    if (touchEvent) touchEvent(0, TouchBaseType::KeepTouch, Vector3(touchInitPos), p);
    JudegSwipe(gestureInitPos, p);
  } else if (touchStarted) {
    touchStarted = false;
    if (TapEvent) TapEvent(TouchBaseType::FinishedTouch, p, tapTime);
    tapTime = 0;
    if (touchEvent) touchEvent(0, TouchBaseType::FinishedTouch, Vector3(touchInitPos), p);
    gestureDetectTime = 0;
    gestureTimes = 0;
  }
}

void Touch_Ctrl::SwipeDirections(Vector2 v, std::vector<GestureType>& out) {
  out.clear();
  // Main: quarters counted counter-clockwise from the up-right reference (up turned 45° clockwise).
  const float d = CounterClockwiseFrom(UpTurned(-45), v);
  if (d >= 0 && d < 90)
    out.push_back(GestureType::SwipeUp);
  else if (d >= 90 && d < 180)
    out.push_back(GestureType::SwipeLeft);
  else if (d >= 180 && d < 270)
    out.push_back(GestureType::SwipeDown);
  else if (d >= 270 && d < 360)
    out.push_back(GestureType::SwipeRight);
  // Diagonal: four 45° sectors counted from up turned 22.5° counter-clockwise; between them none.
  const float h = CounterClockwiseFrom(UpTurned(22.5f), v);
  if (h >= 0 && h < 45)
    out.push_back(GestureType::SwipeLeftUp);
  else if (h >= 90 && h < 135)
    out.push_back(GestureType::SwipeLeftDown);
  else if (h >= 180 && h < 225)
    out.push_back(GestureType::SwipeRightDown);
  else if (h >= 270 && h < 315)
    out.push_back(GestureType::SwipeRightUp);
}

void Touch_Ctrl::JudegSwipe(Vector3 initPos, Vector3 currentPos) {
  const float w = static_cast<float>(Screen::width());
  const Vector2 v(currentPos.x - initPos.x, currentPos.y - initPos.y);
  const float length = v.magnitude();
  // A still pointer adds no time, and the segment keeps its start.
  if (!(length > kMovingShare * w)) return;
  gestureDetectTime += Time::deltaTime();
  if (gestureDetectTime < gestureDetectTimeSpecing) return;
  if (length > kSwipeShare * w) {
    SwipeDirections(v, arrowTypes_);
    if (gestureEvent) gestureEvent(initPos, currentPos, gestureTimes, arrowTypes_);
    ++gestureTimes;
  }
  // The next segment starts here.
  gestureInitPos = currentPos;
  gestureDetectTime = 0;
}
