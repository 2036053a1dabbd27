#pragma once
// The ear of the scene and the global output volume. The volume is one value for the whole game (the
// sound option turns it to 0 and back to 1); the component only marks where the ear is (the camera), as
// the game's sounds are not positioned.
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

class AudioListener : public Component {
  HOIST_COMPONENT(AudioListener)
public:
  static float volume();               // 0..1; 1 at start
  static void SetVolume(float volume);  // clamped to 0..1
};
