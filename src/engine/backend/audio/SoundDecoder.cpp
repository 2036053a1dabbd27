/*
 * Decodes a sound held in memory into interleaved 16-bit samples of one or two channels.
 * libsndfile reads the bytes through a small set of callbacks that share one cursor, and
 * DecodeSound checks the header before it reserves memory and copies the frames out in chunks.
 */
#include "engine/backend/audio/SoundDecoder.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>

namespace hoist::backend {
namespace {

// A view with a read cursor; it does not own the bytes, which must stay valid until the decoder is
// closed.
struct MemoryFile {
  const uint8_t* data;
  sf_count_t size;
  sf_count_t pos;
};

sf_count_t GetLength(void* user) { return static_cast<MemoryFile*>(user)->size; }

sf_count_t Seek(sf_count_t offset, int whence, void* user) {
  auto* f = static_cast<MemoryFile*>(user);
  sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? f->pos : f->size;
  sf_count_t p = base + offset;
  // Keeping the cursor within 0..size means Read never computes a negative remainder. With size
  // 100, an offset of -10 from the end gives 90, and +10 stops at 100.
  if (p < 0) p = 0;
  if (p > f->size) p = f->size;
  f->pos = p;
  return p;
}

sf_count_t Read(void* ptr, sf_count_t count, void* user) {
  auto* f = static_cast<MemoryFile*>(user);
  if (count <= 0) return 0;
  sf_count_t n = std::min(count, f->size - f->pos);
  if (n <= 0) return 0;
  std::memcpy(ptr, f->data + f->pos, static_cast<size_t>(n));
  f->pos += n;
  return n;
}

sf_count_t Write(const void*, sf_count_t, void*) { return 0; }
sf_count_t Tell(void* user) { return static_cast<MemoryFile*>(user)->pos; }

}  // namespace

bool DecodeSound(const uint8_t* data, size_t size, DecodedSound& out, std::string& error, double maxSeconds) {
  // Cleared first, so each failure leaves an empty result.
  out = DecodedSound{};
  if (data == nullptr || size == 0) {
    error = "empty file";
    return false;
  }
  MemoryFile file{data, static_cast<sf_count_t>(size), 0};
  SF_VIRTUAL_IO io{GetLength, Seek, Read, Write, Tell};
  SF_INFO info{};
  // The handle keeps using `file` and the callbacks, so `file` has to outlive sf_close.
  SNDFILE* sf = sf_open_virtual(&io, SFM_READ, &info, &file);
  if (sf == nullptr) {
    // With no handle to ask, a null argument fetches the error of the failed open.
    error = sf_strerror(nullptr);
    return false;
  }
  bool ok = false;
  if (info.channels <= 0 || info.channels > 64 || info.samplerate <= 0 || info.samplerate > 384000) {
    error = "unsupported channel count or sample rate";
  } else if (info.frames < 0 || static_cast<double>(info.frames) / info.samplerate > maxSeconds) {
    error = "sound is too long";
  } else {
    int keep = std::min(info.channels, 2);
    std::vector<int16_t> chunk(static_cast<size_t>(4096) * static_cast<size_t>(info.channels));
    out.channels = keep;
    out.sampleRate = info.samplerate;
    out.samples.reserve(static_cast<size_t>(info.frames) * static_cast<size_t>(keep));
    size_t limitFrames = static_cast<size_t>(maxSeconds * info.samplerate);
    while (true) {
      sf_count_t got = sf_readf_short(sf, chunk.data(), 4096);
      if (got <= 0) break;
      for (sf_count_t i = 0; i < got; ++i) {
        // Channels beyond the second are skipped: with 6 channels, frame 2, channel 1 is read from
        // index 13.
        for (int c = 0; c < keep; ++c) out.samples.push_back(chunk[static_cast<size_t>(i * info.channels + c)]);
      }
      // The header's count may not match what decodes, so the limit is tested again on real
      // frames. The overshoot is at most one chunk of 4096 frames, and what was read is kept.
      if (out.frames() > limitFrames) break;
    }
    if (out.samples.empty()) {
      error = "no audio frames";
      out = DecodedSound{};
    } else {
      ok = true;
    }
  }
  sf_close(sf);
  return ok;
}

}  // namespace hoist::backend
