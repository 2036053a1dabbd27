/*
 * Turns touches or the mouse into press, move and release steps and calls the handler interfaces
 * of the objects involved. Update picks the input source, and Process runs the steps for one
 * pointer, whose state lives in pointers_ from press to release. Objects are remembered by
 * instance id and looked up again before use, since handlers may destroy them. The static queries
 * work apart from this, by raycasting the laid-out canvases, with pointer-over-UI answers cached
 * per frame.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/OverUiCache.h"

HOIST_REGISTER_COMPONENT(EventSystem)

namespace {

std::vector<EventSystem*>& Systems() {
  static std::vector<EventSystem*> systems;
  return systems;
}

bool Live(const Component* c) { return c->IsValid() && c->isActiveAndEnabled(); }

// The nearest object from `start` up through its ancestors with a live component implementing I.
template <class I> GameObject* FindHandler(GameObject* start) {
  // The walk starts at the hit object itself, so a label inside a button resolves to the button
  // when the label has no handler of its own.
  for (Transform* t = start ? start->transform() : nullptr; t; t = t->parent()) {
    GameObject* go = t->gameObject();
    if (!go->IsValid()) return nullptr;
    for (const auto& c : go->components())
      if (Live(c.get()) && dynamic_cast<I*>(c.get())) return go;
  }
  return nullptr;
}

// Calls `fn` on every live component of `go` implementing I, in component order.
template <class I, class Fn> void Execute(GameObject* go, Fn&& fn) {
  if (!go || !go->IsValid()) return;
  // By index: a handler may add components to its object.
  for (size_t i = 0; i < go->components().size(); ++i) {
    Component* c = go->components()[i].get();
    if (!Live(c)) continue;
    if (auto* h = dynamic_cast<I*>(c)) fn(*h);
    // The handler just called may have destroyed the object, so validity is checked before its
    // component list is read again.
    if (!go->IsValid()) return;
  }
}

GameObject* Resolve(int id) {
  if (id == 0 || !Engine::HasCurrent()) return nullptr;
  GameObject* go = Engine::Current()->scene().FindByInstanceID(id);
  return go && go->IsValid() ? go : nullptr;
}
int IdOf(const GameObject* go) { return go ? go->GetInstanceID() : 0; }

// The answer for `screenPoint`, remembered for the frame it was asked in.
bool OverUiAt(Vector2 screenPoint) {
  Engine* e = Engine::Current();
  hoist::OverUiCache& c = e->overUi();
  int frame = Time::frameCount();
  size_t objects = e->scene().objectCount();
  // A changed object count also drops the answers, so objects created or removed within a frame do
  // not leave a stale result. Otherwise there is one entry per distinct position, and two fingers
  // cost two raycasts however often they are asked about.
  if (c.frame != frame || c.objects != objects) {
    c.objects = objects;
    c.frame = frame;
    c.entries.clear();
  }
  for (const auto& entry : c.entries)
    if (entry.position == screenPoint) return entry.over;
  bool over = EventSystem::RaycastTopmost(screenPoint) != nullptr;
  c.entries.push_back({screenPoint, over});
  return over;
}

}  // namespace

// ---- queries ----

EventSystem* EventSystem::current() {
  for (EventSystem* s : Systems())
    if (s->IsValid() && s->isActiveAndEnabled()) return s;
  return nullptr;
}

void EventSystem::RaycastAll(Vector2 screenPoint, std::vector<Graphic*>& out) {
  out.clear();
  static std::vector<Graphic*> all;  // reused: the pointer asks every frame
  // Layout must be current before the hit tests, because they depend on where the elements have
  // been placed.
  Canvas::RefreshAll();
  Graphic::CollectAll(all);
  // Walks the collected graphics backwards so that the last one comes first in `out`;
  // RaycastTopmost relies on this by taking the front.
  for (size_t i = all.size(); i-- > 0;)
    if (all[i]->Raycast(screenPoint)) out.push_back(all[i]);
}

GameObject* EventSystem::RaycastTopmost(Vector2 screenPoint) {
  static std::vector<Graphic*> hits;
  RaycastAll(screenPoint, hits);
  return hits.empty() ? nullptr : hits.front()->gameObject();
}

bool EventSystem::IsPointerOverGameObject() { return IsPointerOverGameObject(0); }

bool EventSystem::IsPointerOverGameObject(int pointerId) {
  if (!Engine::HasCurrent()) return false;
  int n = Input::touchCount();
  for (int i = 0; i < n; ++i) {
    Touch t = Input::GetTouch(i);
    if (t.fingerId == pointerId) return OverUiAt(t.position);
  }
  // Touches are matched first, so id 0 means the mouse only when no finger has that id. An
  // unmatched id such as 3 gives false.
  if (pointerId == 0 || pointerId == -1) return OverUiAt(Vector2(Input::mousePosition()));
  return false;
}

GameObject* EventSystem::currentSelectedGameObject() const { return Resolve(selectedId_); }

void EventSystem::SetSelectedGameObject(GameObject* go) {
  if (IdOf(go) == selectedId_) return;
  GameObject* old = Resolve(selectedId_);
  // The new id is stored before OnDeselect runs, so a handler that asks for the selection already
  // sees the new one. If that handler selects something else, the check below fails and `go` gets
  // no OnSelect.
  selectedId_ = IdOf(go);
  if (old) Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
  if (go && IdOf(go) == selectedId_) Execute<ISelectHandler>(go, [](ISelectHandler& h) { h.OnSelect(); });
}

bool EventSystem::IsPointerDown(int pointerId) const {
  for (const PointerState& p : pointers_)
    if (p.id == pointerId) return p.down;
  return false;
}

// ---- lifetime ----

void EventSystem::OnEnable() {
  auto& s = Systems();
  if (std::find(s.begin(), s.end(), this) == s.end()) s.push_back(this);
}

void EventSystem::OnDisable() {
  std::erase(Systems(), this);
  // Presses in flight end without a click; the receivers get their pointer-up and end of drag.
  for (PointerState& p : pointers_) {
    if (!p.down) continue;
    // Clearing this before Release suppresses the click while the pointer-up and end of drag still
    // go out.
    p.data.eligibleForClick = false;
    Release(p);
  }
}

EventSystem::~EventSystem() { std::erase(Systems(), this); }

// ---- the frame ----

EventSystem::PointerState& EventSystem::State(int pointerId) {
  for (PointerState& p : pointers_)
    if (p.id == pointerId) return p;
  pointers_.push_back({});
  pointers_.back().id = pointerId;
  pointers_.back().data.pointerId = pointerId;
  return pointers_.back();
}

void EventSystem::Update() {
  // With several systems enabled, only the first live one handles input, so no event is delivered
  // twice.
  if (current() != this) return;
  int n = Input::touchCount();
  if (n > 0) {
    for (int i = 0; i < n; ++i) {
      Touch t = Input::GetTouch(i);
      bool pressed = t.phase == TouchPhase::Began;
      bool released = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
      Process(State(t.fingerId), t.position, pressed, released);
    }
    // A finger that vanished without ending (multi-touch switched off) is released where it was.
    for (PointerState& p : pointers_) {
      if (!p.down) continue;
      bool seen = false;
      for (int i = 0; i < n && !seen; ++i) seen = Input::GetTouch(i).fingerId == p.id;
      if (!seen) Release(p);
    }
  } else {
    // The mouse, or a finger that has just gone: the pointer state of id 0 follows the mouse.
    Process(State(0), Vector2(Input::mousePosition()), Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0));
    for (PointerState& p : pointers_)
      if (p.down && p.id != 0) Release(p);
  }
  // Finished touches are dropped here, after the loops that hold references into the vector.
  // Pointer 0 stays because the mouse reuses it.
  std::erase_if(pointers_, [](const PointerState& p) { return !p.down && p.id != 0; });
}

void EventSystem::Process(PointerState& s, Vector2 position, bool pressed, bool released) {
  // The delta is measured from the previous position, so it must be computed before that is
  // overwritten; a pointer that is up has a zero delta.
  s.data.delta = s.down ? position - s.data.position : Vector2();
  s.data.position = position;
  if (pressed && !s.down) {
    Press(s);
  } else if (s.down) {
    Move(s);
  }
  // A press and release reported in the same frame both run, so a quick tap still produces its
  // click.
  if (released && s.down) Release(s);
}

void EventSystem::Press(PointerState& s) {
  s.down = true;
  s.data.pressPosition = s.data.position;
  s.data.delta = Vector2();
  s.data.dragging = false;
  s.data.eligibleForClick = true;
  s.data.useDragThreshold = true;
  GameObject* hit = RaycastTopmost(s.data.position);
  s.data.pointerCurrentRaycast = hit;

  GameObject* down = FindHandler<IPointerDownHandler>(hit);
  GameObject* click = FindHandler<IPointerClickHandler>(hit);
  // Without a pointer-down handler the click handler counts as the pressed object: it gets the
  // later pointer-up, but no OnPointerDown.
  GameObject* press = down ? down : click;
  GameObject* drag = FindHandler<IDragHandler>(hit);
  s.pressId = IdOf(press);
  s.clickId = IdOf(click);
  s.dragId = IdOf(drag);
  s.data.pointerPress = press;
  s.data.pointerDrag = drag;

  // Pressing anywhere but the selected object takes the keyboard away from it.
  if (selectedId_ != 0 && selectedId_ != s.pressId) SetSelectedGameObject(nullptr);

  if (down) Execute<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(s.data); });
  // Looked up again by id because OnPointerDown may have destroyed the drag object.
  if (GameObject* d = Resolve(s.dragId))
    Execute<IInitializePotentialDragHandler>(d, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(s.data); });
}

void EventSystem::Move(PointerState& s) {
  GameObject* drag = Resolve(s.dragId);
  s.data.pointerDrag = drag;
  s.data.pointerPress = Resolve(s.pressId);
  if (!drag) return;
  // With a threshold of 10 and a press at (100, 100), a move to (106, 100) is 6 pixels and does
  // nothing. Going on to (112, 100) is 12 pixels and sends OnBeginDrag, then OnDrag in the same
  // call. Distance is taken from the press point, so slow movement adds up. A handler can drop the
  // threshold by clearing useDragThreshold in OnInitializePotentialDrag.
  float threshold = s.data.useDragThreshold ? dragThreshold : 0.f;
  if (!s.data.dragging && !(s.data.delta == Vector2()) &&
      Vector2::Distance(s.data.position, s.data.pressPosition) >= threshold) {
    s.data.dragging = true;
    Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(s.data); });
    // Another object took the drag: the pressed one lets go and will not be clicked.
    if (s.pressId != 0 && s.pressId != s.dragId) {
      if (GameObject* press = Resolve(s.pressId))
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(s.data); });
      s.pressId = 0;
      s.clickId = 0;
      s.data.pointerPress = nullptr;
      s.data.eligibleForClick = false;
    }
  }
  if (s.data.dragging && !(s.data.delta == Vector2()))
    if (GameObject* d = Resolve(s.dragId)) Execute<IDragHandler>(d, [&](IDragHandler& h) { h.OnDrag(s.data); });
}

void EventSystem::Release(PointerState& s) {
  GameObject* hit = RaycastTopmost(s.data.position);
  s.data.pointerCurrentRaycast = hit;
  s.data.pointerPress = Resolve(s.pressId);
  s.data.pointerDrag = Resolve(s.dragId);
  if (GameObject* press = s.data.pointerPress)
    Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(s.data); });
  if (s.data.eligibleForClick && s.clickId != 0) {
    // The click needs the nearest click handler under the release point to be the one found at the
    // press. Pressing a button's label and releasing on its background therefore still clicks,
    // while sliding off to another button does not.
    GameObject* clickUnder = FindHandler<IPointerClickHandler>(hit);
    if (clickUnder && clickUnder->GetInstanceID() == s.clickId)
      Execute<IPointerClickHandler>(clickUnder, [&](IPointerClickHandler& h) { h.OnPointerClick(s.data); });
  }
  if (s.data.dragging)
    if (GameObject* d = Resolve(s.dragId)) Execute<IEndDragHandler>(d, [&](IEndDragHandler& h) { h.OnEndDrag(s.data); });
  // The state is reset only after the handlers have run, so OnPointerUp, OnPointerClick and
  // OnEndDrag still see the drag and press data of this gesture.
  s.down = false;
  s.data.dragging = false;
  s.data.eligibleForClick = false;
  s.pressId = s.clickId = s.dragId = 0;
  s.data.pointerPress = s.data.pointerDrag = nullptr;
}
