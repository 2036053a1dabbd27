/*
 * Drives one main voice and a list of one-shot voices on the AudioSystem's device. Play records
 * the clip, gain, pitch and loop it gave the device; PushSettings compares the public fields with
 * those records and sends just what changed. A time set while there is no main voice waits in
 * pendingTime_ for the next Play. Disabling or destroying the source stops both kinds of voice.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"

HOIST_REGISTER_COMPONENT(AudioSource)

namespace {
AudioDevice& Device() { return hoist::AudioSystem::Get().device(); }
float Sane(float v, float fallback) { return std::isfinite(v) ? v : fallback; }
}  // namespace

// A NaN volume becomes 0 first: it would pass through the clamp and, never equal to pushedGain_,
// be sent again on each push.
float AudioSource::EffectiveGain() const { return mute ? 0.f : std::clamp(Sane(volume, 0), 0.f, 1.f); }

void AudioSource::Play() {
  hoist::AudioSystem::Get().Register(this);  // also when played before its object was ever active
  AudioDevice& device = Device();
  if (voice_) device.Stop(voice_);
  voice_ = 0;
  voiceClip_ = nullptr;
  paused_ = false;
  if (!clip) return;
  float start = std::clamp(pendingTime_, 0.f, clip->length());
  pendingTime_ = 0;
  // PushSettings compares against these, so they must hold what the device was given.
  pushedGain_ = EffectiveGain();
  pushedPitch_ = std::max(0.f, Sane(pitch, 1));
  pushedLoop_ = loop;
  voice_ = device.Play(*clip, start, pushedGain_, pushedPitch_, pushedLoop_);
  if (voice_) voiceClip_ = clip;
}

void AudioSource::Pause() {
  if (!voice_ || paused_) return;
  Device().SetPaused(voice_, true);
  paused_ = true;
}

void AudioSource::UnPause() {
  if (!voice_ || !paused_) return;
  Device().SetPaused(voice_, false);
  paused_ = false;
}

void AudioSource::Stop() {
  if (voice_) Device().Stop(voice_);
  voice_ = 0;
  voiceClip_ = nullptr;
  paused_ = false;
  pendingTime_ = 0;
}

void AudioSource::PlayOneShot(AudioClip* other, float volumeScale) {
  if (!other) return;
  AudioDevice& device = Device();
  // Finished one-shots leave the list here, where a new one would make it grow.
  std::erase_if(oneShots_, [&](AudioDevice::Voice v) {
    if (device.IsPlaying(v)) return false;
    // Stop is needed even for an ended voice, as it frees it.
    device.Stop(v);
    return true;
  });
  // Volume 0.5 with scale 3 gives 1.5, held to 1. The gain is fixed here; PushSettings touches the
  // main voice alone.
  float gain = std::clamp(EffectiveGain() * std::max(0.f, Sane(volumeScale, 0)), 0.f, 1.f);
  if (AudioDevice::Voice v = device.Play(*other, 0, gain, std::max(0.f, Sane(pitch, 1)), false)) oneShots_.push_back(v);
}

void AudioSource::StopOneShots() {
  if (oneShots_.empty()) return;
  AudioDevice& device = Device();
  for (AudioDevice::Voice v : oneShots_) device.Stop(v);
  oneShots_.clear();
}

bool AudioSource::isPlaying() const {
  // A clip swapped in since Play counts as not playing, even before PushSettings ends the old
  // voice.
  if (!voice_ || paused_ || voiceClip_ != clip) return false;
  return Device().IsPlaying(voice_);
}

float AudioSource::time() const {
  if (!voice_ || voiceClip_ != clip) return pendingTime_;
  return Device().Time(voice_);
}

void AudioSource::SetTime(float seconds) {
  float t = clip ? std::clamp(Sane(seconds, 0), 0.f, clip->length()) : 0.f;
  if (voice_ && voiceClip_ == clip) {
    Device().SetTime(voice_, t);
  } else {
    pendingTime_ = t;
  }
}

void AudioSource::PushSettings(AudioDevice& device) {
  if (!voice_) return;
  if (voiceClip_ != clip) {  // the clip was swapped under a playing sound: that sound ends
    device.Stop(voice_);
    voice_ = 0;
    voiceClip_ = nullptr;
    paused_ = false;
    return;
  }
  float gain = EffectiveGain();
  float p = std::max(0.f, Sane(pitch, 1));
  if (gain != pushedGain_) device.SetGain(voice_, pushedGain_ = gain);
  if (p != pushedPitch_) device.SetPitch(voice_, pushedPitch_ = p);
  if (loop != pushedLoop_) device.SetLoop(voice_, pushedLoop_ = loop);
}

void AudioSource::Awake() { hoist::AudioSystem::Get().Register(this); }

// OnDestroy may have unregistered it already, so Unregister has to accept a source it no longer
// holds.
AudioSource::~AudioSource() { hoist::AudioSystem::Get().Unregister(this); }

void AudioSource::OnEnable() {
  // OnDisable clears voice_, so enabling again starts the sound again.
  if (playOnAwake && clip && !voice_) Play();
}

void AudioSource::OnDisable() {
  Stop();
  StopOneShots();
}

void AudioSource::OnDestroy() {
  Stop();
  StopOneShots();
  hoist::AudioSystem::Get().Unregister(this);
}

void AudioSource::Update() { hoist::AudioSystem::Get().Sync(); }
