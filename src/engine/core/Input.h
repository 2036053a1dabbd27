#pragma once
// Pointer, touch and key input of the current frame, built once at the start of every frame.
// Screen positions are pixels of the logical screen (1080x1920 on the desktop) with the origin at the
// bottom-left, y up (what the camera maths expects).
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;       // screen pixels, origin bottom-left
  Vector2 deltaPosition;  // since the last frame
  TouchPhase phase = TouchPhase::Began;
};

struct Input {
  // Mouse button 0 is the primary pointer (a mouse, or the first finger on a phone).
  static bool GetMouseButtonDown(int button);  // pressed during this frame
  static bool GetMouseButton(int button);      // held
  static bool GetMouseButtonUp(int button);    // released during this frame
  static Vector3 mousePosition();              // screen pixels, origin bottom-left, z 0
  // Touches are reported on the phone platform (the pointer acts as finger 0 there); on the desktop only
  // the fingers of a real touch screen are (the mouse is not a touch).
  static int touchCount();
  static Touch GetTouch(int index);
  // Key names as SDL spells them: "F1", "P", "Space", "Keypad +", "Left", "0".
  static bool GetKeyDown(std::string_view name);
  static bool GetKey(std::string_view name);
  static bool GetKeyUp(std::string_view name);
  static bool anyKeyDown();
  // UTF-8 text typed during this frame (keyboard text entry; empty on most frames).
  static const std::string& inputString();
  static bool multiTouchEnabled();
  static void SetMultiTouchEnabled(bool enabled);
};

struct Screen {
  static int width();   // pixels of the logical screen
  static int height();
};

namespace hoist {
// One input event as a backend, a replay or a bot delivers it. Positions are pixels of the logical screen
// with the origin at the top-left (as on a screenshot); the engine flips y when it builds the frame's state.
struct InputEvent {
  enum class Type { Down, Move, Up, Key, Quit, Text };  // Text: `key` holds the UTF-8 text typed
  Type type = Type::Down;
  float x = 0, y = 0;
  int fingerId = 0;  // 0 for the mouse
  bool touch = false;  // from a touch screen (a finger, not the mouse): listed as a touch on every platform
  std::string key;   // for Key: pressed and released within one frame
};

class InputState {
public:
  // Builds this frame's state from the events in order. A release that follows a press of the same
  // pointer in one frame waits for the next frame, so a quick tap is still seen as down, then up.
  // Events held back are kept in `carry`.
  void BeginFrame(std::vector<InputEvent>& events, int screenHeight, bool simulateTouches);

  bool mouseDown = false, mouseHeld = false, mouseUp = false;
  Vector2 mousePosition;
  std::vector<Touch> touches;
  std::vector<std::string> keysDown, keysHeld, keysUp;
  std::string textInput;  // UTF-8 typed during this frame
  bool multiTouchEnabled = true;
  bool quitRequested = false;
  std::vector<InputEvent> carry;  // events delayed to the next frame

private:
  struct Finger {
    int id;
    Vector2 position, lastPosition;
    bool began, ended, moved;
    bool touch;  // pressed on a touch screen
  };
  std::vector<Finger> fingers_;
  std::vector<InputEvent> scratch_;
};
}  // namespace hoist
