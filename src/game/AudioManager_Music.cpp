// AudioManager: the background music. Two players take turns: the one of the wanted loop fades in while
// the other fades out, both over musicFadeSeconds of real time, so a screen change never cuts the music
// and a slowed or frozen game does not stretch the fade.
#include <algorithm>

#include "data/PlayerStorageData_Ctrl.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/AudioManager.h"
#include "game/GameManager.h"
#include "modes/rhythm/Mode_Rhythm_0.h"

namespace {

bool SoundOn() {
  return PlayerStorageData_Ctrl::instance && PlayerStorageData_Ctrl::instance->playerData.haveVoice;
}

}  // namespace

AudioManager::MusicTrack AudioManager::WantedMusic() const {
  if (!SoundOn()) return MusicTrack::None;
  GameManager* gm = GameManager::instance;
  if (!gm || gm->gameState == GameState::None) return MusicTrack::None;  // before the first frame
  const std::string type = gm->currentMode ? gm->currentMode->modeType() : std::string();
  const bool playing = gm->gameState == GameState::Run || gm->gameState == GameState::Finish;
  if (type == "Rhythm_0" && gm->gameState == GameState::Run) return MusicTrack::None;  // its own music
  if (type == "TossUp" && playing) return MusicTrack::TossUp;
  return MusicTrack::Menu;
}

AudioClip* AudioManager::ClipOf(MusicTrack track) const {
  switch (track) {
    case MusicTrack::Menu: return menuMusic;
    case MusicTrack::TossUp: return tossUpMusic;
    default: return nullptr;
  }
}

float AudioManager::musicLevel(MusicTrack track) const {
  if (track == MusicTrack::None) return 0;
  for (const MusicSlot& s : slots_)
    if (s.track == track && s.player && s.player->IsValid() && s.player->isPlaying()) return s.player->volume;
  return 0;
}

AudioSource* AudioManager::MusicPlayer(int slot) {
  MusicSlot& s = slots_[slot];
  if (s.player && s.player->IsValid()) return s.player;
  GameObject* go = GameObject::Create(slot == 0 ? "Music_A" : "Music_B", transform());
  s.player = go->AddComponent<AudioSource>();
  s.player->playOnAwake = false;
  s.player->loop = true;
  s.player->volume = 0;
  return s.player;
}

void AudioManager::Update() {
  StepMusic(Time::unscaledDeltaTime());
  StepRhythmHits();
}

// The rhythm game's taps are heard: a tick on Good, a clap on Perfect, a soft bump on a Miss, each the
// frame the judgement is made (the tap is the beat). Read from the game's counters, so every way a note
// is judged sounds the same.
void AudioManager::StepRhythmHits() {
  GameManager* gm = GameManager::instance;
  Mode_Base* mode = gm ? gm->currentMode : nullptr;
  if (mode != rhythmOf_ || Component::livesVersion() != rhythmLives_) {
    rhythm_ = dynamic_cast<Mode_Rhythm_0*>(mode);
    rhythmOf_ = mode;
    rhythmLives_ = Component::livesVersion();
  }
  Mode_Rhythm_0* rhythm = rhythm_;
  if (!rhythm) {
    hitCounts_[0] = hitCounts_[1] = hitCounts_[2] = -1;
    return;
  }
  const int counts[3] = {rhythm->goodCount, rhythm->perfectCount, rhythm->missCount};
  static constexpr const char* kClips[3] = {"HitGood", "HitPerfect", "HitMiss"};
  static constexpr float kVolumes[3] = {0.7f, 0.8f, 0.45f};
  for (int i = 0; i < 3; ++i) {
    // A count that went up is a judgement now; one that went down is a new game (or the first look).
    if (hitCounts_[i] >= 0 && counts[i] > hitCounts_[i]) gm->PlayVoice("Effect", kClips[i], 0, kVolumes[i], 1);
    hitCounts_[i] = counts[i];
  }
}

void AudioManager::StepMusic(float seconds) {
  const MusicTrack wanted = WantedMusic();
  in_ = -1;
  if (wanted != MusicTrack::None && ClipOf(wanted)) {
    for (int i = 0; i < 2; ++i)
      if (slots_[i].track == wanted) in_ = i;  // playing, or fading out and coming back from where it is
    if (in_ < 0) {
      // The quieter player takes the new loop (an idle one is always the quieter).
      in_ = slots_[0].level <= slots_[1].level ? 0 : 1;
      MusicSlot& s = slots_[in_];
      AudioSource* p = MusicPlayer(in_);
      p->Stop();
      p->clip = ClipOf(wanted);
      p->loop = true;
      p->volume = 0;
      p->Play();
      s.track = wanted;
      s.level = 0;
    }
  }
  const float step = musicFadeSeconds > 0 ? std::max(0.f, seconds) / musicFadeSeconds : 1.f;
  for (int i = 0; i < 2; ++i) {
    MusicSlot& s = slots_[i];
    if (s.track == MusicTrack::None) continue;
    s.level = std::clamp(s.level + (i == in_ ? step : -step), 0.f, 1.f);
    if (!s.player || !s.player->IsValid()) {
      s = MusicSlot{};
      continue;
    }
    s.player->volume = s.level * musicVolume * (ducked_ ? musicDuck : 1.f);
    if (i != in_ && s.level <= 0) {
      s.player->Stop();
      s.track = MusicTrack::None;
    }
  }
}
