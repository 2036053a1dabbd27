#pragma once
// The state machine an Animator runs: named parameters, states that play a clip (or blend clips along a
// float parameter), and transitions between states on parameter conditions, from one state or from any
// state, optionally waiting for the state's normalised time. JSON, one file per controller
// ("anim/figure.json"); docs/animator-format.md describes it.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/JsonFwd.h"
#include "engine/core/Reflect.h"

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;
};

enum class ConditionOp { Equals, NotEqual, Greater, Less, GreaterOrEqual, LessOrEqual };

struct AnimatorCondition {
  int parameter = 0;       // index into the controller's parameters
  ConditionOp op = ConditionOp::Equals;
  float value = 0;         // for bools: 1 true, 0 false; a trigger's condition is "is set"
};

struct AnimatorTransition {
  int from = -1;           // state index; -1 from any state
  int to = 0;
  std::vector<AnimatorCondition> conditions;  // all must hold
  bool hasExitTime = false;
  float exitTime = 1;      // normalised time of the source state at which the transition may fire
  float offset = 0;        // normalised time the destination starts at
  bool canTransitionToSelf = false;  // for transitions from any state
};

// What a state plays: one clip, or clips placed along a float parameter (the two neighbours of the
// parameter's value blend, each by its closeness).
struct AnimatorMotion {
  AnimationClip* clip = nullptr;
  float threshold = 0;
  std::vector<int> trackChannel;  // per clip track: index into the state's channels
};

// One animated value of a state (a property on a path), shared by the clips that animate it.
struct AnimatorChannel {
  std::string path;
  ClipProperty property = ClipProperty::Position;
};

struct AnimatorState {
  std::string name;
  float speed = 1;
  int blendParameter = -1;  // float parameter index, or -1 for a single clip
  std::vector<AnimatorMotion> motions;  // one, or the blend's clips by threshold
  std::vector<AnimatorChannel> channels;
};

class AnimatorController {
public:
  std::string name;  // resource path, or the label it was read under
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;  // in authored order: the first whose conditions hold fires
  int defaultState = 0;
  size_t maxChannels = 0;  // the most channels of any state

  int FindState(std::string_view stateName) const;          // -1 when absent
  int FindParameter(std::string_view parameterName) const;  // -1 when absent

  // Reads a controller; `label` names it in messages. Clips given by path load through AnimationClip.
  static std::unique_ptr<AnimatorController> FromJson(const Json& j, std::string_view label, std::string& error);
  static std::unique_ptr<AnimatorController> FromText(std::string_view text, std::string_view label, std::string& error);
  // The controller at a resource path, loaded once per process; null with `problem`.
  static AnimatorController* LoadAsset(const std::string& path, std::string& problem);
  const std::string& assetPath() const { return name; }

private:
  std::vector<std::unique_ptr<AnimationClip>> ownClips_;  // clips written inline
};

// In scene files: a resource path ("anim/figure.json"), or the controller written in place as an object
// (small samples and tests keep everything in one file); an in-place controller lives as long as the process.
HOIST_FIELD_KIND(AnimatorController*)
