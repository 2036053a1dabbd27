// The preference store's background writes: the frame hands the text over and goes on, the file only
// moves forward, a copy killed at any moment leaves a whole file, the last write completes at exit, and a
// failure still backs off and says so once.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

#include "engine/core/AtomicFile.h"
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
    // A file to back up: however the writer coalesces the texts below, its next write keeps this one.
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
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(ready[0]);
      hoist::PrefsStore store(d.path);
      store.Load();
      store.SetBackgroundWrites(true);
      const std::string* had = store.Find("coin");
      long coin = had ? std::stol(*had) : 0;
      for (int frame = 0;; ++frame) {
        store.Set("coin", std::to_string(++coin));
        store.FlushIfDue(frame * 0.0125);
        if (frame == 0) {
          // Say so once the first write is on the disk, so a slow machine still kills a copy that writes.
          store.WaitForWrites();
          const char c = 1;
          (void)!::write(ready[1], &c, 1);
          ::close(ready[1]);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
    }
    ::close(ready[1]);
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1) << "trial " << trial << ": the copy never wrote";
    ::close(ready[0]);
    std::this_thread::sleep_for(std::chrono::milliseconds(1 + 7 * trial));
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

// A gate the writer thread waits at before each write, until the test opens it.
struct WriterGate {
  std::mutex mutex;
  std::condition_variable cv;
  bool open = false;
  int arrived = 0;
  WriterGate() {
    hoist::PrefsStore::SetWriterHoldForTest([this] {
      std::unique_lock<std::mutex> lock(mutex);
      ++arrived;
      cv.notify_all();
      cv.wait(lock, [&] { return open; });
    });
  }
  ~WriterGate() { hoist::PrefsStore::SetWriterHoldForTest({}); }
  void WaitForArrival() {
    std::unique_lock<std::mutex> lock(mutex);
    cv.wait(lock, [&] { return arrived > 0; });
  }
  void Open() {
    std::lock_guard<std::mutex> lock(mutex);
    open = true;
    cv.notify_all();
  }
};

TEST(PrefsWriter, AnUnreadableFileThatCannotBeMovedNeverReplacesTheBackupWhateverTheTiming) {
  // A truncated prefs.json that can be neither moved nor replaced (an immutable file) and a good backup.
  // Texts are handed to the writer while it is held back, before the outcome of the first one is known,
  // then the game exits: every write fails, the backup keeps the good values, and one copy of the
  // unreadable file is kept however many writes found it.
  Folder d;
  auto engine = Quiet();
  const std::string truncated = "{\"playerData\": \"{\\\"mon";
  std::ofstream(d.path / "prefs.json", std::ios::binary) << truncated;
  std::ofstream(d.path / "prefs.json.bak", std::ios::binary) << "{\"coin\":\"4\"}";
  hoist::SetImmutableFileForTest(d.path / "prefs.json");
  {
    WriterGate gate;
    hoist::PrefsStore store(d.path);
    EXPECT_NE(store.Load().find("restored from prefs.json.bak"), std::string::npos);
    store.SetBackgroundWrites(true);
    store.Set("coin", "5");
    EXPECT_TRUE(store.FlushIfDue(0));  // taken by the writer, which waits at the gate
    gate.WaitForArrival();
    for (int i = 6; i <= 9; ++i) {
      store.Set("coin", std::to_string(i));  // changed values are handed over at once, no back-off
      store.FlushIfDue((i - 5) * 0.0125);
    }
    gate.Open();
    store.WaitForWrites();
    for (int i = 0; i < 4; ++i) store.FlushIfDue(10 + i * (hoist::PrefsStore::kRetrySeconds + 1));  // retries
    store.Set("coin", "10");
    EXPECT_FALSE(store.Flush());  // the exit's own flush
    store.Set("coin", "11");
  }  // and the destructor's
  hoist::SetImmutableFileForTest({});
  EXPECT_EQ(d.Read("prefs.json"), truncated);
  EXPECT_EQ(d.Read("prefs.json.bak"), "{\"coin\":\"4\"}") << "the backup is still the good file";
  std::vector<std::string> aside;
  for (const auto& e : fs::directory_iterator(d.path)) {
    const std::string name = e.path().filename().string();
    if (name.rfind("prefs.json.corrupt-", 0) == 0) aside.push_back(name);
    EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
  }
  ASSERT_EQ(aside.size(), 1u) << "one copy of the unreadable file, not one per failed write";
  EXPECT_EQ(d.Read(aside[0]), truncated);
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
