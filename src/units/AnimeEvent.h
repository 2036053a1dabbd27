#pragma once
// Receives the events of animation clips on its object: a plain event, and an event carrying a string
// (the figure's clips ask for faces this way: "Default", "Hard", "Fail").
#include <functional>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "util/Events.h"

class AnimeEvent : public Component, public IAnimationEventReceiver {
  HOIST_COMPONENT(AnimeEvent)
public:
  VoidEvent animationEvent;
  MultiEvent<void(const std::string&)> animationStringEvent;

  void PlayAnimeEvent() { animationEvent.Invoke(); }
  void PlayStringAnimeEvent(const std::string& content) { animationStringEvent.Invoke(content); }
  // Clip events arrive here: "PlayAnimeEvent" fires the plain event, "PlayAnimeEvent:<text>" and any
  // other name fire the string event with the text.
  void OnAnimationEvent(const std::string& name) override;

private:
  std::string content_;  // the text of the last string event
};
