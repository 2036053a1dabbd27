#pragma once
// Callback types of the game: each holds any number of targets, called in the order they were added.
// A callback with a result returns the result of its last target (a default value when it has none).
// An empty callback is "none": invoking it does nothing.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

template <class Signature> class MultiEvent;

template <class R, class... Args> class MultiEvent<R(Args...)> {
public:
  using Target = std::function<R(Args...)>;

  MultiEvent() = default;
  MultiEvent(Target target) { AddListener(std::move(target)); }  // NOLINT: an action converts to its event

  // Appends a target (after the ones already there). An empty function is ignored.
  void AddListener(Target target) {
    if (target) targets_.push_back(std::move(target));
  }
  MultiEvent& operator+=(Target target) {
    AddListener(std::move(target));
    return *this;
  }
  // Replaces every target by this one.
  MultiEvent& operator=(Target target) {
    targets_.clear();
    AddListener(std::move(target));
    return *this;
  }
  void RemoveAllListeners() { targets_.clear(); }

  bool empty() const { return targets_.empty(); }
  explicit operator bool() const { return !targets_.empty(); }
  size_t Count() const { return targets_.size(); }

  // Calls every target in order. Targets added while invoking run from the next invoke on; the
  // list is copied first so a target may safely reassign the event that called it.
  R Invoke(Args... args) const {
    if (targets_.empty()) {
      if constexpr (std::is_void_v<R>) return;
      else return R{};
    }
    if (targets_.size() == 1) {
      Target only = targets_.front();
      return only(args...);
    }
    std::vector<Target> copy = targets_;
    if constexpr (std::is_void_v<R>) {
      for (auto& t : copy) t(args...);
    } else {
      R result{};
      for (auto& t : copy) result = t(args...);
      return result;
    }
  }
  R operator()(Args... args) const { return Invoke(args...); }

private:
  std::vector<Target> targets_;
};

// The game's callback kinds with their fixed parameter lists.
using VoidEvent = MultiEvent<void()>;
using BoolEvent = MultiEvent<bool(bool /*_switch*/)>;
using FloatEvent = MultiEvent<void(float /*number*/)>;
using IntEvent = MultiEvent<void(int /*Index*/)>;
// Objects are passed type-erased; a target casts back what it expects.
using AnyObject = void*;
using ObjectsEvent = MultiEvent<AnyObject(const std::vector<AnyObject>& /*Objects*/)>;
using objectEvent = MultiEvent<void(AnyObject /*Object*/)>;
using StringsEvent = MultiEvent<void(const std::string& /*Type*/, const std::vector<std::string>& /*Signs*/)>;
using VectorEvent = MultiEvent<void(Vector3 /*pos*/)>;
