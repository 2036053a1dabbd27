// Resources by path: separators, optional extensions in a fixed order, paths that leave the folder, and
// the platform's language from the locale.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/core/Engine.h"

namespace fs = std::filesystem;

namespace {

// A scratch assets folder that lives as long as the object. The process id keeps parallel test
// runs apart and the counter keeps instances within one run apart. Declare it before the store or
// engine that reads from it, so that it is destroyed, and its files deleted, after them.
struct TempAssets {
  fs::path root;
  TempAssets() {
    root = fs::temp_directory_path() / ("hoist_res_" + std::to_string(::getpid()) + "_" + std::to_string(counter()++));
    // Process ids get reused, so a folder left by a run that died could hold files that turn an
    // expected miss into a hit.
    fs::remove_all(root);
    fs::create_directories(root / "Data");
  }
  ~TempAssets() { fs::remove_all(root); }
  // Creates the folders above `rel` first, since a stream does not. Binary mode keeps the bytes
  // exact, which the size check on bom.txt relies on, and the temporary stream closes at the end
  // of the statement, so the file is complete before anything reads it.
  void Write(const std::string& rel, const std::string& text) {
    fs::create_directories((root / rel).parent_path());
    std::ofstream(root / rel, std::ios::binary) << text;
  }
  static int& counter() {
    static int n = 0;
    return n;
  }
};

TEST(ResourceStore, PathsAndExtensions) {
  TempAssets a;
  a.Write("Data/Prefab_Data.json", "{\"a\":1}");
  a.Write("Data/Prefab_Data.csv", "not me");
  a.Write("Data/both.txt", "txt first");
  a.Write("Data/both.json", "json second");
  a.Write("Data/plain", "no extension wins");
  a.Write("Data/plain.txt", "not me");
  a.Write("bom.txt", "\xEF\xBB\xBFhello");
  a.Write("sprites/coin.svg", "<svg/>");
  a.Write("sounds/click.ogg", "ogg only");
  a.Write("sounds/both.wav", "wav as named");
  a.Write("sounds/both.ogg", "not me");
  a.Write("sounds/old.wav", "wav only");
  a.Write("sprites/pic.png", "png");
  hoist::ResourceStore store(a.root);
  // `want` is the whole text expected; nullopt means the path must yield no resource, which
  // differs from an empty file.
  struct Case {
    const char* path;
    std::optional<std::string> want;
  };
  const Case cases[] = {
      {"Data/Prefab_Data", "{\"a\":1}"},
      {"Data\\Prefab_Data", "{\"a\":1}"},
      {"Data/Prefab_Data.json", "{\"a\":1}"},
      {"Data/both", "txt first"},
      {"Data/plain", "no extension wins"},
      {"bom", "hello"},
      {"sprites/coin", "<svg/>"},
      // A sound found in the other audio format; the one named wins when both are there.
      {"sounds/click.wav", "ogg only"},
      {"sounds/both.wav", "wav as named"},
      {"sounds/old.ogg", "wav only"},
      {"sounds/click", "ogg only"},
      {"sprites/pic.svg", std::nullopt},  // only sounds change format
      {"sounds/missing.wav", std::nullopt},
      {"Data/missing", std::nullopt},
      {"Data", std::nullopt},  // a folder is not a resource
      {"../etc/passwd", std::nullopt},
      {"Data/../../secret", std::nullopt},
      {"/etc/passwd", std::nullopt},
      {"\\etc\\passwd", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(store.LoadText(c.path), c.want);
  }
  // bom.txt holds a 3-byte mark and the 5 letters of "hello": the text load above drops the mark,
  // while the raw load keeps all 8.
  auto bytes = store.LoadBytes("bom");
  ASSERT_TRUE(bytes);
  EXPECT_EQ(bytes->size(), 8u);  // bytes are the file as it is
}

TEST(ResourceStore, FacadeUsesTheEngineAssets) {
  TempAssets a;
  a.Write("scenes/x.json", "{}");
  EngineConfig cfg;
  cfg.assetsDir = a.root;
  cfg.logToStderr = false;
  Engine engine(std::move(cfg));
  // No store is passed here: the static calls reach the folder through the engine constructed
  // above.
  EXPECT_EQ(Resources::LoadText("scenes/x"), "{}");
  EXPECT_EQ(Resources::Resolve("scenes/x"), a.root / "scenes/x.json");
  EXPECT_FALSE(Resources::LoadBytes("scenes/y"));
}

TEST(PlatformInfo, LanguageFromLocale) {
  struct Case {
    const char* locale;
    SystemLanguage want;
  };
  // "eng" shows that the language code must match whole: beginning with "en" is not enough.
  const Case cases[] = {
      {"zh_CN.UTF-8", SystemLanguage::Chinese}, {"zh_TW", SystemLanguage::Chinese},
      {"en_US.UTF-8", SystemLanguage::English}, {"en", SystemLanguage::English},
      {"th_TH.UTF-8", SystemLanguage::Thai},    {"C", SystemLanguage::Other},
      {"POSIX", SystemLanguage::Other},         {"", SystemLanguage::Other},
      {"eng", SystemLanguage::Other},           {"de_DE", SystemLanguage::Other},
  };
  for (const auto& c : cases) EXPECT_EQ(hoist::LanguageFromLocale(c.locale), c.want) << c.locale;
}

TEST(PlatformInfo, LanguageVariablesInOrder) {
  // nullopt records a variable that was unset, so that it is removed again at the end instead of
  // being left as an empty string.
  struct Saved {
    const char* name;
    std::optional<std::string> value;
  };
  std::vector<Saved> saved;
  for (const char* v : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    // The value is copied at once, because a later setenv may invalidate the pointer getenv
    // returned.
    const char* cur = std::getenv(v);
    saved.push_back({v, cur ? std::optional<std::string>(cur) : std::nullopt});
  }
  ::setenv("LC_ALL", "", 1);
  ::setenv("LC_MESSAGES", "th_TH.UTF-8", 1);
  ::setenv("LANG", "zh_CN.UTF-8", 1);
  EXPECT_EQ(hoist::LanguageFromEnvironment(), SystemLanguage::Thai);  // an empty LC_ALL does not count
  ::setenv("LC_ALL", "en_GB.UTF-8", 1);
  // All three variables are now filled with different languages, so English can only come from
  // LC_ALL.
  EXPECT_EQ(hoist::LanguageFromEnvironment(), SystemLanguage::English);
  ::unsetenv("LC_ALL");
  ::unsetenv("LC_MESSAGES");
  EXPECT_EQ(hoist::LanguageFromEnvironment(), SystemLanguage::Chinese);
  {
    // No language is configured, so the engine takes Chinese from LANG, the one variable still
    // set.
    EngineConfig cfg;
    cfg.logToStderr = false;
    Engine engine(std::move(cfg));
    EXPECT_EQ(Application::systemLanguage(), SystemLanguage::Chinese);
    EXPECT_EQ(Application::platform(), PlatformKind::DesktopPlayer);
  }
  {
    // LANG still says Chinese, so getting Thai proves that a configured language wins over the
    // environment.
    EngineConfig cfg;
    cfg.logToStderr = false;
    cfg.language = SystemLanguage::Thai;
    cfg.platform = PlatformKind::Phone;
    Engine engine(std::move(cfg));
    EXPECT_EQ(Application::systemLanguage(), SystemLanguage::Thai);
    EXPECT_TRUE(Application::isMobilePlatform());
  }
  // The environment belongs to the whole process, so later tests would see these changes. The
  // checks above are EXPECT, not ASSERT, so a failed one still reaches this loop.
  for (const auto& s : saved) {
    if (s.value) ::setenv(s.name, s.value->c_str(), 1);
    else ::unsetenv(s.name);
  }
}

}  // namespace
