#pragma once
// An engine's sound output (Engine::audio()): one device, opened on first use (the null device when the
// engine runs headless, its config asks for no sound, or no sound card opens), and kept in step with the
// engine's frame clock. The null device moves its voices on by the unscaled time that passed since it was
// last looked at, so a clip's time and its end follow the frames even in tests. Game code talks to
// AudioSource and AudioListener instead.
#include <memory>
#include <vector>

#include "engine/audio/AudioDevice.h"

class Engine;
class AudioSource;

namespace hoist {

class AudioSystem {
public:
  explicit AudioSystem(Engine& engine) : engine_(engine) {}
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;
  ~AudioSystem();

  // The current engine's audio system (asserts when there is no engine).
  static AudioSystem& Get();

  // The device, caught up with the engine's clock.
  AudioDevice& device();
  // Moves the device on to the engine's unscaled time (once per frame; later calls add nothing).
  void Sync();
  // Hands a freshly loaded clip to the device (see AudioDevice::Adopt); a clip loaded before the device opens
  // is handed to it when it does (the device still opens at its first use, as it always has).
  void Adopt(AudioClip& clip);
  // Replaces the device (tests; a headless host that wants the null device whatever the machine has).
  void UseDevice(std::unique_ptr<AudioDevice> device);

  // Players whose volume, pitch and loop are brought to the device before it moves on, so a change made
  // in one frame sounds from that frame on.
  void Register(AudioSource* source);
  void Unregister(AudioSource* source);

  float volume() const { return volume_; }
  void SetVolume(float volume);  // 0..1, clamped; NaN counts as 0

private:
  void OpenIfNeeded();
  void AdoptWaitingClips();

  Engine& engine_;  // owns this system
  std::unique_ptr<AudioDevice> device_;
  std::vector<AudioSource*> sources_;
  std::vector<AudioClip*> unadopted_;  // loaded before the device opened (the engine's asset cache keeps them)
  bool following_ = false;  // the clock has been read once since the device was (re)placed
  double lastTime_ = 0;
  float volume_ = 1;
};

}  // namespace hoist
