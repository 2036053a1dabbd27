/*
 * Splits relative paths into folder parts to join them under a root, and sorts file extensions
 * into icon names regardless of case.
 */
#include "tools/score_editor/ScoreEditorPaths.h"

#include <cctype>
#include <string>

namespace score_editor {

std::filesystem::path EditorPath(const std::filesystem::path& root, std::string_view relative) {
  std::filesystem::path out = root;
  size_t start = 0;
  while (start <= relative.size()) {
    size_t end = relative.find_first_of("\\/", start);
    if (end == std::string_view::npos) end = relative.size();
    std::string_view part = relative.substr(start, end - start);
    if (!part.empty() && part != "." && part != "..") out /= std::string(part);
    // For "a\b" (size 3) start goes 0, 2, 4, and passing the size ends the loop.
    start = end + 1;
  }
  return out;
}

namespace {
std::string Lower(std::string_view s) {
  std::string out(s);
  // tolower is undefined for negative char values, hence the unsigned cast.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}
}  // namespace

bool IsMusicExtension(std::string_view extension) {
  std::string e = Lower(extension);
  // The leading dot is required: "wav" is not matched.
  return e == ".wav" || e == ".mp3" || e == ".ogg";
}

std::string_view FileIconName(std::string_view extension) {
  std::string e = Lower(extension);
  if (e == ".json") return "json";
  if (e == ".txt") return "txt";
  if (IsMusicExtension(e)) return "music";
  return "unknow";
}

}  // namespace score_editor
