/*
 * Keeps an animator reference that is looked up on the same object when first needed.
 */
#pragma once
// Holds an animator with a switch flag.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

class Anime_Ctrl : public Component {
  HOIST_COMPONENT(Anime_Ctrl)
public:
  Animator* _animator = nullptr;
  bool isSwitch = false;
  template <class V> void Reflect(V& v) {
    // The key lacks the field's underscore.
    v("animator", _animator);
    v("isSwitch", isSwitch);
  }
  Animator* animator() {
    if (!_animator) _animator = GetComponent<Animator>();
    return _animator;
  }
  // Ignores its argument; isSwitch stays as it is.
  void SetBool(const std::string&) {}
};
