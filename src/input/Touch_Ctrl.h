#pragma once
// Pointer input turned into three callbacks: a touch callback (begin, keep and finish of one touch), a
// long-tap callback (how long the pointer has been held) and a gesture callback (swipes in eight
// directions). It reads the input once per frame, in its own Update.
//
// Two paths, chosen by the platform:
//   touch path (phones, and the desktop player with a touch screen): the platform's touch list, the first
//     finger only; a finger over the UI is ignored that frame. Only the touch callback is called.
//   mouse path (the desktop editor): the primary mouse button; long-tap times, swipe segments and the
//     swipe judgement, several swipes per press.
//
// Modes subscribe by handing it callbacks; an empty callback is simply not called, the state changes
// happen regardless. Positions are screen pixels, origin bottom-left, y up.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

class Touch_Ctrl : public Component {
  HOIST_COMPONENT(Touch_Ctrl)
public:
  enum class TouchBaseType { BegaTouch = 0, KeepTouch = 1, FinishedTouch = 2 };
  // The judgement produces only 1..8; the others are declared for callers that name them.
  enum class GestureType {
    None = 0,
    SwipeUp = 1,
    SwipeLeftUp = 2,
    SwipeRightUp = 3,
    SwipeLeft = 4,
    SwipeRight = 5,
    SwipeDown = 6,
    SwipeLeftDown = 7,
    SwipeRightDown = 8,
    FingersLeave = 9,
    FingersHorizontalLeave = 10,
    FingersVerticalLeave = 11,
  };

  // (finger id, always 0 on the mouse path; phase; where the touch began, z 0; the pointer this frame)
  using OnTouched = std::function<void(int index, TouchBaseType touchType, Vector3 initTouchPos, Vector3 currentTouchPos)>;
  // (phase; the pointer; seconds held)
  using OnLongTap = std::function<void(TouchBaseType touchType, Vector3 touchPos, float time)>;
  // (segment start; segment end; swipes already reported in this press, 0 for the first; main direction
  // then diagonal, one or two entries)
  using OnGesture = std::function<void(Vector3 touchPos_0, Vector3 touchPos_1, int gestureTimes,
                                       const std::vector<GestureType>& arrowTypes)>;

  static Touch_Ctrl* instance;

  bool active = true;              // false: the per-frame update does nothing
  Vector2 touchInitPos;            // where the current touch began, screen pixels
  Vector2 touchCurrentPos;         // last position of a keep frame (not cleared when a touch begins)
  float tapTime = 0;               // seconds held (mouse path)
  int gestureTimes = 0;            // swipes reported since the press (mouse path)
  Vector3 gestureInitPos;          // start of the current swipe segment
  float gestureDetectTime = 0;     // moving time accumulated in the current segment, seconds
  float gestureDetectTimeSpecing = 0.064f;  // moving time before a segment is judged, seconds
  OnTouched touchEvent;
  OnLongTap TapEvent;
  OnGesture gestureEvent;
  bool touchStarted = false;       // a touch is in progress

  template <class V> void Reflect(V& v) {
    v("active", active);
    v("gestureDetectTimeSpecing", gestureDetectTimeSpecing);
  }

  void Awake() override { instance = this; }
  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }
  void Update() override;

  // Replace the stored callback of that kind; an empty value removes it.
  void WriteTouchEvent(OnTouched callFunc) { touchEvent = std::move(callFunc); }
  void WritetTapEvent(OnLongTap callFunc) { TapEvent = std::move(callFunc); }
  void WriteGestureEvent(OnGesture callFunc) { gestureEvent = std::move(callFunc); }

  // touchCurrentPos − touchInitPos while a touch is in progress, else (0, 0).
  Vector2 posDistance() const { return touchStarted ? touchCurrentPos - touchInitPos : Vector2(); }

  // One frame of the swipe judgement on the segment from `initPos` to `currentPos` (mouse path).
  void JudegSwipe(Vector3 initPos, Vector3 currentPos);

  // Whether this platform reads the mouse (the desktop editor) rather than the touch list.
  static bool UsesMousePath();

  // The directions of a swipe along `v`: the main one (none exactly along the up-right reference), then
  // the diagonal one when `v` lies in a diagonal sector. Appended to `out`, which is cleared first.
  static void SwipeDirections(Vector2 v, std::vector<GestureType>& out);

private:
  void TouchPath();
  void MousePath();
  std::vector<GestureType> arrowTypes_;  // reused by every reported swipe
};
