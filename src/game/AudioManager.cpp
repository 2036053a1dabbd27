/*
 * Plays sound effects on pooled copies of a template object and holds a cool-down for each sound
 * name. PlayVoice starts the clip, then leaves two jobs with Public_Ctrl: one deactivates the
 * object when its sound has ended, the other sets the name's OnOff back to true, which
 * IsCoolingDown and the next PlayVoice read.
 */
#include "game/AudioManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "util/Public_Ctrl.h"
#include "game/GameLinks.h"

using game_links::Clock;
using game_links::ClockState;

AudioManager* AudioManager::instance = nullptr;

void AudioManager::Awake() { instance = this; }

void AudioManager::OnDestroy() {
  // A second manager that woke later owns the pointer by now; only the owner may clear it.
  if (instance == this) instance = nullptr;
}

bool AudioManager::IsCoolingDown(const std::string& name) const {
  // Uses find because operator[] would add an entry for every name merely asked about.
  auto it = Pool.find(name);
  return it != Pool.end() && !it->second.OnOff;
}

AudioSource* AudioManager::PlayVoice(const std::string& name, float time, bool real, AudioClip* audioClip,
                                     float volume, float pitch) {
  BoolObjectList& entry = Pool[name];  // a new entry starts with OnOff true
  if (!entry.OnOff) return nullptr;
  if (!audioClip || !AudioTemplate || !AudioTemplate->IsValid()) return nullptr;
  Public_Ctrl* pub = Public_Ctrl::Instance();
  if (!pub) return nullptr;

  GameObject* go = Public_Ctrl::Create("Audio", name, AudioTemplate, AudioTemplate->transform()->parent(),
                                       Vector3(0, 0, 0), 0);
  if (!go) return nullptr;
  AudioSource* player = go->GetComponent<AudioSource>();
  if (!player) {
    Debug::LogWarning("AudioManager: the sound template has no AudioSource");
    go->SetActive(false);
    return nullptr;
  }
  entry.Add(go);
  player->clip = audioClip;
  player->volume = volume;
  player->pitch = pitch;
  player->Play();

  // Free the object once its clip has ended. The object id guards against a copy destroyed meanwhile.
  const int id = go->GetInstanceID();
  // The id lookup must come first: go and player are dereferenced only once the scene still
  // returns the same object.
  pub->KeepTrueDoing("", [player, go, id](bool) {
    GameObject* alive = Engine::Current()->scene().FindByInstanceID(id);
    if (!alive || alive != go) return false;
    if (go->activeSelf() && (player->isPlaying() || player->isPaused())) return true;  // paused: waits
    go->SetActive(false);
    return false;
  });

  // Reached only after the clip has started, so a failed play never blocks the name.
  if (time != 0) {
    entry.OnOff = false;
    pub->WaitTimeToDo(time, ClockState(real ? Clock::Pausable : Clock::Scaled), name, [this, name]() {
      auto it = Pool.find(name);
      if (it != Pool.end()) it->second.OnOff = true;
    });
  }
  return player;
}

HOIST_REGISTER_COMPONENT(AudioManager)
