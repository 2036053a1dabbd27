// The preference store on disk: written through a temporary file and a rename, the previous good file
// kept as the backup, an unreadable file moved aside (never deleted) and the backup tried, one log line.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Engine.h"

namespace fs = std::filesystem;

namespace {

struct TempDir {
  fs::path path;
  TempDir() {
    static int n = 0;
    path = fs::temp_directory_path() / ("hoist_prefs_" + std::to_string(::getpid()) + "_" + std::to_string(n++));
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~TempDir() { fs::remove_all(path); }
  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(path / name, std::ios::binary) << text;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(path / name, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  std::vector<std::string> Names(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(path))
      if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }
};

// Keeps the store's log lines out of the test output while still recording them.
struct QuietEngine {
  std::unique_ptr<Engine> engine;
  explicit QuietEngine(const fs::path& dataDir = {}) {
    EngineConfig cfg;
    cfg.dataDir = dataDir;
    cfg.logToStderr = false;
    engine = std::make_unique<Engine>(std::move(cfg));
  }
};

TEST(PrefsStore, RoundTripThroughTheFileWithBackup) {
  TempDir d;
  QuietEngine quiet;
  {
    hoist::PrefsStore s(d.path);
    EXPECT_EQ(s.Load(), "");  // a missing file is an empty store, silently
    s.Set("PlayerData", "{\"coin\":10}");
    s.Set("名字", "小明");
    ASSERT_TRUE(s.Flush());
    EXPECT_FALSE(s.dirty());
    EXPECT_FALSE(fs::exists(d.path / "prefs.json.tmp"));
    EXPECT_FALSE(fs::exists(d.path / "prefs.json.bak"));  // nothing good to keep yet
    s.Set("PlayerData", "{\"coin\":20}");
    ASSERT_TRUE(s.Flush());
  }
  std::map<std::string, std::string, std::less<>> bak, main;
  std::string err;
  ASSERT_TRUE(hoist::PrefsStore::Parse(d.Read("prefs.json.bak"), bak, err)) << err;
  ASSERT_TRUE(hoist::PrefsStore::Parse(d.Read("prefs.json"), main, err)) << err;
  EXPECT_EQ(bak["PlayerData"], "{\"coin\":10}");  // the previous good file
  EXPECT_EQ(main["PlayerData"], "{\"coin\":20}");

  hoist::PrefsStore again(d.path);
  EXPECT_EQ(again.Load(), "");
  ASSERT_NE(again.Find("名字"), nullptr);
  EXPECT_EQ(*again.Find("名字"), "小明");
  EXPECT_EQ(again.values().size(), 2u);
}

TEST(PrefsStore, UnchangedStoreIsNotWritten) {
  TempDir d;
  QuietEngine quiet;
  hoist::PrefsStore s(d.path);
  s.Load();
  s.Set("a", "1");
  s.Flush();
  fs::remove(d.path / "prefs.json");
  s.Set("a", "1");  // the same value is no change
  s.Delete("missing");
  EXPECT_FALSE(s.dirty());
  EXPECT_TRUE(s.Flush());
  EXPECT_FALSE(fs::exists(d.path / "prefs.json"));
}

TEST(PrefsStore, LeftoverTemporaryFromACrashIsIgnored) {
  // A crash in the middle of a write leaves a half-written prefs.json.tmp; the last complete file stands.
  TempDir d;
  QuietEngine quiet;
  d.Write("prefs.json", "{\"coin\":\"5\"}");
  d.Write("prefs.json.tmp", "{\"coin\":\"9");
  hoist::PrefsStore s(d.path);
  EXPECT_EQ(s.Load(), "");
  EXPECT_EQ(*s.Find("coin"), "5");
  s.Set("coin", "6");
  ASSERT_TRUE(s.Flush());
  EXPECT_FALSE(fs::exists(d.path / "prefs.json.tmp"));
  EXPECT_EQ(d.Read("prefs.json.bak"), "{\"coin\":\"5\"}");
}

TEST(PrefsStore, UnreadableFileIsMovedAsideAndTheBackupUsed) {
  const char* badFiles[] = {
      "",                              // created but never written
      "{\"coin\":\"5\"",               // cut short
      "[\"coin\"]",                    // not an object
      "{\"coin\":5}",                  // a value that is not a string
      "\x01\x02\xff\xfe garbage",      // not text
      "{\"coin\":\"\xff\"}",           // not UTF-8
      "{\"a\":\"1\"} trailing",
  };
  for (const char* bad : badFiles) {
    SCOPED_TRACE(testing::PrintToString(std::string(bad)));
    for (bool withBackup : {true, false}) {
      SCOPED_TRACE(withBackup ? "with backup" : "without backup");
      TempDir d;
      QuietEngine quiet;
      d.Write("prefs.json", bad);
      if (withBackup) d.Write("prefs.json.bak", "{\"coin\":\"4\"}");
      hoist::PrefsStore s(d.path);
      std::string line = s.Load();
      EXPECT_NE(line.find("unreadable"), std::string::npos) << line;
      auto aside = d.Names("prefs.json.corrupt-");
      ASSERT_EQ(aside.size(), 1u);
      EXPECT_EQ(d.Read(aside[0]), bad);  // kept byte for byte
      EXPECT_FALSE(fs::exists(d.path / "prefs.json"));
      if (withBackup) {
        ASSERT_NE(s.Find("coin"), nullptr);
        EXPECT_EQ(*s.Find("coin"), "4");
        EXPECT_NE(line.find("restored from prefs.json.bak"), std::string::npos) << line;
        EXPECT_TRUE(s.dirty());  // written back as the main file
        ASSERT_TRUE(s.Flush());
        EXPECT_EQ(d.Read("prefs.json.bak"), "{\"coin\":\"4\"}");
      } else {
        EXPECT_TRUE(s.values().empty());
        EXPECT_NE(line.find("no backup"), std::string::npos) << line;
      }
      // One log line says what happened.
      int lines = 0;
      for (const auto& l : quiet.engine->log().lines()) lines += l.find("prefs:") != std::string::npos;
      EXPECT_EQ(lines, 1);
    }
  }
}

TEST(PrefsStore, BadBackupIsKeptAsideToo) {
  TempDir d;
  QuietEngine quiet;
  d.Write("prefs.json", "nonsense");
  d.Write("prefs.json.bak", "more nonsense");
  hoist::PrefsStore s(d.path);
  std::string line = s.Load();
  EXPECT_TRUE(s.values().empty());
  EXPECT_NE(line.find("backup is unreadable"), std::string::npos) << line;
  EXPECT_EQ(d.Names("prefs.json.corrupt-").size(), 1u);
  auto bakAside = d.Names("prefs.json.bak.corrupt-");
  ASSERT_EQ(bakAside.size(), 1u);
  EXPECT_EQ(d.Read(bakAside[0]), "more nonsense");
  // Two writes later neither unreadable file has been replaced.
  s.Set("x", "1");
  s.Flush();
  s.Set("x", "2");
  s.Flush();
  EXPECT_EQ(d.Read(bakAside[0]), "more nonsense");
}

TEST(PrefsStore, MissingFileWithABackupIsRestored) {
  TempDir d;
  QuietEngine quiet;
  d.Write("prefs.json.bak", "{\"coin\":\"4\"}");
  hoist::PrefsStore s(d.path);
  std::string line = s.Load();
  EXPECT_NE(line.find("restored"), std::string::npos) << line;
  EXPECT_EQ(*s.Find("coin"), "4");
}

TEST(PrefsStore, FailedWriteKeepsTheValuesAndLogsOnce) {
  TempDir d;
  QuietEngine quiet;
  d.Write("notafolder", "x");
  hoist::PrefsStore s(d.path / "notafolder" / "sub");
  s.Load();
  s.Set("coin", "1");
  EXPECT_FALSE(s.Flush());
  s.Set("coin", "2");
  EXPECT_FALSE(s.Flush());
  EXPECT_TRUE(s.dirty());  // tried again later
  EXPECT_EQ(*s.Find("coin"), "2");
  int errors = 0;
  for (const auto& l : quiet.engine->log().lines()) errors += l.find("cannot write") != std::string::npos;
  EXPECT_EQ(errors, 1);
}

TEST(PrefsStore, AGoodBackupIsNeverReplacedWhileTheMainFileIsKnownBad) {
  // The unreadable prefs.json cannot be moved aside: the writes that follow must leave the good backup alone.
  TempDir d;
  QuietEngine quiet;
  d.Write("prefs.json", "{\"coin\":\"5\"");
  d.Write("prefs.json.bak", "{\"coin\":\"4\"}");
  hoist::PrefsStore::SetMoveAsideFailsForTest(true);
  hoist::PrefsStore s(d.path);
  const std::string line = s.Load();
  EXPECT_NE(line.find("could not move it aside"), std::string::npos) << line;
  EXPECT_EQ(line.find("moved aside to"), std::string::npos) << "the log says what really happened: " << line;
  EXPECT_EQ(*s.Find("coin"), "4");
  s.Set("coin", "6");
  ASSERT_TRUE(s.Flush());
  hoist::PrefsStore::SetMoveAsideFailsForTest(false);
  EXPECT_EQ(d.Read("prefs.json.bak"), "{\"coin\":\"4\"}") << "the backup is the good file, not the corrupt one";
  auto aside = d.Names("prefs.json.corrupt-");
  ASSERT_EQ(aside.size(), 1u) << "a copy of the unreadable file is kept";
  EXPECT_EQ(d.Read(aside[0]), "{\"coin\":\"5\"");
  // Once the main file is good again the usual rotation resumes.
  s.Set("coin", "7");
  ASSERT_TRUE(s.Flush());
  std::map<std::string, std::string, std::less<>> bak;
  std::string err;
  ASSERT_TRUE(hoist::PrefsStore::Parse(d.Read("prefs.json.bak"), bak, err)) << err;
  EXPECT_EQ(bak["coin"], "6");
}

TEST(PrefsStore, FailedWritesBackOffUntilLaterOrTheNextChange) {
  TempDir d;
  QuietEngine quiet;
  d.Write("notafolder", "x");
  hoist::PrefsStore s(d.path / "notafolder" / "sub");
  s.Load();
  s.Set("coin", "1");
  // 20,000 frames of 1/80 s (250 s) with nothing new to save.
  for (int frame = 0; frame < 20000; ++frame) s.FlushIfDue(frame / 80.0);
  EXPECT_EQ(s.writeAttempts(), 50) << "one attempt every " << hoist::PrefsStore::kRetrySeconds << " s";
  EXPECT_TRUE(s.savingBlocked());
  // A change is tried at once, not after the wait.
  s.Set("coin", "2");
  s.FlushIfDue(250.01);
  EXPECT_EQ(s.writeAttempts(), 51);
  s.FlushIfDue(250.02);
  EXPECT_EQ(s.writeAttempts(), 51);
  int errors = 0;
  for (const auto& l : quiet.engine->log().lines()) errors += l.find("cannot write") != std::string::npos;
  EXPECT_EQ(errors, 1) << "one log line for the whole run of failures";
  for (const auto& l : quiet.engine->log().lines()) {
    if (l.find("cannot write") != std::string::npos) {
      EXPECT_NE(l.find("cannot create the folder"), std::string::npos) << "the real problem, not 'No such file': " << l;
    }
  }
}

TEST(PrefsStore, ASecondCopyOnTheSameFolderReadsButNeverWrites) {
  TempDir d;
  QuietEngine quiet;
  d.Write("prefs.json", "{\"coin\":\"5\"}");
  d.Write("prefs.json.tmp", "{\"coin\":\"9");  // left by a copy killed while writing
  hoist::PrefsStore first(d.path);
  first.Load();
  EXPECT_FALSE(first.readOnly());
  EXPECT_TRUE(d.Names("prefs.json.tmp").empty()) << "the owner clears temporary files left by a crash";
  {
    hoist::PrefsStore second(d.path);
    second.Load();
    EXPECT_TRUE(second.readOnly());
    EXPECT_TRUE(second.savingBlocked());
    EXPECT_EQ(*second.Find("coin"), "5");
    second.Set("coin", "8");
    EXPECT_FALSE(second.Flush());
    for (int i = 0; i < 100; ++i) second.FlushIfDue(i);
    EXPECT_EQ(second.writeAttempts(), 0);
    first.Set("coin", "6");
    ASSERT_TRUE(first.Flush());
  }
  int warnings = 0;
  for (const auto& l : quiet.engine->log().lines()) warnings += l.find("another copy of the game") != std::string::npos;
  EXPECT_EQ(warnings, 1);
  EXPECT_NE(d.Read("prefs.json").find("\"6\""), std::string::npos);
  EXPECT_TRUE(d.Names("prefs.json.tmp").empty());
  // When the owner is gone the folder is free again.
  first = hoist::PrefsStore();
  hoist::PrefsStore third(d.path);
  third.Load();
  EXPECT_FALSE(third.readOnly());
}

TEST(PrefsStore, TwoCopiesSavingInTurnNeverTearTheFile) {
  // Two processes on one folder: the one without the lock never writes, so the file is always whole.
  TempDir d;
  QuietEngine quiet;
  hoist::PrefsStore owner(d.path);
  owner.Load();
  const pid_t child = ::fork();
  if (child == 0) {
    hoist::PrefsStore other(d.path);
    other.Load();
    for (int i = 0; i < 50; ++i) {
      other.Set("coin", std::to_string(1000 + i));
      other.Flush();
    }
    ::_exit(other.readOnly() && other.writeAttempts() == 0 ? 0 : 1);
  }
  for (int i = 0; i < 50; ++i) {
    owner.Set("coin", std::to_string(i));
    ASSERT_TRUE(owner.Flush());
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::map<std::string, std::string, std::less<>> main;
  std::string err;
  ASSERT_TRUE(hoist::PrefsStore::Parse(d.Read("prefs.json"), main, err)) << err;
  EXPECT_EQ(main["coin"], "49");
}

TEST(PrefsStore, EngineWritesAtTheEndOfAFrameThatChangedIt) {
  TempDir d;
  {
    QuietEngine q(d.path);
    Engine& e = *q.engine;
    PlayerPrefs::SetString("coin", "7");
    EXPECT_FALSE(fs::exists(d.path / "prefs.json"));
    e.Frame();
    EXPECT_TRUE(fs::exists(d.path / "prefs.json"));
    fs::remove(d.path / "prefs.json");
    e.Frame();
    EXPECT_FALSE(fs::exists(d.path / "prefs.json"));  // nothing changed, nothing written
    PlayerPrefs::DeleteKey("coin");
    PlayerPrefs::SetString("gem", "2");
    EXPECT_EQ(PlayerPrefs::GetString("coin", "none"), "none");
    EXPECT_TRUE(PlayerPrefs::HasKey("gem"));
    PlayerPrefs::Save();
    EXPECT_TRUE(fs::exists(d.path / "prefs.json"));
    EXPECT_EQ(Application::persistentDataPath(), d.path.string());
  }
  QuietEngine again(d.path);
  EXPECT_EQ(PlayerPrefs::GetString("gem"), "2");
  PlayerPrefs::DeleteAll();
  EXPECT_FALSE(PlayerPrefs::HasKey("gem"));
}

}  // namespace
