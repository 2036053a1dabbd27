// The preference store's background writes: the frame hands the text over and goes on, the file only
// moves forward, a copy killed at any moment leaves a whole file, the last write completes at exit, and a
// failure still backs off and says so once.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/PlayerPrefs.h"

namespace {

namespace fs = std::filesystem;

struct Folder {
  fs::path path = fs::temp_directory_path() / ("hoist_prefs_writer_" + std::to_string(::getpid()) + "_" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
  Folder() {
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~Folder() { fs::remove_all(path); }
  std::string Read(const std::string& name) const {
    std::ifstream in(path / name, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
};

std::unique_ptr<Engine> Quiet() {
  EngineConfig cfg;
  cfg.logToStderr = false;
  return std::make_unique<Engine>(std::move(cfg));
}

std::string Coin(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  std::map<std::string, std::string, std::less<>> values;
  std::string error;
  if (!hoist::PrefsStore::Parse(ss.str(), values, error)) return "torn: " + error;
  return values["coin"];
}

TEST(PrefsWriter, FramesHandOverAndTheLastWriteCompletesAtExit) {
  Folder d;
  auto engine = Quiet();
  {
    hoist::PrefsStore store(d.path);
    store.Load();
    store.SetBackgroundWrites(true);
    // A first file, so every later write has one to keep as the backup (the writer may take all 200
    // texts below in one write when it wakes late).
    store.Set("coin", "0");
    EXPECT_TRUE(store.FlushIfDue(0));
    store.WaitForWrites();
    for (int i = 1; i <= 200; ++i) {
      store.Set("coin", std::to_string(i));
      EXPECT_TRUE(store.FlushIfDue(i * 0.0125));
      EXPECT_FALSE(store.dirty());  // handed over: the frame does not wait
    }
    store.WaitForWrites();
    EXPECT_EQ(Coin(d.path / "prefs.json"), "200");
    EXPECT_EQ(Coin(d.path / "prefs.json.bak").rfind("torn", 0), std::string::npos);  // the backup is whole
    store.Set("coin", "201");
    EXPECT_TRUE(store.FlushIfDue(3));
  }  // the store waits for the writer before it lets go of the folder
  EXPECT_EQ(Coin(d.path / "prefs.json"), "201");
  for (const auto& e : fs::directory_iterator(d.path))
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

TEST(PrefsWriter, TheEngineWritesTheLastChangeAtExit) {
  Folder d;
  {
    EngineConfig cfg;
    cfg.logToStderr = false;
    cfg.dataDir = d.path;
    Engine engine(std::move(cfg));
    engine.prefs().SetBackgroundWrites(true);
    PlayerPrefs::SetString("coin", "1");
    engine.Frame();
    PlayerPrefs::SetString("coin", "2");
    engine.Frame();
    PlayerPrefs::SetString("coin", "3");  // after the last frame's hand-over
  }
  EXPECT_EQ(Coin(d.path / "prefs.json"), "3");
}

TEST(PrefsWriter, ACopyKilledAtAnyMomentLeavesAWholeFileThatNeverStepsBack) {
  Folder d;
  auto engine = Quiet();
  long last = 0;
  for (int trial = 0; trial < 12; ++trial) {
    const pid_t child = ::fork();
    if (child == 0) {
      hoist::PrefsStore store(d.path);
      store.Load();
      store.SetBackgroundWrites(true);
      const std::string* had = store.Find("coin");
      long coin = had ? std::stol(*had) : 0;
      for (int frame = 0;; ++frame) {
        store.Set("coin", std::to_string(++coin));
        store.FlushIfDue(frame * 0.0125);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
    }
    // The first copy is killed only once it has written (a loaded machine may start it late); the
    // later ones at growing moments of their run.
    for (int wait = 0; trial == 0 && !fs::exists(d.path / "prefs.json") && wait < 10000; ++wait)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(15 + 7 * trial));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(fs::exists(d.path / "prefs.json")) << "trial " << trial;
    const std::string coin = Coin(d.path / "prefs.json");
    ASSERT_EQ(coin.rfind("torn", 0), std::string::npos) << "trial " << trial << ": " << coin;
    const long now = std::stol(coin);
    EXPECT_GE(now, last) << "trial " << trial << ": the file stepped back";
    last = now;
  }
  EXPECT_GT(last, 12);  // the children did write
}

TEST(PrefsWriter, AFailedBackgroundWriteBacksOffAndSaysSoOnce) {
  Folder d;
  auto engine = Quiet();
  std::ofstream(d.path / "file") << "x";  // the data folder would have to be inside a file
  hoist::PrefsStore store(d.path / "file" / "hoist");
  store.Load();
  store.SetBackgroundWrites(true);
  store.Set("coin", "1");
  EXPECT_TRUE(store.FlushIfDue(1.0));
  store.WaitForWrites();
  EXPECT_TRUE(store.savingBlocked());
  EXPECT_TRUE(store.dirty()) << "the values are still to be written";
  const int attempts = store.writeAttempts();
  for (int i = 0; i < 100; ++i) store.FlushIfDue(1.0 + i * 0.0125);  // within the back-off
  store.WaitForWrites();
  EXPECT_EQ(store.writeAttempts(), attempts);
  store.FlushIfDue(1.0 + hoist::PrefsStore::kRetrySeconds + 0.1);
  store.WaitForWrites();
  EXPECT_EQ(store.writeAttempts(), attempts + 1);
  int lines = 0;
  for (const auto& l : engine->log().lines()) lines += l.find("prefs: cannot write") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

}  // namespace
