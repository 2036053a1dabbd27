#pragma once
// Behaviour attached to a GameObject. The engine's frame calls the hooks below; a component never calls
// another component's hooks. None of the overrides needs to call the base.
//
//   Awake       once, when the object is first active in the hierarchy (at creation for an active object,
//               in scene document order; later for one created inactive). Before any OnEnable.
//   OnEnable    each time the component becomes enabled on an active object (right after Awake the first time).
//   Start       once, before the component's first Update: in the next frame's start phase after creation.
//   FixedUpdate each fixed step (0..n per frame, before Start/Update), after trigger detection.
//   Update      each frame, for active and enabled components, in creation order (parents before children).
//   (routines)  one step of every running routine after all Updates.
//   LateUpdate  each frame after the routine phase.
//   OnDisable   when the component is disabled or its object leaves the active hierarchy, and before OnDestroy.
//   OnDestroy   at the end of the frame in which Destroy was called (only for components that had Awake).
//               Destroy marks at once: IsValid() turns false and the object is never found again.
//   OnTriggerEnter2D / OnTriggerExit2D  in the fixed step, on both objects' components (disabled ones too,
//               not on inactive objects), when two colliders (at least one a trigger) start or stop
//               overlapping; a destroyed collider's exit reaches the other object at the end of the frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/JsonFwd.h"

class GameObject;
class Transform;
class Collider2D;

class Scene;
namespace hoist {
namespace reflect {
class ReadContext;
class WriteContext;
class CopyContext;
}  // namespace reflect
}  // namespace hoist

// A running routine. A default handle refers to nothing; stopping it does nothing.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

class Component {
public:
  Component() { ++lives_; }
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() { ++lives_; }

  // Grows whenever any component is made or freed: a list of components kept from an earlier walk holds
  // no freed one while it stands still.
  static uint64_t livesVersion() { return lives_; }
  // Grows whenever a component starts, is destroyed, or has OnEnable or OnDisable sent, and whenever a
  // scene's phase lists change: a component found valid and enabled stays so while it stands still.
  static uint64_t runFlagsVersion() { return runFlags_; }

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  // False once Destroy was called on the component or its object.
  bool IsValid() const { return gameObject_ != nullptr && !destroyed_; }

private:
  static inline uint64_t lives_ = 0;
  static inline uint64_t runFlags_ = 0;  // runFlagsVersion; the scene bumps it where it sets the flags

public:
  const std::string& name() const;

  template <class T> T* GetComponent() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T> T* GetComponentInParent() const;

  // Runs `step` once now; then once per frame in the routine phase while it returns true. A routine steps
  // at most once a frame: one started before the routine phase (in a fixed step, Start or Update) or during
  // it next steps in the following frame. The routine ends when the step returns false, when it is stopped,
  // or when the component is destroyed or its object leaves the active hierarchy; a stopped routine never
  // steps again. Starting one on an inactive object logs a warning and returns no handle.
  RoutineHandle StartRoutine(std::function<bool()> step);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();
  bool IsRoutineRunning(RoutineHandle handle) const;

  // Scene-file type name ("SpriteRenderer"); supplied by HOIST_COMPONENT.
  virtual const char* TypeName() const = 0;
  // Reflection of the authored fields (see Reflect.h); supplied by HOIST_COMPONENT.
  virtual void ReadFields(const Json& fields, hoist::reflect::ReadContext& ctx) = 0;
  virtual void WriteFields(Json& out, hoist::reflect::WriteContext& ctx) = 0;
  virtual void CopyFieldsFrom(Component& source, hoist::reflect::CopyContext& ctx) = 0;
  // A fresh component of the same type with default fields (Instantiate); supplied by HOIST_COMPONENT.
  virtual std::unique_ptr<Component> CreateSameType() const = 0;
  // A component with no authored fields needs no Reflect of its own.
  template <class V> void Reflect(V&) {}

  // Which of Update, LateUpdate and FixedUpdate the type overrides: the scene runs each of those phases over
  // the components that have it only. Supplied by HOIST_COMPONENT; a type written without it is in all three.
  enum Phase : uint8_t { kUpdatePhase = 1, kLateUpdatePhase = 2, kFixedUpdatePhase = 4 };
  virtual uint8_t phases() const { return kUpdatePhase | kLateUpdatePhase | kFixedUpdatePhase; }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}
  virtual void OnTriggerExit2D(Collider2D* /*other*/) {}

private:
  friend class GameObject;
  friend class Scene;
  GameObject* gameObject_ = nullptr;  // the object owns its components
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableSent_ = false;  // OnEnable delivered and OnDisable not yet
  bool destroyed_ = false;
  bool startQueued_ = false;  // in the scene's list of components waiting for Start
  uint64_t order_ = 0;       // creation order in the scene (update order)
};

// Destroys the component at the end of the frame.
void Destroy(Component* component);

namespace hoist {
// The phases a component type overrides (a type that declares no Update of its own still has Component's).
template <class T> constexpr uint8_t PhasesOf() {
  return (std::is_same_v<decltype(&T::Update), void (Component::*)()> ? 0 : Component::kUpdatePhase) |
         (std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()> ? 0 : Component::kLateUpdatePhase) |
         (std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()> ? 0 : Component::kFixedUpdatePhase);
}
}  // namespace hoist
