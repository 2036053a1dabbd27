/*
 * Assertion reporting, plus the parts of scene objects and components that need the engine or the
 * scene. Objects and components hold their own flags, while the scene does the registering, start
 * queue, routines and destruction, so many methods here check state and then hand over. Whether an
 * object is active depends on its ancestors; that answer is cached against a tree version shared
 * by all transforms, and a change of active flag must move that version before anyone asks again.
 */
#include "engine/core/GameObject.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Assert.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"

// ---- assertions ----

namespace hoist {
// A function-local static is built on first use, so an assertion raised during static
// initialisation still finds a constructed handler.
static AssertHandler& Handler() {
  static AssertHandler h;
  return h;
}
// Returns the replaced handler so the caller can put it back. Setting an empty one brings back
// print and abort.
AssertHandler SetAssertHandler(AssertHandler handler) {
  AssertHandler old = std::move(Handler());
  Handler() = std::move(handler);
  return old;
}
// With a handler set this returns, and execution goes on after the failed check; without one the
// process aborts.
void AssertFailed(const std::string& message, const char* file, int line) {
  std::string full = std::string(file) + ":" + std::to_string(line) + ": " + message;
  if (Handler()) {
    Handler()(full);
    return;
  }
  std::fprintf(stderr, "assertion failed: %s\n", full.c_str());
  std::abort();
}
}  // namespace hoist

// ---- GameObject ----

int GameObject::NextInstanceId() {
  // fetch_add returns the value before the addition, so the first id is 1.
  static std::atomic<int> next{1};
  return next.fetch_add(1);
}

GameObject::GameObject(Scene* scene, std::string_view n, int instanceId)
    : name(n), scene_(scene), instanceId_(instanceId) {}

GameObject::~GameObject() { ++freed_; }

GameObject* GameObject::Create(std::string_view name, Transform* parent) {
  return Engine::Current()->scene().CreateObject(name, parent);
}

GameObject* GameObject::Find(std::string_view path) { return Engine::Current()->scene().Find(path); }

GameObject* GameObject::FindDescendant(std::string_view name, bool activeOnly) {
  Transform* found = transform_.FindDescendant(name, activeOnly);
  return found ? found->gameObject() : nullptr;
}

bool GameObject::activeInHierarchy() const {
  // Worked out again only when an object was activated, deactivated or given a new parent.
  const uint64_t tree = Transform::treeVersion();
  if (activeTree_ == tree) return activeInTree_;
  bool active = true;
  // Stops at the first inactive object on the way to the root. With an active child under an
  // inactive parent, the second step makes the result false.
  for (const Transform* t = &transform_; t && active; t = t->parent()) active = t->gameObject()->activeSelf_;
  activeInTree_ = active;
  activeTree_ = tree;
  return active;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active || destroyed_) {
    // A destroyed object still records the flag, and cached answers below it expire, but no
    // callbacks are sent.
    if (activeSelf_ != active) {
      activeSelf_ = active;
      Transform::TreeChanged();
    }
    return;
  }
  bool was = activeInHierarchy();
  activeSelf_ = active;
  Transform::TreeChanged();  // after the change: what was worked out before it is out of date
  bool now = activeInHierarchy();
  // Under an inactive parent, SetActive(true) changes only the object's own flag: was and now are
  // both false, so the scene is not told.
  if (was == now || !scene_) return;
  if (now) scene_->OnHierarchyActivated(this);
  else scene_->OnHierarchyDeactivated(this);
}

Component* GameObject::Attach(std::unique_ptr<Component> component) {
  Component* c = component.get();
  // The owner is set and the component stored before Register, so the scene receives one that is
  // already fully attached.
  c->gameObject_ = this;
  components_.push_back(std::move(component));
  if (scene_) scene_->Register(c);
  return c;
}

Component* GameObject::AddComponentByName(std::string_view typeName) {
  auto factory = hoist::reflect::FindComponentType(typeName);
  if (!factory) return nullptr;
  return Attach(factory());
}

// Trigger messages reach disabled components too (a disabled script still hears its triggers), but not the
// components of an object outside the active hierarchy.
void GameObject::SendTriggerEnter(Collider2D* other) {
  if (destroyed_ || !activeInHierarchy()) return;
  // Indexing with a fresh size() each turn survives a handler that adds components and makes the
  // vector reallocate; iterators would not. The active state is tested only once, before the loop.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (!c->destroyed_ && c->awoken_) c->OnTriggerEnter2D(other);
  }
}

void GameObject::SendTriggerExit(Collider2D* other) {
  if (destroyed_ || !activeInHierarchy()) return;
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (!c->destroyed_ && c->awoken_) c->OnTriggerExit2D(other);
  }
}

// Null and already destroyed objects are ignored, so a repeated call is harmless.
void Destroy(GameObject* object) {
  if (!object || object->IsValid() == false || !object->scene()) return;
  object->scene()->MarkDestroyed(object);
}

// ---- Component ----

Transform* Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name; }

bool Component::isActiveAndEnabled() const {
  return enabled_ && gameObject_ && !destroyed_ && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Before Awake or in an inactive hierarchy only the flag is stored, and no callback is sent from
  // here.
  if (destroyed_ || !gameObject_ || !awoken_ || !gameObject_->activeInHierarchy()) return;
  if (enabled && !enableSent_) {
    // enableSent_ keeps OnEnable and OnDisable in pairs. It is set before the callback, so an
    // OnEnable that disables its own component still gets the matching OnDisable.
    enableSent_ = true;
    ++runFlags_;
    gameObject_->scene()->QueueStart(this);
    OnEnable();
  } else if (!enabled && enableSent_) {
    enableSent_ = false;
    ++runFlags_;
    OnDisable();
  }
}

// Without an object or scene the step is dropped and a default handle is returned.
RoutineHandle Component::StartRoutine(std::function<bool()> step) {
  if (!gameObject_ || !gameObject_->scene()) return {};
  return gameObject_->scene()->StartRoutine(this, std::move(step));
}

void Component::StopRoutine(RoutineHandle handle) {
  if (gameObject_ && gameObject_->scene()) gameObject_->scene()->StopRoutine(handle);
}

void Component::StopAllRoutines() {
  if (gameObject_ && gameObject_->scene()) gameObject_->scene()->StopRoutinesOf(this);
}

bool Component::IsRoutineRunning(RoutineHandle handle) const {
  return gameObject_ && gameObject_->scene() && gameObject_->scene()->IsRoutineRunning(handle);
}

void Destroy(Component* component) {
  if (!component || !component->IsValid()) return;
  component->gameObject()->scene()->MarkDestroyed(component);
}
