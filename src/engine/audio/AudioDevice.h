#pragma once
// The sound output seen by the engine: voices that play clips. Two devices exist: OpenAL Soft for a real
// sound card, and the null device that advances playback by the frame clock (headless runs, CI machines
// without a sound card), so a clip's time and its end stay meaningful without hearing anything.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class AudioClip;

class AudioDevice {
public:
  using Voice = uint32_t;  // 0 is never a voice

  virtual ~AudioDevice() = default;
  virtual std::string_view name() const = 0;

  // Starts `clip` at `startSeconds` (clamped into the clip). Returns 0 when the clip has no samples.
  virtual Voice Play(const AudioClip& clip, float startSeconds, float gain, float pitch, bool loop) = 0;
  virtual void Stop(Voice voice) = 0;         // frees the voice
  // A clip loaded from a sound file, given to the device once before it is played: a device that keeps a
  // copy of its own (OpenAL's buffer) makes it now, and a device that has what it needs lets the clip release
  // its samples. The default keeps them.
  virtual void Adopt(AudioClip&) {}
  virtual void SetPaused(Voice voice, bool paused) = 0;
  virtual void SetGain(Voice voice, float gain) = 0;    // 0..1, before the master volume
  virtual void SetPitch(Voice voice, float pitch) = 0;  // playback speed factor, > 0
  virtual void SetLoop(Voice voice, bool loop) = 0;
  virtual void SetTime(Voice voice, float seconds) = 0;
  // Whether the voice is still producing sound (false once a non-looping clip has ended, or after Stop).
  virtual bool IsPlaying(Voice voice) const = 0;
  // Playback position in seconds of the clip (0 once ended).
  virtual float Time(Voice voice) const = 0;

  virtual void SetMasterVolume(float volume) = 0;  // the global output volume, 0..1
  virtual float masterVolume() const = 0;

  // What was started, in order (the null device keeps it so a test can tell which sounds a scene played;
  // a real device keeps nothing and answers null).
  struct Started {
    std::string clip;  // the clip's resource path
    float gain = 1, pitch = 1;
    bool loop = false;
  };
  virtual const std::vector<Started>* startedLog() const { return nullptr; }

  // Called once per frame with the unscaled frame time; the null device moves its voices on here. A double:
  // the null device's clock must stay with the frame clock over a whole piece of music.
  virtual void Advance(double unscaledSeconds) = 0;

  // Opens OpenAL Soft's default device, or the null device when `headless` is set or no device opens.
  // Writes one log line naming the device in use.
  static std::unique_ptr<AudioDevice> Open(bool headless);
  static std::unique_ptr<AudioDevice> CreateNull();
};
