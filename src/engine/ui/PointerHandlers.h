#pragma once
// What the EventSystem tells UI components about a pointer, and the interfaces through which it tells
// them. A component implements the interfaces it cares about; the EventSystem sends each event to every
// active and enabled component implementing it on the nearest object, from the graphic under the pointer
// up through its ancestors, that has one.
//
// Also UiEvent, the notification widgets raise (a click, a new value): scene-bound calls written in the
// scene ({"call": "GameManager.StartGame"}) plus listeners added at run time.
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

class GameObject;

struct PointerEventData {
  int pointerId = 0;          // the finger id of a touch; 0 for the mouse
  Vector2 position;           // screen pixels, origin bottom-left
  Vector2 delta;              // movement since the last event of this pointer
  Vector2 pressPosition;      // where the pointer went down
  GameObject* pointerCurrentRaycast = nullptr;  // the topmost UI object under the pointer (may be null)
  GameObject* pointerPress = nullptr;           // the object that took the press (null once a drag took over)
  GameObject* pointerDrag = nullptr;            // the object that takes the drag
  bool dragging = false;
  bool eligibleForClick = false;  // still a click if released over the same object
  bool useDragThreshold = true;   // a potential-drag handler clears it to drag from the first movement
};

class IPointerDownHandler {
public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
  virtual ~IPointerUpHandler() = default;
  // To the object that took the press, wherever the pointer is released (or when a drag elsewhere took over).
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
public:
  virtual ~IPointerClickHandler() = default;
  // Released over the object it was pressed on, without a drag that another object took.
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IInitializePotentialDragHandler {
public:
  virtual ~IInitializePotentialDragHandler() = default;
  // At the press, to the object that would take a drag (a scroll view stops gliding here).
  virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler {
public:
  virtual ~IBeginDragHandler() = default;
  // Once the pointer has moved the drag threshold from where it was pressed.
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
public:
  virtual ~IDragHandler() = default;
  // Every frame the pointer moves during a drag.
  virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& e) = 0;
};

// The keyboard focus (EventSystem::SetSelectedGameObject): a text field being edited is selected; a press
// anywhere else deselects it.
class ISelectHandler {
public:
  virtual ~ISelectHandler() = default;
  virtual void OnSelect() = 0;
};
class IDeselectHandler {
public:
  virtual ~IDeselectHandler() = default;
  virtual void OnDeselect() = 0;
};

// A notification with scene-bound calls and run-time listeners. Invoke runs the scene-bound calls first
// (each with its own authored argument), then the listeners in the order they were added. Listeners may
// add or remove listeners while it runs: added ones wait for the next Invoke, removed ones are skipped.
template <class... Args> class UiEvent {
public:
  using Listener = std::function<void(Args...)>;

  std::vector<PersistentCall> persistent;  // from the scene file

  // Returns an id for RemoveListener.
  int AddListener(Listener listener) {
    int id = nextId_++;
    listeners_.push_back({id, std::move(listener)});
    return id;
  }
  void RemoveListener(int id) {
    for (auto& l : listeners_)
      if (l.id == id) l.id = 0;
    Compact();
  }
  // Removes the run-time listeners; the scene-bound calls stay.
  void RemoveAllListeners() {
    for (auto& l : listeners_) l.id = 0;
    Compact();
  }
  void Invoke(Args... args) {
    InvokeAll(persistent);
    ++depth_;
    const size_t n = listeners_.size();
    for (size_t i = 0; i < n && i < listeners_.size(); ++i) {
      if (listeners_[i].id != 0 && listeners_[i].fn) listeners_[i].fn(args...);
    }
    --depth_;
    Compact();
  }

  bool operator==(const UiEvent& o) const { return persistent == o.persistent; }

private:
  struct Entry {
    int id;
    Listener fn;
  };
  void Compact() {
    if (depth_ == 0) std::erase_if(listeners_, [](const Entry& e) { return e.id == 0; });
  }
  std::vector<Entry> listeners_;
  int nextId_ = 1;
  int depth_ = 0;
};

// In scene files a UiEvent is its list of scene-bound calls: "onClick": [{"call": "GameManager.StartGame"}].
// Copies (Instantiate) take the scene-bound calls, not the run-time listeners.
template <class... Args> struct hoist::reflect::FieldKindOf<UiEvent<Args...>> {
  using Event = UiEvent<Args...>;
  static const FieldKind& Calls() { return FieldKindOf<std::vector<PersistentCall>>::Get(); }
  static void* CallsOf(const void* event) { return &const_cast<Event*>(static_cast<const Event*>(event))->persistent; }
  static void Read(const FieldKind&, const Json& j, void* f, ReadContext& c) { Calls().read(Calls(), j, CallsOf(f), c); }
  static void Write(const FieldKind&, Json& j, const void* f, WriteContext& c) { Calls().write(Calls(), j, CallsOf(f), c); }
  static void Copy(const FieldKind&, void* d, const void* s, CopyContext& c) {
    Calls().copy(Calls(), CallsOf(d), CallsOf(s), c);
  }
  static const FieldKind& Get() {
    static const FieldKind kind{&Read, &Write, &Copy, nullptr};
    return kind;
  }
};
