#pragma once
// The null sound device: no output, playback positions advanced by the frame clock. Positions are doubles:
// a float that gathers 12.5 ms a frame drifts by a quarter of a second over ten minutes, more than a
// rhythm note's Perfect window, and the headless runs and machines without a sound card play on this.
#include <unordered_map>

#include "engine/audio/AudioDevice.h"

namespace hoist::backend {

class NullAudioDevice final : public AudioDevice {
public:
  std::string_view name() const override { return "null"; }
  Voice Play(const AudioClip& clip, float startSeconds, float gain, float pitch, bool loop) override;
  void Stop(Voice voice) override { voices_.erase(voice); }
  // Only a clip's length matters here: its samples go.
  void Adopt(AudioClip& clip) override;
  void SetPaused(Voice voice, bool paused) override;
  void SetGain(Voice voice, float gain) override;
  void SetPitch(Voice voice, float pitch) override;
  void SetLoop(Voice voice, bool loop) override;
  void SetTime(Voice voice, float seconds) override;
  bool IsPlaying(Voice voice) const override;
  float Time(Voice voice) const override;
  void SetMasterVolume(float volume) override { master_ = volume < 0 ? 0 : (volume > 1 ? 1 : volume); }
  float masterVolume() const override { return master_; }
  void Advance(double unscaledSeconds) override;
  // Every Play with a clip that has samples, in order; past kStartedKept entries the older half goes.
  const std::vector<Started>* startedLog() const override { return &started_; }

private:
  struct State {
    double length = 0;  // seconds
    double time = 0;    // seconds into the clip
    float gain = 1;
    float pitch = 1;
    bool loop = false;
    bool paused = false;
    // Kept apart from `time`, which is 0 both at the start and after the end.
    bool ended = false;
  };
  std::unordered_map<Voice, State> voices_;
  static constexpr size_t kStartedKept = 4096;
  std::vector<Started> started_;
  Voice next_ = 1;
  float master_ = 1;
};

}  // namespace hoist::backend
