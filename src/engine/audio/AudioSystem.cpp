/*
 * Ties one sound device to the engine's unscaled clock. Access through device() runs Sync first,
 * which opens the device if needed, pushes the sources' settings and advances it by the time
 * passed. Volume and clips that arrive before a device exists are kept here and handed over once
 * there is one.
 */
#include "engine/audio/AudioSystem.h"

#include <cmath>
#include <algorithm>

#include "engine/audio/AudioSource.h"

#include "engine/core/Engine.h"

namespace hoist {

AudioSystem& AudioSystem::Get() { return Engine::Current()->audio(); }

AudioSystem::~AudioSystem() = default;

void AudioSystem::OpenIfNeeded() {
  if (device_) return;
  device_ = AudioDevice::Open(engine_.nullAudio());
  device_->SetMasterVolume(volume_);
  AdoptWaitingClips();
}

void AudioSystem::AdoptWaitingClips() {
  for (AudioClip* clip : unadopted_) device_->Adopt(*clip);
  unadopted_.clear();
}

void AudioSystem::Adopt(AudioClip& clip) {
  if (device_) device_->Adopt(clip);
  else unadopted_.push_back(&clip);
}

void AudioSystem::UseDevice(std::unique_ptr<AudioDevice> device) {
  device_ = std::move(device);
  if (device_) {
    device_->SetMasterVolume(volume_);
    AdoptWaitingClips();
  }
  // Makes the next Sync only record the clock, so the new device is not advanced by time that
  // passed before it came.
  following_ = false;
}

void AudioSystem::Sync() {
  OpenIfNeeded();
  double now = engine_.time().unscaledTime;
  // A new device (or a clock that went back) starts a new timeline: nothing to catch up.
  if (!following_ || now < lastTime_) {
    following_ = true;
    lastTime_ = now;
    return;
  }
  double step = now - lastTime_;
  if (!(step > 0)) return;
  // Set before the loop, so a nested Sync in the same frame finds a step of zero and returns.
  lastTime_ = now;
  for (AudioSource* s : sources_) s->PushSettings(*device_);
  device_->Advance(step);
}

AudioDevice& AudioSystem::device() {
  Sync();
  return *device_;
}

void AudioSystem::Register(AudioSource* source) {
  if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
}

void AudioSystem::Unregister(AudioSource* source) { std::erase(sources_, source); }

void AudioSystem::SetVolume(float volume) {
  // Infinity counts as 0 too, not as 1.
  volume_ = std::isfinite(volume) ? std::fmin(1.f, std::fmax(0.f, volume)) : 0.f;
  if (device_) device_->SetMasterVolume(volume_);
}

}  // namespace hoist
