// The engine layer stands below the game: no file under src/engine includes a header of a game folder
// (every folder of src/ other than engine: game, modes, ui, units, data, services, util, input,
// localization, tools, app). Includes are resolved as the compiler resolves them (beside the including
// file first, then from src/), so "ui/Image.h" written in src/engine/core names the game's src/ui.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kSrc = fs::path(HOIST_SOURCE_DIR) / "src";

// The targets of the #include and __has_include lines of `text`, with their line numbers.
struct Included {
  int line;
  std::string target;
};
// The header named at `pos` ("..." or <...>) after blanks and an optional "(", or "".
std::string NamedAt(const std::string& row, size_t pos) {
  while (pos < row.size() && (row[pos] == ' ' || row[pos] == '\t' || row[pos] == '(')) ++pos;
  if (pos >= row.size() || (row[pos] != '"' && row[pos] != '<')) return "";
  const size_t end = row.find(row[pos] == '"' ? '"' : '>', pos + 1);
  return end == std::string::npos ? "" : row.substr(pos + 1, end - pos - 1);
}
std::vector<Included> IncludesIn(const std::string& text) {
  std::vector<Included> out;
  int line = 1;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = std::min(text.find('\n', start), text.size());
    const std::string row = text.substr(start, end - start);
    const size_t hash = row.find_first_not_of(" \t");
    if (hash != std::string::npos && row[hash] == '#') {
      const size_t word = row.find_first_not_of(" \t", hash + 1);
      if (word != std::string::npos && row.compare(word, 7, "include") == 0) {
        const std::string named = NamedAt(row, word + 7);
        if (!named.empty()) out.push_back({line, named});
      }
    }
    for (size_t at = row.find("__has_include"); at != std::string::npos; at = row.find("__has_include", at + 1)) {
      const std::string named = NamedAt(row, at + 13);
      if (!named.empty()) out.push_back({line, named});
    }
    ++line;
    start = end + 1;
  }
  return out;
}

// The top folder of src/ an include written in a file of `fromDir` lands in ("" when it lands outside
// src/: a system or library header).
std::string SrcFolderOf(const fs::path& fromDir, const std::string& target) {
  std::error_code ec;
  fs::path found = fromDir / target;
  if (!fs::exists(found, ec)) found = kSrc / target;
  if (!fs::exists(found, ec)) {
    // Not there (yet): judged by what it names, so a header the game is about to add is caught too.
    const fs::path named(target);
    return named.begin() != named.end() && fs::is_directory(kSrc / *named.begin(), ec) ? named.begin()->string() : "";
  }
  const fs::path rel = fs::weakly_canonical(found, ec).lexically_relative(fs::weakly_canonical(kSrc, ec));
  if (rel.empty() || *rel.begin() == "..") return "";
  return rel.begin()->string();
}

std::set<std::string> GameFolders() {
  std::set<std::string> folders;
  for (const auto& e : fs::directory_iterator(kSrc))
    if (e.is_directory() && e.path().filename() != "engine") folders.insert(e.path().filename().string());
  return folders;
}

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(EngineLayering, IncludeLinesAndWhereTheyLand) {
  const std::string text =
      "#include \"engine/core/Engine.h\"\n"
      "#  include <SDL.h>\n"
      "// a comment\n"
      "#if __has_include(\"game/GameManager.h\")\n"
      "#include \"ui/UiManager.h\"\n";
  const std::vector<Included> found = IncludesIn(text);
  ASSERT_EQ(found.size(), 4u);
  EXPECT_EQ(found[1].target, "SDL.h");
  EXPECT_EQ(found[2].line, 4);
  EXPECT_EQ(found[2].target, "game/GameManager.h");

  struct Case {
    const char* from;
    const char* target;
    const char* folder;
  };
  const Case cases[] = {
      {"engine/core", "engine/core/Engine.h", "engine"},
      {"engine/ui", "Canvas.h", "engine"},          // beside the including file: the engine's canvas
      {"engine/core", "ui/UiManager.h", "ui"},      // from src/: the game's UI manager
      {"engine/core", "../../game/GameManager.h", "game"},
      {"engine/core", "game/NotWrittenYet.h", "game"},
      {"engine/core", "SDL.h", ""},
      {"engine/core", "nlohmann/json.hpp", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SrcFolderOf(kSrc / c.from, c.target), c.folder) << c.from << " includes " << c.target;
}

TEST(EngineLayering, NoEngineFileIncludesAGameHeader) {
  const std::set<std::string> game = GameFolders();
  for (const char* known : {"game", "modes", "ui", "units", "data", "services", "util", "input", "localization",
                            "tools", "app"})
    EXPECT_TRUE(game.count(known)) << "src/" << known << " is a game folder";

  int files = 0;
  std::vector<std::string> crossings;
  for (const auto& e : fs::recursive_directory_iterator(kSrc / "engine")) {
    const std::string ext = e.path().extension().string();
    if (!e.is_regular_file() || (ext != ".h" && ext != ".cpp" && ext != ".inl")) continue;
    ++files;
    for (const Included& inc : IncludesIn(Read(e.path()))) {
      const std::string folder = SrcFolderOf(e.path().parent_path(), inc.target);
      if (game.count(folder))
        crossings.push_back(e.path().lexically_relative(kSrc.parent_path()).string() + ":" +
                            std::to_string(inc.line) + " includes \"" + inc.target + "\" (src/" + folder + ")");
    }
  }
  EXPECT_GT(files, 100) << "the engine's sources were not found under " << kSrc;
  std::string list;
  for (const std::string& c : crossings) list += "\n  " + c;
  EXPECT_TRUE(crossings.empty()) << "the engine reaches into the game:" << list;
}

}  // namespace
