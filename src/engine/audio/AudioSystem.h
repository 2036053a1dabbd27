#pragma once
// The process's sound output: one device, opened on first use (the null device when the current engine
// runs headless or no sound card opens), and kept in step with the engine's frame clock. The null device
// moves its voices on by the unscaled time that passed since it was last looked at, so a clip's time and
// its end follow the frames even in tests. Game code talks to AudioSource and AudioListener instead.
#include <memory>
#include <vector>

#include "engine/audio/AudioDevice.h"

class Engine;
class AudioSource;

namespace hoist {

class AudioSystem {
public:
  static AudioSystem& Get();

  // The device, caught up with the clock of the current engine.
  AudioDevice& device();
  // Moves the device on to the current engine's unscaled time (once per frame; later calls add nothing).
  void Sync();
  // Replaces the device (tests; a headless host that wants the null device whatever the machine has).
  void UseDevice(std::unique_ptr<AudioDevice> device);

  // Players whose volume, pitch and loop are brought to the device before it moves on, so a change made
  // in one frame sounds from that frame on.
  void Register(AudioSource* source);
  void Unregister(AudioSource* source);

  float volume() const { return volume_; }
  void SetVolume(float volume);  // 0..1, clamped; NaN counts as 0

private:
  AudioSystem() = default;
  void OpenIfNeeded();

  std::unique_ptr<AudioDevice> device_;
  std::vector<AudioSource*> sources_;
  const Engine* engine_ = nullptr;  // the engine whose clock was last followed
  double lastTime_ = 0;
  float volume_ = 1;
};

}  // namespace hoist
