#pragma once
// Runs an AnimatorController on its object: holds the parameter values, moves through the states as
// their transitions' conditions come true, and each frame poses the object and its children from the
// current state's clip (or blend of clips).
//
// Each Update, in this order: the state's time moves on by deltaTime × speed × the state's speed; the
// clip events passed on the way are collected; the first transition that may fire does (transitions
// from any state are tried before the current state's own, each group in authored order; one
// transition per frame); the pose of the state now current is written; then the collected events are
// delivered. A transition that fires consumes the triggers of its conditions; a trigger that no
// transition uses stays set until ResetTrigger.
//
// Animation events reach every component on the animator's own object that implements
// IAnimationEventReceiver, in component order, and then the listeners added with AddEventListener.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

class Sprite;

// Implemented by a component that wants the animation events of the animator on its object.
class IAnimationEventReceiver {
public:
  virtual ~IAnimationEventReceiver() = default;
  virtual void OnAnimationEvent(const std::string& name) = 0;
};

struct AnimatorStateInfo {
  const std::string* name = nullptr;  // the controller's state name; null without a controller
  float normalizedTime = 0;  // 0 at the start, 1 at the end of the first play; keeps rising while looping
  float length = 0;          // seconds of one play of the state's clip at speed 1
  float speed = 1;           // the state's speed
  bool loop = false;
  bool IsName(std::string_view stateName) const { return name && *name == stateName; }
};

class Animator : public Component {
  HOIST_COMPONENT(Animator)
public:
  AnimatorController* controller = nullptr;
  float speed = 1;                // multiplies every state's speed; 0 freezes the animation
  bool useUnscaledTime = false;   // true: keeps moving while the game is paused

  template <class V> void Reflect(V& v) {
    v("controller", controller);
    v("speed", speed);
    v("useUnscaledTime", useUnscaledTime);
  }

  // ---- parameters (an unknown name, or one of another type, logs once and does nothing) ----
  void SetFloat(std::string_view name, float value);
  void SetInteger(std::string_view name, int value);
  void SetBool(std::string_view name, bool value);
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  float GetFloat(std::string_view name) const;
  int GetInteger(std::string_view name) const;
  bool GetBool(std::string_view name) const;  // for triggers: whether set
  bool HasParameter(std::string_view name) const;

  // Jumps to a state at a normalised time (0..1) and poses the object now. Without a time, a state that
  // is already playing goes on where it is and any other starts from 0. An unknown state logs once and
  // changes nothing.
  void Play(std::string_view stateName, float normalizedTime = kKeepTime);
  static constexpr float kKeepTime = -1;
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
  const std::string& currentStateName() const;
  // Replaces the controller: parameters back to their defaults, the default state from its start.
  void SetController(AnimatorController* c);

  // Moves the animation on by `seconds` of state time (what Update does with the frame's time × speed).
  void Advance(float seconds);

  // Called with every animation event after the receivers on the object. Returns an id for removal.
  int AddEventListener(std::function<void(const std::string&)> listener);
  void RemoveEventListener(int id);

  void Awake() override;
  void Update() override;

private:
  struct Value {
    float f = 0;
    int i = 0;
    bool b = false;
  };
  bool Ready();
  void Reset();
  void Enter(int state, float normalizedTime);
  float StateLength(const AnimatorState& s) const;
  void Weights(const AnimatorState& s);
  bool ConditionsHold(const AnimatorTransition& t) const;
  void CollectEvents(float from, float to);
  void CollectEventsOf(const AnimationClip& clip, float from, float to, bool includeStart);
  // Poses the object from the current state; `weightsFresh`: Weights already ran for it (Advance).
  void ApplyPose(bool weightsFresh = false);
  // The object channel `ch` of state `s` poses: by its kept pointer while no object was freed (`kept`),
  // else by id, else found again by path; null when the path finds nothing.
  GameObject* Target(size_t ch, const AnimatorState& s, class Scene* scene, bool kept);
  void Deliver();
  int Param(std::string_view name, AnimatorParameterType type, const char* what) const;

  AnimatorController* built_ = nullptr;  // the controller the state below belongs to
  std::vector<Value> values_;
  std::vector<float> weights_;           // per motion of the current state
  int state_ = -1;
  float norm_ = 0;                       // normalised time in the current state
  bool fresh_ = false;                   // nothing played in this state yet: events at time 0 still due
  // Per channel of the current state: the target's instance id (0 when the path finds nothing) and scratch.
  std::vector<int> targets_;
  // The targets themselves, found by id under GameObject::freedVersion() `targetsFreed_`: while no object
  // was freed, a found target is not looked up again.
  std::vector<GameObject*> targetObjects_;
  uint64_t targetsFreed_ = ~0ull;
  // The parameters' version: grows with every value set. No transition can fire while it, the state and
  // the controller stay as they were when none did and none waited for its exit time (`quiet_`).
  uint64_t valuesVersion_ = 0;
  struct {
    uint64_t values = ~0ull;
    int state = -1;
    const AnimatorController* controller = nullptr;
  } quiet_;
  std::vector<Vector3> accum_;
  std::vector<float> accumWeight_;
  std::vector<float> bestWeight_;
  std::vector<Sprite*> sprites_;
  std::vector<int8_t> bools_;
  std::vector<const std::string*> pending_;  // events collected this frame
  std::vector<std::pair<int, std::function<void(const std::string&)>>> listeners_;
  int nextListener_ = 1;
  mutable std::vector<std::string> warned_;
};

// Writes each animation event of the animator on its object to the log ("animation event: Waved"): samples
// and debugging.
class AnimationEventLogger : public Component, public IAnimationEventReceiver {
  HOIST_COMPONENT(AnimationEventLogger)
public:
  void OnAnimationEvent(const std::string& name) override;
};
