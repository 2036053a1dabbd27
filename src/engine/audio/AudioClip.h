#pragma once
// A decoded sound: 16-bit samples, decoded once when the clip is first loaded. A sound file loaded through
// LoadAsset is handed to the sound device at once: OpenAL keeps the samples in a buffer of its own and the
// null device needs only the length, so the clip then lets go of its copy (ReleaseSamples) and keeps its
// length: one copy of every sound in memory instead of two, none on the null device.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Reflect.h"

class AudioClip {
public:
  std::string name;             // resource path it was loaded from ("sounds/upup.wav")
  int channels = 1;             // 1 or 2
  int frequency = 44100;        // frames per second
  std::vector<int16_t> data;    // interleaved samples (empty once released)
  bool valid = false;           // false for the silent stand-in of a file that did not decode

  // Frames per channel (the same before and after ReleaseSamples).
  int samples() const {
    if (released_) return releasedFrames_;
    return channels > 0 ? static_cast<int>(data.size() / static_cast<size_t>(channels)) : 0;
  }
  // Frees `data` once the sound device holds what it needs; samples() and length() stay as they were.
  void ReleaseSamples();
  bool samplesReleased() const { return released_; }
  // Seconds of playback at pitch 1.
  float length() const { return frequency > 0 ? static_cast<float>(samples()) / static_cast<float>(frequency) : 0.f; }
  uint32_t id() const { return id_; }

  // Decodes bytes of a WAV/OGG/MP3/FLAC file. A file that does not decode gives a silent clip of
  // `silentSeconds` (valid == false) and logs once with the name and the reason.
  static std::unique_ptr<AudioClip> Decode(std::string_view name, const uint8_t* bytes, size_t size,
                                           float silentSeconds = 0.1f);
  // A clip made in code (tests, generated tones).
  static std::unique_ptr<AudioClip> FromSamples(std::string_view name, int channels, int frequency,
                                                std::vector<int16_t> samples);
  // The clip at a resource path, decoded once per process and kept for its lifetime; nullptr when the
  // file does not exist (a file that exists but does not decode gives the silent stand-in).
  static AudioClip* Load(std::string_view resourcePath);
  // Scene files name clips by resource path ("sounds/Effect/upup.wav").
  static AudioClip* LoadAsset(const std::string& path, std::string& problem);
  const std::string& assetPath() const { return name; }

  AudioClip();

private:
  uint32_t id_;
  bool released_ = false;
  int releasedFrames_ = 0;
};

HOIST_ASSET_FIELD_KIND(AudioClip)
