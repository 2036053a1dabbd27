/*
 * Finds and reads the game's asset files below one root folder. A requested path is first
 * normalized, then tried on disk with a list of extensions, and the first regular file found is
 * read whole as bytes or text. A path that is refused, not found or unreadable gives an empty
 * optional. The static Resources functions forward to the store of the current engine, so an
 * engine must be current when they are called.
 */
#include "engine/core/Resources.h"

#include <fstream>
#include <sstream>

#include "engine/core/Engine.h"

namespace fs = std::filesystem;

namespace hoist {

std::string ResourceStore::Normalize(std::string_view path) {
  std::string out;
  out.reserve(path.size());
  // Backslashes are turned first, so the checks below have one separator to look for.
  for (char c : path) out.push_back(c == '\\' ? '/' : c);
  if (out.empty() || out[0] == '/') return {};
  if (out.find('\0') != std::string::npos) return {};
  // Reject any ".." segment: resources never leave the assets folder.
  size_t start = 0;
  while (start <= out.size()) {
    size_t end = out.find('/', start);
    if (end == std::string::npos) end = out.size();
    std::string_view seg(out.data() + start, end - start);
    // Whole segments are compared: "a/../b" is refused while "a..b" passes.
    if (seg == "..") return {};
    start = end + 1;
  }
  while (!out.empty() && out.back() == '/') out.pop_back();
  return out;
}

std::optional<fs::path> ResourceStore::Resolve(std::string_view path) const {
  std::string rel = Normalize(path);
  if (rel.empty()) return std::nullopt;
  // Extensions are appended, not swapped, and the order decides between files of the same stem:
  // with both "Level.txt" and "Level.json" present, "Level" gives the .txt.
  static const char* const kExtensions[] = {"", ".txt", ".json", ".csv", ".bytes", ".svg", ".png", ".wav", ".ogg", ".mp3"};
  std::error_code ec;
  for (const char* ext : kExtensions) {
    fs::path p = root_ / (rel + ext);
    // The error_code overload reports a missing file as false instead of throwing, and folders do
    // not match.
    if (fs::is_regular_file(p, ec)) return p;
  }
  // A sound named with one audio extension may ship in the other format the decoder reads (the browser
  // build packs its WAV sounds as Ogg Vorbis): "sounds/Click.wav" finds "sounds/Click.ogg".
  static const char* const kSoundExtensions[] = {".wav", ".ogg"};
  const fs::path asked = root_ / rel;
  const std::string ext = asked.extension().string();
  for (const char* named : kSoundExtensions) {
    // The comparison is case-sensitive, so "Click.WAV" gets no second try.
    if (ext != named) continue;
    for (const char* other : kSoundExtensions) {
      if (ext == other) continue;
      fs::path p = asked;
      p.replace_extension(other);
      if (fs::is_regular_file(p, ec)) return p;
    }
  }
  return std::nullopt;
}

std::optional<std::vector<uint8_t>> ResourceStore::LoadBytes(std::string_view path) const {
  auto p = Resolve(path);
  if (!p) return std::nullopt;
  std::ifstream in(*p, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Reaching the end of the file is normal; bad() reports only a real read error.
  if (in.bad()) return std::nullopt;
  return data;
}

std::optional<std::string> ResourceStore::LoadText(std::string_view path) const {
  auto p = Resolve(path);
  if (!p) return std::nullopt;
  std::ifstream in(*p, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  // An empty file sets the fail bit on `ss`, not on `in`, so it loads as an empty string.
  ss << in.rdbuf();
  if (in.bad()) return std::nullopt;
  std::string text = ss.str();
  // A UTF-8 byte order mark is not part of the text.
  if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
      static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF)
    text.erase(0, 3);
  return text;
}

}  // namespace hoist

std::optional<std::string> Resources::LoadText(std::string_view path) {
  return Engine::Current()->resources().LoadText(path);
}
std::optional<std::vector<uint8_t>> Resources::LoadBytes(std::string_view path) {
  return Engine::Current()->resources().LoadBytes(path);
}
std::optional<std::filesystem::path> Resources::Resolve(std::string_view path) {
  return Engine::Current()->resources().Resolve(path);
}
std::filesystem::path Resources::root() { return Engine::Current()->resources().root(); }
