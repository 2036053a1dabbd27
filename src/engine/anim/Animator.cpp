/*
 * Plays a controller's states on a game object: it keeps the parameter values, moves the current
 * state's time forward, takes transitions, poses the object and its descendants and reports clip
 * events. Update scales the frame time and passes it to Advance, which works out blend weights,
 * moves the time, gathers events and tries transitions, then applies the pose and delivers the
 * events. One state plays at a time, and a transition switches to the next at once, without a
 * cross-fade. Ready ties all this to the controller in use and has to run before state data is
 * read. The weights and per-channel arrays are scratch shared by the methods and belong to the
 * state they were last filled for.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"

HOIST_REGISTER_COMPONENT(Animator)
HOIST_REGISTER_COMPONENT(AnimationEventLogger)

namespace {
// Marks a channel with no remembered object in targets_, so a real instance ID must not have this
// value.
constexpr int kNoTarget = std::numeric_limits<int>::min();
constexpr int kMaxLoopsPerStep = 4;  // a huge step still delivers each event a bounded number of times

// std::floor of a state's normalised time: in play it is at least 0 and far below 2^23, where dropping the
// fraction is exact and needs no library call.
float WholePlays(float x) { return x >= 0 && x < 8388608.f ? static_cast<float>(static_cast<int32_t>(x)) : std::floor(x); }

// Gives currentStateName something that outlives the call to refer to when there is no state.
const std::string& EmptyName() {
  static const std::string empty;
  return empty;
}

const char* TypeLabel(AnimatorParameterType t) {
  switch (t) {
    case AnimatorParameterType::Float: return "float";
    case AnimatorParameterType::Int: return "int";
    case AnimatorParameterType::Bool: return "bool";
    case AnimatorParameterType::Trigger: return "trigger";
  }
  return "?";
}
}  // namespace

// ---- set-up ----

bool Animator::Ready() {
  // The controller field can be changed directly; the change is noticed here, at the next call
  // that needs it. A controller without states is built once and then keeps giving false, because
  // state_ stays -1.
  if (controller != built_) Reset();
  return built_ != nullptr && state_ >= 0;
}

// Drops whatever belonged to the former controller, including pending events, which point at names
// inside its clips. Enter comes last because it needs targets_ at its new size.
void Animator::Reset() {
  built_ = controller;
  state_ = -1;
  values_.clear();
  ++valuesVersion_;
  pending_.clear();
  if (!built_) return;
  // values_ runs parallel to the controller's parameters, so one index serves both.
  for (const AnimatorParameter& p : built_->parameters) {
    Value v;
    v.f = p.defaultFloat;
    v.i = p.defaultInt;
    v.b = p.defaultBool;
    values_.push_back(v);
  }
  // Scratch sized once for the largest state, so a frame allocates nothing.
  size_t channels = built_->maxChannels;
  // Starts at 1 so that weights_[0] exists even when the states have no motions.
  size_t motions = 1, events = 0;
  for (const AnimatorState& s : built_->states) {
    motions = std::max(motions, s.motions.size());
    for (const AnimatorMotion& m : s.motions) events = std::max(events, m.clip->events.size());
  }
  targets_.assign(channels, kNoTarget);
  targetObjects_.assign(channels, nullptr);
  accum_.assign(channels, Vector3());
  accumWeight_.assign(channels, 0.f);
  bestWeight_.assign(channels, 0.f);
  sprites_.assign(channels, nullptr);
  bools_.assign(channels, 0);
  weights_.assign(motions, 0.f);
  // One step can cover kMaxLoopsPerStep + 1 plays, the first and last often in part. With 3 events
  // in the busiest clip this reserves 3 * 5 + 4 = 19 places.
  pending_.reserve(events * (kMaxLoopsPerStep + 1) + 4);
  if (built_->states.empty()) return;
  Enter(built_->defaultState, 0);
}

// Passing the controller already in use does not restart it: the current state and its time stay,
// and only the pose is applied again.
void Animator::SetController(AnimatorController* c) {
  controller = c;
  if (Ready()) ApplyPose();
}

// Shows the default state's pose without waiting for the first Update.
void Animator::Awake() {
  if (Ready()) ApplyPose();
}

// Time is counted in plays, so 0.5 starts halfway, and a negative value becomes 0. fresh_ lets an
// event placed exactly at the starting time fire. Remembered targets are dropped because a channel
// number means a different part in another state.
void Animator::Enter(int state, float normalizedTime) {
  state_ = state;
  norm_ = std::max(0.f, normalizedTime);
  fresh_ = true;
  std::fill(targets_.begin(), targets_.end(), kNoTarget);
}

// ---- parameters ----

int Animator::Param(std::string_view name, AnimatorParameterType type, const char* what) const {
  // Even a const getter may be the first call after a controller change, and values_ must match
  // the new parameters before it is indexed.
  const_cast<Animator*>(this)->Ready();
  int index = built_ ? built_->FindParameter(name) : -1;
  // Bool calls also accept a trigger, but trigger calls do not accept a bool.
  bool typeOk = index >= 0 && (built_->parameters[static_cast<size_t>(index)].type == type ||
                               (type == AnimatorParameterType::Bool &&
                                built_->parameters[static_cast<size_t>(index)].type == AnimatorParameterType::Trigger));
  if (typeOk) return index;
  // Warns once per name, so a wrong name used each frame does not flood the log. Play shares this
  // list for state names.
  if (std::find(warned_.begin(), warned_.end(), name) == warned_.end()) {
    warned_.emplace_back(name);
    std::string where = gameObject() ? gameObject()->transform()->GetPath() : std::string("?");
    if (!built_) {
      Debug::LogWarning("Animator on " + where + ": " + what + "('" + std::string(name) + "') without a controller");
    } else if (index < 0) {
      Debug::LogWarning("Animator on " + where + ": no parameter '" + std::string(name) + "' in " + built_->name);
    } else {
      Debug::LogWarning("Animator on " + where + ": parameter '" + std::string(name) + "' is a " +
                        TypeLabel(built_->parameters[static_cast<size_t>(index)].type) + ", not a " + TypeLabel(type));
    }
  }
  return -1;
}

// The version goes up only when the value really changes, so setting the same number each frame
// does not make Advance search the transitions again.
void Animator::SetFloat(std::string_view name, float value) {
  if (int i = Param(name, AnimatorParameterType::Float, "SetFloat"); i >= 0) {
    Value& v = values_[static_cast<size_t>(i)];
    if (v.f != value) ++valuesVersion_;  // a transition may fire now
    v.f = value;
  }
}
void Animator::SetInteger(std::string_view name, int value) {
  if (int i = Param(name, AnimatorParameterType::Int, "SetInteger"); i >= 0) {
    Value& v = values_[static_cast<size_t>(i)];
    if (v.i != value) ++valuesVersion_;  // a transition may fire now
    v.i = value;
  }
}
void Animator::SetBool(std::string_view name, bool value) {
  if (int i = Param(name, AnimatorParameterType::Bool, "SetBool"); i >= 0) {
    Value& v = values_[static_cast<size_t>(i)];
    if (v.b != value) ++valuesVersion_;  // a transition may fire now
    v.b = value;
  }
}
// The trigger stays set until a transition uses it or ResetTrigger clears it. Setting it twice
// before then counts once.
void Animator::SetTrigger(std::string_view name) {
  if (int i = Param(name, AnimatorParameterType::Trigger, "SetTrigger"); i >= 0) {
    Value& v = values_[static_cast<size_t>(i)];
    if (!v.b) ++valuesVersion_;  // a transition may fire now
    v.b = true;
  }
}
void Animator::ResetTrigger(std::string_view name) {
  if (int i = Param(name, AnimatorParameterType::Trigger, "ResetTrigger"); i >= 0) {
    Value& v = values_[static_cast<size_t>(i)];
    if (v.b) ++valuesVersion_;
    v.b = false;
  }
}
// Like the other getters, falls back to a zero value when the name is unknown or of another type.
float Animator::GetFloat(std::string_view name) const {
  int i = Param(name, AnimatorParameterType::Float, "GetFloat");
  return i >= 0 ? values_[static_cast<size_t>(i)].f : 0.f;
}
int Animator::GetInteger(std::string_view name) const {
  int i = Param(name, AnimatorParameterType::Int, "GetInteger");
  return i >= 0 ? values_[static_cast<size_t>(i)].i : 0;
}
bool Animator::GetBool(std::string_view name) const {
  int i = Param(name, AnimatorParameterType::Bool, "GetBool");
  return i >= 0 && values_[static_cast<size_t>(i)].b;
}
// Asks without logging a warning, unlike the setters and getters.
bool Animator::HasParameter(std::string_view name) const {
  const_cast<Animator*>(this)->Ready();
  return built_ && built_->FindParameter(name) >= 0;
}

// ---- states ----

void Animator::Play(std::string_view stateName, float normalizedTime) {
  int s = Ready() ? built_->FindState(stateName) : -1;
  if (s < 0) {
    if (std::find(warned_.begin(), warned_.end(), stateName) == warned_.end()) {
      warned_.emplace_back(stateName);
      Debug::LogWarning("Animator on " + (gameObject() ? gameObject()->transform()->GetPath() : std::string("?")) +
                        ": no state '" + std::string(stateName) + "'" + (built_ ? " in " + built_->name : std::string()));
    }
    return;
  }
  // A negative time means "carry on if this state is already playing, else start at 0". A time of
  // 0 or more restarts the state even when it is the current one.
  if (normalizedTime < 0) {
    if (s == state_) return;
    normalizedTime = 0;
  }
  Enter(s, normalizedTime);
  ApplyPose();
}

// Does not call Ready, so after the controller field is changed it reports the former state until
// some other call rebuilds.
const std::string& Animator::currentStateName() const {
  if (!built_ || state_ < 0) return EmptyName();
  return built_->states[static_cast<size_t>(state_)].name;
}

// The argument is ignored. Weights are worked out again because a blend parameter may have changed
// since the last step, and the length depends on them.
AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int) const {
  AnimatorStateInfo info;
  const_cast<Animator*>(this)->Ready();
  if (!built_ || state_ < 0) return info;
  const AnimatorState& s = built_->states[static_cast<size_t>(state_)];
  const_cast<Animator*>(this)->Weights(s);
  // Points into the controller, so the name must not be used after the controller is gone.
  info.name = &s.name;
  info.normalizedTime = norm_;
  info.length = StateLength(s);
  info.speed = s.speed;
  // The heaviest motion decides whether the state counts as looping; on a tie the earlier one
  // wins.
  size_t best = 0;
  for (size_t i = 1; i < s.motions.size(); ++i)
    if (weights_[i] > weights_[best]) best = i;
  info.loop = s.motions[best].clip->loop;
  return info;
}

void Animator::Weights(const AnimatorState& s) {
  std::fill(weights_.begin(), weights_.end(), 0.f);
  size_t n = s.motions.size();
  if (n == 1 || s.blendParameter < 0) {
    weights_[0] = 1;
    return;
  }
  float v = values_[static_cast<size_t>(s.blendParameter)].f;
  // A value that is not finite would spoil the sums below, so it plays the first motion alone;
  // that includes positive infinity.
  if (!std::isfinite(v) || v <= s.motions.front().threshold) {
    weights_[0] = 1;
    return;
  }
  if (v >= s.motions.back().threshold) {
    weights_[n - 1] = 1;
    return;
  }
  for (size_t i = 0; i + 1 < n; ++i) {
    float a = s.motions[i].threshold, b = s.motions[i + 1].threshold;
    // Two equal thresholds do not lead to a division by zero: a value equal to both was already
    // taken by the pair before them or by the tests above.
    if (v >= a && v <= b) {
      float u = (v - a) / (b - a);
      weights_[i] = 1 - u;
      weights_[i + 1] = u;
      return;
    }
  }
}

// Uses weights_ as it stands, so Weights must have run for the same state. Lengths of 1 s and 2 s
// weighted 0.75 and 0.25 give 1.25 s.
float Animator::StateLength(const AnimatorState& s) const {
  float len = 0;
  for (size_t i = 0; i < s.motions.size(); ++i) len += weights_[i] * s.motions[i].clip->length;
  return len;
}

// All conditions must hold, and a transition with none passes at once.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  for (const AnimatorCondition& c : t.conditions) {
    const AnimatorParameter& p = built_->parameters[static_cast<size_t>(c.parameter)];
    const Value& v = values_[static_cast<size_t>(c.parameter)];
    float x = 0;
    switch (p.type) {
      // A trigger only has to be set; its operator and value are not looked at. The continue goes
      // on to the next condition, past the comparison below.
      case AnimatorParameterType::Trigger:
        if (!v.b) return false;
        continue;
      case AnimatorParameterType::Bool: x = v.b ? 1.f : 0.f; break;
      case AnimatorParameterType::Int: x = static_cast<float>(v.i); break;
      case AnimatorParameterType::Float: x = v.f; break;
    }
    bool ok = false;
    switch (c.op) {
      case ConditionOp::Equals: ok = x == c.value; break;
      case ConditionOp::NotEqual: ok = x != c.value; break;
      case ConditionOp::Greater: ok = x > c.value; break;
      case ConditionOp::Less: ok = x < c.value; break;
      case ConditionOp::GreaterOrEqual: ok = x >= c.value; break;
      case ConditionOp::LessOrEqual: ok = x <= c.value; break;
    }
    if (!ok) return false;
  }
  return true;
}

// ---- events ----

void Animator::CollectEventsOf(const AnimationClip& clip, float from, float to, bool includeStart) {
  // Takes events after `from` up to and including `to`. The next step starts where this one ended,
  // so an event on the border fires once and not twice.
  for (const ClipEvent& e : clip.events) {
    if (e.time > to) break;
    if (e.time > from || (includeStart && e.time >= from)) pending_.push_back(&e.name);
  }
}

// Both ends are counted in plays. Only the heaviest motion reports events, so a blend of two walks
// does not sound each footstep twice.
void Animator::CollectEvents(float from, float to) {
  const AnimatorState& s = built_->states[static_cast<size_t>(state_)];
  size_t best = 0;
  for (size_t i = 1; i < s.motions.size(); ++i)
    if (weights_[i] > weights_[best]) best = i;
  const AnimationClip& clip = *s.motions[best].clip;
  if (clip.events.empty()) return;
  const float len = clip.length;
  if (!clip.loop) {
    // A clip that does not loop has nothing more to report once it has ended, except on the first
    // step after being entered right at its end.
    if (from >= 1 && !fresh_) return;
    CollectEventsOf(clip, from * len, std::min(to, 1.f) * len, fresh_);
    return;
  }
  // Walks the plays touched by the step. For a 2 s clip going from 0.75 to 2.25, the ranges are
  // 1.5 to 2 s, then 0 to 2 s, then 0 to 0.5 s.
  const float firstPlay = WholePlays(from);
  double k0 = firstPlay, k1 = WholePlays(to);
  // Drops the oldest plays of a huge step: going from 0 to 10 keeps plays 6 to 10.
  if (k1 - k0 > kMaxLoopsPerStep) k0 = k1 - kMaxLoopsPerStep;
  for (double k = k0; k <= k1; k += 1) {
    bool first = k == firstPlay;
    float lo = first ? static_cast<float>(from - k) * len : 0.f;
    float hi = k == k1 ? static_cast<float>(to - k) * len : len;
    // Later plays include their start, so an event at 0 fires on each wrap. If a step ends exactly
    // on a wrap, the event fires then, and the next step leaves it out because fresh_ is false.
    CollectEventsOf(clip, lo, hi, first ? fresh_ : true);
  }
}

void Animator::Deliver() {
  if (pending_.empty()) return;
  GameObject* go = gameObject();
  // For each event, the components on the object hear it before the added listeners do.
  for (size_t e = 0; e < pending_.size(); ++e) {
    const std::string& name = *pending_[e];
    // By index: a receiver may add components or listeners while it handles the event.
    for (size_t i = 0; i < go->components().size(); ++i) {
      Component* c = go->components()[i].get();
      if (!c->IsValid()) continue;
      if (auto* r = dynamic_cast<IAnimationEventReceiver*>(c)) r->OnAnimationEvent(name);
    }
    for (size_t i = 0; i < listeners_.size(); ++i) {
      auto fn = listeners_[i].second;  // a copy: the listener may remove itself
      if (fn) fn(name);
    }
  }
  pending_.clear();
}

// Ids only count up, so one still names its listener after others are removed and the list has
// shifted.
int Animator::AddEventListener(std::function<void(const std::string&)> listener) {
  int id = nextListener_++;
  listeners_.emplace_back(id, std::move(listener));
  return id;
}

void Animator::RemoveEventListener(int id) {
  std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

// ---- the frame ----

void Animator::Update() {
  float dt = useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
  Advance(dt * speed);
}

void Animator::Advance(float seconds) {
  if (!Ready()) return;
  // Negative time becomes 0, so a negative speed freezes the animation and does not rewind it.
  // Transitions, pose and events are still handled in such a step.
  if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
  pending_.clear();
  const AnimatorState& s = built_->states[static_cast<size_t>(state_)];
  // Must come before StateLength and CollectEvents, which both read weights_.
  Weights(s);
  float len = StateLength(s);
  float prev = norm_;
  float step = seconds * std::max(0.f, s.speed);
  // At state speed 2, a frame of 0.1 s in a 0.8 s state adds 0.25. The count is not wrapped at 1:
  // its whole part is the number of finished plays, which lets an exit time lie beyond the first
  // play. A state of almost no length moves one full play per step.
  norm_ += len > 1e-6f ? step / len : (step > 0 ? 1.f : 0.f);
  // Gathered before transitions are tried, so events reached in this step are delivered even if
  // the state is left in it.
  CollectEvents(prev, norm_);
  fresh_ = false;

  // Transitions from any state first, then the current state's own. Their outcome depends on the
  // parameters and the state only, unless one waits for its exit time.
  if (quiet_.values != valuesVersion_ || quiet_.state != state_ || quiet_.controller != built_) {
    bool fired = false, waited = false;
    for (int pass = 0; pass < 2 && !fired; ++pass) {
      for (const AnimatorTransition& t : built_->transitions) {
        // The first pass takes transitions from any state, marked by -1, and the second those of
        // the current state. Within a pass the first in the list wins.
        if (pass == 0 ? t.from != -1 : t.from != state_) continue;
        if (t.from == -1 && t.to == state_ && !t.canTransitionToSelf) continue;
        if (t.hasExitTime && norm_ < t.exitTime) {
          // Time alone can open this transition later, so the search has to be repeated next step
          // even if no parameter changes.
          waited = true;
          continue;
        }
        if (!ConditionsHold(t)) continue;
        // Uses up only the triggers this transition asked for. Left set, they could fire it or
        // another one again on the next step.
        for (const AnimatorCondition& c : t.conditions)
          if (built_->parameters[static_cast<size_t>(c.parameter)].type == AnimatorParameterType::Trigger)
            values_[static_cast<size_t>(c.parameter)].b = false;
        ++valuesVersion_;
        Enter(t.to, t.offset);
        fired = true;
        break;
      }
    }
    // Remembers that nothing can fire until a parameter, the state or the controller changes, and
    // the search is skipped until then.
    if (!fired && !waited) quiet_ = {valuesVersion_, state_, built_};
    if (fired) {
      // The new state is posed before events go out, so receivers see the object as it will be
      // shown. At most one transition is taken per step.
      ApplyPose();
      Deliver();
      return;
    }
  }
  ApplyPose(true);  // the state's weights were worked out above and nothing changed them
  Deliver();
}

// Finds the object a channel moves, or null when there is none at its path. `kept` says that no
// game object was freed since the last pose, so the stored pointer can be used; otherwise it might
// dangle, and the object is looked up again by its ID.
GameObject* Animator::Target(size_t ch, const AnimatorState& s, Scene* scene, bool kept) {
  GameObject* target = nullptr;
  if (targets_[ch] != kNoTarget && scene)
    target = kept && targetObjects_[ch] ? targetObjects_[ch] : scene->FindByInstanceID(targets_[ch]);
  targetObjects_[ch] = target;
  if (!target || !target->IsValid()) {
    // Found again each frame while missing: the part may be created after the state began.
    Transform* t = transform()->Find(s.channels[ch].path);
    target = t ? t->gameObject() : nullptr;
    targets_[ch] = target ? target->GetInstanceID() : kNoTarget;
    targetObjects_[ch] = target;
  }
  return target;
}

namespace {

// Whatever is not a position or rotation is written as a scale, so only vector properties may be
// passed.
void SetVector(Transform* tr, ClipProperty property, Vector3 v) {
  if (property == ClipProperty::Position) tr->SetLocalPosition(v);
  else if (property == ClipProperty::Rotation) tr->SetLocalEulerAngles(v);
  else tr->SetLocalScale(v);
}

}  // namespace

void Animator::ApplyPose(bool weightsFresh) {
  if (!built_ || state_ < 0) return;
  const AnimatorState& s = built_->states[static_cast<size_t>(state_)];
  if (!weightsFresh) Weights(s);
  const size_t channels = s.channels.size();
  Scene* scene = gameObject()->scene();
  const uint64_t freed = GameObject::freedVersion();
  // Compared before the new count is stored, and the one answer serves all channels of this pose.
  const bool kept = freed == targetsFreed_;
  targetsFreed_ = freed;

  // One clip whose tracks each move a channel of their own (a figure breathing): each value goes straight
  // to its part, worked out with the same sums as the blend below.
  if (s.motions.size() == 1 && s.motions[0].clip->tracks.size() == channels) {
    const AnimationClip& clip = *s.motions[0].clip;
    // A single sprite or active track sends the whole clip to the general path below.
    bool vectors = true;
    for (const ClipTrack& track : clip.tracks) vectors = vectors && track.isVector();
    if (vectors) {
      const float w = weights_[0];
      // A looping clip uses the fraction of the current play: 2.25 plays of 0.8 s sample at 0.2 s.
      // Other clips stop at their end and hold it.
      const float t = clip.loop ? (norm_ - WholePlays(norm_)) * clip.length : std::min(norm_, 1.f) * clip.length;
      for (size_t k = 0; k < clip.tracks.size(); ++k) {
        const ClipTrack& track = clip.tracks[k];
        const size_t ch = static_cast<size_t>(s.motions[0].trackChannel[k]);
        const Vector3 sum = Vector3() + track.SampleVector(t) * w;
        const float weight = 0.f + w;
        GameObject* target = Target(ch, s, scene, kept);
        if (target && weight > 0) SetVector(target->transform(), s.channels[ch].property, sum / weight);
      }
      return;
    }
  }

  // A best weight of -1 means that no track has written the channel, so even a weight of 0 counts
  // as a write.
  for (size_t ch = 0; ch < channels; ++ch) {
    accum_[ch] = Vector3();
    accumWeight_[ch] = 0;
    bestWeight_[ch] = -1;
  }
  for (size_t m = 0; m < s.motions.size(); ++m) {
    float w = weights_[m];
    if (w <= 0 && s.motions.size() > 1) continue;
    const AnimationClip& clip = *s.motions[m].clip;
    float t = clip.loop ? (norm_ - WholePlays(norm_)) * clip.length : std::min(norm_, 1.f) * clip.length;
    for (size_t k = 0; k < clip.tracks.size(); ++k) {
      const ClipTrack& track = clip.tracks[k];
      size_t ch = static_cast<size_t>(s.motions[m].trackChannel[k]);
      if (track.isVector()) {
        // The sum is divided by accumWeight_ later, so a motion without a track for this channel
        // does not pull it towards zero. If only a motion weighted 0.75 moves x to 4, the sum 3
        // over 0.75 gives 4 again.
        accum_[ch] += track.SampleVector(t) * w;
        accumWeight_[ch] += w;
      } else if (w > bestWeight_[ch]) {
        // Sprites and on/off values can't be mixed, so the heaviest motion decides, and the
        // earlier one on a tie.
        bestWeight_[ch] = w;
        if (track.property == ClipProperty::Sprite) sprites_[ch] = track.SampleSprite(t);
        else bools_[ch] = track.SampleBool(t) ? 1 : 0;
      }
    }
  }
  for (size_t ch = 0; ch < channels; ++ch) {
    GameObject* target = Target(ch, s, scene, kept);
    if (!target) continue;
    Transform* tr = target->transform();
    switch (s.channels[ch].property) {
      case ClipProperty::Position:
      case ClipProperty::Rotation:
      case ClipProperty::Scale:
        if (accumWeight_[ch] > 0) SetVector(tr, s.channels[ch].property, accum_[ch] / accumWeight_[ch]);
        break;
      case ClipProperty::Sprite:
        if (bestWeight_[ch] >= 0) {
          // An Image is changed only when the object has no SpriteRenderer. A null sprite is
          // written too, which is how a key clears the picture.
          if (auto* sr = target->GetComponent<SpriteRenderer>()) sr->sprite = sprites_[ch];
          else if (auto* img = target->GetComponent<Image>()) img->sprite = sprites_[ch];
        }
        break;
      case ClipProperty::Active:
        // Calls SetActive only when the state really differs, not on each pose.
        if (bestWeight_[ch] >= 0 && target->activeSelf() != (bools_[ch] != 0)) target->SetActive(bools_[ch] != 0);
        break;
    }
  }
}

// An event "step" on an object named "Hero" is logged as "animation event: step (Hero)".
void AnimationEventLogger::OnAnimationEvent(const std::string& name) {
  Debug::Log("animation event: " + name + " (" + gameObject()->name + ")");
}
