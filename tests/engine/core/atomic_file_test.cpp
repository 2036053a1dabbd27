// Crash-safe whole-file writes: the new text replaces the old in one rename, the previous file is kept
// as the backup when asked, and a write that cannot happen leaves the target and the folder as they were.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/AtomicFile.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

struct TempFolder {
  TempFolder() {
    dir = fs::temp_directory_path() / ("hoist-atomic-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  ~TempFolder() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  size_t Entries() const { return static_cast<size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator())); }
  fs::path dir;
};

TEST(AtomicFile, ReplacesAndKeepsTheBackup) {
  TempFolder t;
  const fs::path file = t.dir / "score.json";
  std::string error;
  ASSERT_TRUE(hoist::WriteFileAtomically(file, "one", {.keepBackup = true}, error)) << error;
  EXPECT_EQ(ReadAll(file), "one");
  EXPECT_FALSE(fs::exists(hoist::BackupPathFor(file)));  // nothing was there to keep
  ASSERT_TRUE(hoist::WriteFileAtomically(file, "two", {.keepBackup = true}, error)) << error;
  EXPECT_EQ(ReadAll(file), "two");
  EXPECT_EQ(ReadAll(hoist::BackupPathFor(file)), "one");
  ASSERT_TRUE(hoist::WriteFileAtomically(file, "three", {}, error)) << error;
  EXPECT_EQ(ReadAll(file), "three");
  EXPECT_EQ(ReadAll(hoist::BackupPathFor(file)), "one");  // without the option the backup is left alone
  EXPECT_EQ(t.Entries(), 2u);                              // no temporary file stays
}

TEST(AtomicFile, FailuresLeaveEverythingAsItWas) {
  TempFolder t;
  std::string error;
  EXPECT_FALSE(hoist::WriteFileAtomically(t.dir / "missing" / "x.json", "text", {}, error));
  EXPECT_NE(error.find("does not exist"), std::string::npos) << error;
  fs::create_directory(t.dir / "taken");
  EXPECT_FALSE(hoist::WriteFileAtomically(t.dir / "taken", "text", {.keepBackup = true}, error));
  EXPECT_TRUE(fs::is_directory(t.dir / "taken"));
  EXPECT_EQ(t.Entries(), 1u);
}

TEST(AtomicFile, ABackupThatCannotBeKeptStopsTheWriteUnlessItIsBestEffort) {
  TempFolder t;
  const fs::path file = t.dir / "prefs.json";
  std::string error, cause;
  ASSERT_TRUE(hoist::WriteFileAtomically(file, "one", {}, error)) << error;
  // A folder with something in it where the backup goes: no rename can replace it.
  fs::create_directories(hoist::BackupPathFor(file) / "inside");
  EXPECT_FALSE(hoist::WriteFileAtomically(file, "two", {.keepBackup = true}, error, &cause));
  EXPECT_NE(error.find("cannot keep the previous file"), std::string::npos) << error;
  EXPECT_FALSE(cause.empty());
  EXPECT_EQ(error.find(cause), error.size() - cause.size()) << "the cause is the end of the message: " << error;
  EXPECT_EQ(ReadAll(file), "one");
  ASSERT_TRUE(hoist::WriteFileAtomically(file, "three", {.keepBackup = true, .backupBestEffort = true}, error))
      << error;
  EXPECT_EQ(ReadAll(file), "three");
  EXPECT_TRUE(fs::is_directory(hoist::BackupPathFor(file) / "inside"));
  EXPECT_EQ(t.Entries(), 2u);  // no temporary file of the file or of its backup stays
}

TEST(AtomicFile, OnlyAPreviousFileThatReadsBackWholeBecomesTheBackup) {
  TempFolder t;
  const fs::path file = t.dir / "score.json";
  std::string error, cause;
  auto whole = [](std::string_view text) { return !text.empty() && text.back() == '}'; };
  ASSERT_TRUE(hoist::WriteFileAtomically(file, "{good}", {}, error)) << error;
  ASSERT_TRUE(hoist::WriteFileAtomically(file, "{cut", {.keepBackup = true, .backupCheck = whole}, error)) << error;
  EXPECT_EQ(ReadAll(hoist::BackupPathFor(file)), "{good}");
  // The truncated file in place is not kept over the good backup: the write stops, or with best effort
  // goes on and leaves the backup as it was.
  EXPECT_FALSE(hoist::WriteFileAtomically(file, "{next}", {.keepBackup = true, .backupCheck = whole}, error, &cause));
  EXPECT_NE(cause.find("does not read back whole"), std::string::npos) << cause;
  EXPECT_EQ(ReadAll(file), "{cut");
  ASSERT_TRUE(hoist::WriteFileAtomically(file, "{next}",
                                         {.keepBackup = true, .backupBestEffort = true, .backupCheck = whole}, error))
      << error;
  EXPECT_EQ(ReadAll(file), "{next}");
  EXPECT_EQ(ReadAll(hoist::BackupPathFor(file)), "{good}");
  EXPECT_EQ(t.Entries(), 2u);
}

}  // namespace
