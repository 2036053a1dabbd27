#pragma once
// The one player of sound effects. Each play takes a pooled sound-player object (class "Audio", group =
// the sound's name) copied from `AudioTemplate`, plays the clip on it and frees the object once the clip
// has ended. A play may hold a per-name cool-down so the same sound is not retriggered too often.
#include <map>
#include <string>

#include "data/BoolObjectList.h"
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

class AudioClip;
class AudioSource;

class AudioManager : public Component {
  HOIST_COMPONENT(AudioManager)

public:
  static AudioManager* instance;

  GameObject* AudioTemplate = nullptr;    // scene: an inactive object with an AudioSource; its parent holds the copies
  std::map<std::string, BoolObjectList> Pool;  // per sound name: OnOff false during its cool-down

  template <class V> void Reflect(V& v) { v("AudioTemplate", AudioTemplate); }

  void Awake() override;
  void OnDestroy() override;

  // Plays `audioClip` under `name`. `time` > 0 holds the name's cool-down for that many seconds (real
  // seconds when `real`, so it runs out while the game is frozen). Returns the player used, or nullptr
  // when nothing played (cooling down, no clip, no template).
  AudioSource* PlayVoice(const std::string& name, float time, bool real, AudioClip* audioClip, float volume,
                         float pitch);
  // True while the name's cool-down holds.
  bool IsCoolingDown(const std::string& name) const;
};
