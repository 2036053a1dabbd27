// libFuzzer entry: any stored text must go through the score file's envelope decoder and the score
// parser without a crash; whatever reads as scores must write and read back to the same scores. The
// input is tried both as a whole file and as the plain JSON inside a freshly made envelope.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "modes/rhythm/MusicScoreData.h"
#include "util/EncryptedText.h"

namespace {

// Well-formed UTF-8 (the cipher works on the text's characters, so other bytes come back replaced).
bool IsUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    uint32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
    for (size_t k = 1; k < n; ++k) {
      const unsigned char d = static_cast<unsigned char>(s[i + k]);
      if ((d >> 6) != 0x2) return false;
      cp = (cp << 6) | (d & 0x3F);
    }
    if ((n == 2 && cp < 0x80) || (n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += n;
  }
  return true;
}

void CheckRoundTrip(const MusicsScoreData& scores) {
  const std::string json = scores.ToJson();
  auto file = MusicScoreFile::Encode(json);
  if (!file) __builtin_trap();
  auto back = MusicScoreFile::Parse(*file, "fuzz");
  if (!back || !(*back == scores)) __builtin_trap();
  if (back->ToJson() != json) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::unique_ptr<Engine> engine = [] {
    EngineConfig config;
    config.logToStderr = false;  // bad input logs one line each; keep the run quiet
    CipherSettings::Use({"kvq", "rq3vn8kt", "5h2c9w4m"});
    return std::make_unique<Engine>(std::move(config));
  }();
  engine->log().Clear();
  std::string_view text(reinterpret_cast<const char*>(data), size);

  if (auto scores = MusicScoreFile::Parse(text, "fuzz")) CheckRoundTrip(*scores);

  if (auto file = MusicScoreFile::Encode(text)) {
    auto decoded = MusicScoreFile::DecodeText(*file);
    // Only UTF-8 is written, and whatever is written reads back (a leading byte order mark is dropped).
    if (!IsUtf8(text) || !decoded) __builtin_trap();
    if (text.substr(0, 3) != "\xEF\xBB\xBF" && *decoded != text) __builtin_trap();
    if (auto scores = MusicsScoreData::FromJson(text, "fuzz")) CheckRoundTrip(*scores);
  }
  return 0;
}
