#include "engine/audio/AudioSystem.h"

#include <cmath>
#include <algorithm>
#include <cstring>

#include "engine/audio/AudioSource.h"

#include "engine/core/Engine.h"
#include "engine/core/Host.h"

namespace hoist {

AudioSystem& AudioSystem::Get() {
  static AudioSystem system;
  return system;
}

void AudioSystem::OpenIfNeeded() {
  if (device_) return;
  bool headless = true;
  if (Engine::HasCurrent()) {
    Engine* e = Engine::Current();
    headless = std::strcmp(e->backend().name(), "headless") == 0 ||
               (e->hostOptions() != nullptr && e->hostOptions()->headless);
  }
  device_ = AudioDevice::Open(headless);
  device_->SetMasterVolume(volume_);
}

void AudioSystem::UseDevice(std::unique_ptr<AudioDevice> device) {
  device_ = std::move(device);
  if (device_) device_->SetMasterVolume(volume_);
  engine_ = nullptr;
}

void AudioSystem::Sync() {
  OpenIfNeeded();
  if (!Engine::HasCurrent()) return;
  Engine* e = Engine::Current();
  double now = e->time().unscaledTime;
  // A new engine (or a clock that went back) starts a new timeline: nothing to catch up.
  if (e != engine_ || now < lastTime_) {
    engine_ = e;
    lastTime_ = now;
    return;
  }
  double step = now - lastTime_;
  if (!(step > 0)) return;
  lastTime_ = now;
  for (AudioSource* s : sources_) s->PushSettings(*device_);
  device_->Advance(static_cast<float>(step));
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
  volume_ = std::isfinite(volume) ? std::fmin(1.f, std::fmax(0.f, volume)) : 0.f;
  if (device_) device_->SetMasterVolume(volume_);
}

}  // namespace hoist
