/*
 * Turns a stream of raw input events into a stable picture of one frame, which the static Input
 * functions then read. BeginFrame ages the fingers left from the last frame, applies held-back
 * events and then new ones in order, and finally derives the mouse fields and the touch list from
 * the fingers. It must run once per frame before game code asks for input, since the pressed and
 * released marks last for a single frame. The static functions reach this state through the
 * current engine, so one must exist when they are called.
 */
#include "engine/core/Input.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace hoist {

void InputState::BeginFrame(std::vector<InputEvent>& events, int screenHeight, bool simulateTouches) {
  mouseDown = mouseUp = false;
  keysDown.clear();
  keysUp.clear();
  keysHeld.clear();
  textInput.clear();
  // Fingers lifted last frame are gone now; the others become stationary.
  fingers_.erase(std::remove_if(fingers_.begin(), fingers_.end(), [](const Finger& f) { return f.ended; }),
                 fingers_.end());
  for (auto& f : fingers_) {
    f.lastPosition = f.position;
    f.began = f.moved = false;
  }

  // Events held back last frame come first.
  scratch_.clear();
  // Swapping takes over the delayed events and leaves `carry` empty, ready to collect this frame's
  // leftovers.
  scratch_.swap(carry);
  scratch_.insert(scratch_.end(), std::make_move_iterator(events.begin()), std::make_move_iterator(events.end()));
  events.clear();

  auto find = [&](int id) -> Finger* {
    for (auto& f : fingers_)
      if (f.id == id) return &f;
    return nullptr;
  };

  // Events are applied until one must wait; it and everything after it are carried over, which
  // keeps their order. Down and Up of finger 0 arriving together give a press now, and the release
  // next frame.
  size_t i = 0;
  for (; i < scratch_.size(); ++i) {
    InputEvent& e = scratch_[i];
    // Flips y: on a 1920 pixel high screen an event at y 100 becomes 1820.
    Vector2 p(e.x, static_cast<float>(screenHeight) - e.y);
    if (e.type == InputEvent::Type::Quit) {
      quitRequested = true;
      continue;
    }
    if (e.type == InputEvent::Type::Text) {
      textInput += e.key;
      continue;
    }
    if (e.type == InputEvent::Type::Key) {
      // A key event stands for press and release together, so the name goes into all three lists;
      // repeats within the frame are dropped.
      if (std::find(keysDown.begin(), keysDown.end(), e.key) == keysDown.end()) {
        keysDown.push_back(e.key);
        keysHeld.push_back(e.key);
        keysUp.push_back(e.key);
      }
      continue;
    }
    Finger* f = find(e.fingerId);
    if (e.type == InputEvent::Type::Down) {
      if (f && (f->ended || f->began)) break;  // a second press of the same finger waits a frame
      if (f) {
        f->position = p;
        f->moved = true;
      } else {
        fingers_.push_back(Finger{e.fingerId, p, p, true, false, false, e.touch});
      }
    } else if (e.type == InputEvent::Type::Move) {
      if (f && f->ended) break;
      if (f) {
        // The comparison needs the old position, so it comes before the assignment. The mark stays
        // set even if the finger returns to where it was.
        f->moved = f->moved || !(p == f->position);
        f->position = p;
      }
    } else if (e.type == InputEvent::Type::Up) {
      if (!f) continue;  // a release without a press
      if (f->began || f->ended) break;  // keep the press visible for one frame
      f->position = p;
      f->ended = true;
    }
    // Finger 0 moves the mouse position even when nothing is pressed, so hovering works.
    if (e.fingerId == 0) mousePosition = p;
  }
  for (; i < scratch_.size(); ++i) carry.push_back(std::move(scratch_[i]));
  scratch_.clear();

  mouseHeld = false;
  if (Finger* m = find(0)) {
    mouseDown = m->began;
    mouseUp = m->ended;
    mouseHeld = !m->ended;
    mousePosition = m->position;
  }

  touches.clear();
  for (const auto& f : fingers_) {
    // Off the phone the mouse is no touch; a touch screen's fingers are, so touch input works there too.
    if (!simulateTouches && !f.touch) continue;
    Touch t;
    t.fingerId = f.id;
    t.position = f.position;
    t.deltaPosition = f.began ? Vector2() : f.position - f.lastPosition;
    t.phase = f.began ? TouchPhase::Began
                      : f.ended ? TouchPhase::Ended : (f.moved ? TouchPhase::Moved : TouchPhase::Stationary);
    touches.push_back(t);
    // With multi-touch off only the first listed touch counts; a mouse skipped above does not use
    // up that place.
    if (!multiTouchEnabled) break;
  }
}

}  // namespace hoist

static hoist::InputState& I() { return Engine::Current()->input(); }

bool Input::GetMouseButtonDown(int button) { return button == 0 && I().mouseDown; }
bool Input::GetMouseButton(int button) { return button == 0 && I().mouseHeld; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && I().mouseUp; }
Vector3 Input::mousePosition() { return Vector3(I().mousePosition); }
const std::string& Input::inputString() { return I().textInput; }
int Input::touchCount() { return static_cast<int>(I().touches.size()); }
Touch Input::GetTouch(int index) {
  const auto& t = I().touches;
  // An index outside the list gives a default Touch, whose phase is Began, so callers should stay
  // below touchCount().
  if (index < 0 || index >= static_cast<int>(t.size())) return Touch{};
  return t[static_cast<size_t>(index)];
}
static bool Has(const std::vector<std::string>& v, std::string_view name) {
  for (const auto& k : v)
    if (k == name) return true;
  return false;
}
bool Input::GetKeyDown(std::string_view name) { return Has(I().keysDown, name); }
bool Input::GetKey(std::string_view name) { return Has(I().keysHeld, name); }
bool Input::GetKeyUp(std::string_view name) { return Has(I().keysUp, name); }
bool Input::anyKeyDown() { return !I().keysDown.empty() || I().mouseDown; }
bool Input::multiTouchEnabled() { return I().multiTouchEnabled; }
void Input::SetMultiTouchEnabled(bool enabled) { I().multiTouchEnabled = enabled; }

int Screen::width() { return Engine::Current()->screenSize().x; }
int Screen::height() { return Engine::Current()->screenSize().y; }
