#pragma once
// Callback types of the game: each holds any number of targets, called in the order they were added.
// A callback with a result returns the result of its last target (a default value when it has none).
// An empty callback is "none": invoking it does nothing.
#include <functional>
#include <memory>
#include <type_traits>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

template <class Signature> class MultiEvent;

template <class R, class... Args> class MultiEvent<R(Args...)> {
public:
  using Target = std::function<R(Args...)>;

  MultiEvent() = default;
  MultiEvent(std::nullptr_t) {}  // NOLINT: "none"
  MultiEvent(Target target) { AddListener(std::move(target)); }  // NOLINT: an action converts to its event
  template <class F>
    requires(std::is_invocable_v<F&, Args...> && !std::is_same_v<std::decay_t<F>, MultiEvent> &&
             !std::is_same_v<std::decay_t<F>, Target> && !std::is_same_v<std::decay_t<F>, std::nullptr_t>)
  MultiEvent(F f) : MultiEvent(Target(std::move(f))) {}  // NOLINT: lambdas convert too

  // Appends a target (after the ones already there). An empty function is ignored.
  void AddListener(Target target) {
    if (!target) return;
    auto next = targets_ ? std::make_shared<List>(*targets_) : std::make_shared<List>();
    next->push_back(std::move(target));
    targets_ = std::move(next);
  }
  MultiEvent& operator+=(Target target) {
    AddListener(std::move(target));
    return *this;
  }
  void RemoveAllListeners() { targets_.reset(); }

  bool empty() const { return !targets_ || targets_->empty(); }
  explicit operator bool() const { return !empty(); }
  size_t Count() const { return targets_ ? targets_->size() : 0; }

  // Calls every target in order. The target list is shared and never changed in place, so a target may
  // reassign or extend the very event that is calling it: the running call finishes with the old list.
  // Invoking allocates nothing.
  R Invoke(Args... args) const {
    std::shared_ptr<const List> list = targets_;
    if constexpr (std::is_void_v<R>) {
      if (!list) return;
      for (const auto& t : *list) t(args...);
    } else {
      R result{};
      if (!list) return result;
      for (const auto& t : *list) result = t(args...);
      return result;
    }
  }
  R operator()(Args... args) const { return Invoke(args...); }

private:
  using List = std::vector<Target>;
  std::shared_ptr<const List> targets_;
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
