#pragma once
// The real sound device: OpenAL Soft, one source per playing voice, one buffer per clip. A clip loaded from
// a file is put in its buffer when it loads (Adopt) and keeps no samples of its own after that.
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/audio/AudioDevice.h"

namespace hoist::backend {

class OpenAlAudioDevice final : public AudioDevice {
public:
  // nullptr when no device or context opens; `why` then says what failed.
  static std::unique_ptr<OpenAlAudioDevice> TryOpen(std::string& why);
  ~OpenAlAudioDevice() override;

  std::string_view name() const override { return name_; }
  Voice Play(const AudioClip& clip, float startSeconds, float gain, float pitch, bool loop) override;
  void Stop(Voice voice) override;
  void Adopt(AudioClip& clip) override;
  void SetPaused(Voice voice, bool paused) override;
  void SetGain(Voice voice, float gain) override;
  void SetPitch(Voice voice, float pitch) override;
  void SetLoop(Voice voice, bool loop) override;
  void SetTime(Voice voice, float seconds) override;
  bool IsPlaying(Voice voice) const override;
  float Time(Voice voice) const override;
  void SetMasterVolume(float volume) override;
  float masterVolume() const override { return master_; }
  void Advance(double unscaledSeconds) override;

private:
  OpenAlAudioDevice() = default;
  unsigned BufferFor(const AudioClip& clip);  // 0: the clip has neither a buffer nor samples

  void* device_ = nullptr;   // ALCdevice*
  void* context_ = nullptr;  // ALCcontext*
  std::string name_;
  std::unordered_map<uint32_t, unsigned> buffers_;  // clip id -> AL buffer
  struct Source {
    unsigned source = 0;
    bool paused = false;
  };
  std::unordered_map<Voice, Source> voices_;
  Voice next_ = 1;
  float master_ = 1;
};

}  // namespace hoist::backend
