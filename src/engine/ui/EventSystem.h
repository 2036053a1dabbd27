#pragma once
// Routes the pointer to the UI. One EventSystem object in the scene (the game scene's "EventSystem") turns
// each frame's pointer input into pointer events for the components under the pointer (see
// PointerHandlers.h). It runs in its own Update, so put it first in the scene: the widgets then react in
// the frame of the press, before the game's own Updates.
//
// "Is the pointer over UI" does not need the component: it raycasts the canvases when asked (once per
// pointer per frame, then remembered), so it answers the same in every component's Update.
//
// Pointers: the mouse is pointer 0 on the desktop. When the frame has touches (the phone), each touch is a
// pointer with its finger id, and the mouse (which mirrors finger 0 there) is not read a second time.
//
// A press goes to the nearest object (the topmost graphic hit, then up its ancestors) with a pointer-down
// or click handler; a drag to the nearest with a drag handler. Once the pointer has moved `dragThreshold`
// pixels the drag begins; if another object takes the drag (a scroll view behind a button), the pressed
// object gets its pointer-up at once and no click follows. The release sends pointer-up to the pressed
// object, a click when released over that same object, and the end of the drag.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"
#include "engine/ui/PointerHandlers.h"

class Graphic;

class EventSystem : public Component {
  HOIST_COMPONENT(EventSystem)
public:
  float dragThreshold = 10;  // screen pixels the pointer moves before a drag begins

  template <class V> void Reflect(V& v) { v("dragThreshold", dragThreshold); }

  // The enabled EventSystem of the current scene (the first one enabled), or null.
  static EventSystem* current();

  // Whether the mouse / first finger (pointer 0) is over a graphic that catches the pointer.
  static bool IsPointerOverGameObject();
  // The same for the touch with this finger id (0 and -1 also mean the mouse when there is no such touch).
  static bool IsPointerOverGameObject(int pointerId);
  // Graphics under `screenPoint`, topmost first (raycast targets only). `out` is cleared first.
  static void RaycastAll(Vector2 screenPoint, std::vector<Graphic*>& out);
  // The object of the topmost graphic under `screenPoint`, or null.
  static GameObject* RaycastTopmost(Vector2 screenPoint);

  // The object that has the keyboard (a text field being edited), or null.
  GameObject* currentSelectedGameObject() const;
  void SetSelectedGameObject(GameObject* go);

  // Whether a pointer is down (pressed on UI or not) — widgets ignore hover otherwise.
  bool IsPointerDown(int pointerId) const;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  ~EventSystem() override;

private:
  struct PointerState {
    int id = 0;
    bool down = false;
    PointerEventData data;
    int pressId = 0;  // instance ids of the objects involved (0: none); objects may be destroyed meanwhile
    int clickId = 0;
    int dragId = 0;
  };
  PointerState& State(int pointerId);
  void Process(PointerState& s, Vector2 position, bool pressed, bool released);
  void Press(PointerState& s);
  void Move(PointerState& s);
  void Release(PointerState& s);

  std::vector<PointerState> pointers_;
  std::vector<Graphic*> hits_;
  int selectedId_ = 0;
};
