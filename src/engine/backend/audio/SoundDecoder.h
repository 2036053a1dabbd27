#pragma once
// Decoding of sound files (WAV, OGG, MP3, FLAC) from memory through libsndfile.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace hoist::backend {

struct DecodedSound {
  int channels = 0;                // 1 or 2 (files with more keep their first two channels)
  int sampleRate = 0;              // frames per second
  std::vector<int16_t> samples;    // interleaved
  size_t frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
};

// Decodes `size` bytes. On failure returns false and says why in `error` (never throws, never crashes on
// truncated or hostile input). Files longer than `maxSeconds` are refused.
bool DecodeSound(const uint8_t* data, size_t size, DecodedSound& out, std::string& error, double maxSeconds = 1200);

}  // namespace hoist::backend
