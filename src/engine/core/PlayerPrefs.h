#pragma once
// The key-value preference store: string keys to string values, kept in memory and written to
// <data folder>/prefs.json at the end of a frame that changed it.
//
// Writing is crash-safe: the new content goes to a temporary file of its own in the same folder
// (prefs.json.tmp-<pid>-<n>), is flushed to disk, the previous good file is kept as prefs.json.bak and the
// new one is renamed over prefs.json. At start a missing file is an empty store; an unreadable one is moved
// aside as prefs.json.corrupt-<timestamp> (never deleted) and the backup is tried; one log line says what
// happened. An unreadable prefs.json that cannot be moved aside (an immutable file) is copied aside once
// and stays in place; the backup is never replaced by it: every write reads the file in place from the
// disk before keeping it, and the copy that is to become the backup must read back whole, whatever the
// timing of the writer thread below.
//
// One copy of the game owns a data folder: the store takes an advisory lock (prefs.lock). A second copy
// started on the same folder reads the values, warns once and never writes.
//
// A failed write is not retried every frame: the end-of-frame flush tries again after kRetrySeconds or as
// soon as the values change, with one log line per run of failures.
//
// With background writes on (the game host turns them on), the end-of-frame flush only hands the text to a
// writer thread, which does the same steps in the same order; a frame never waits on the disk. Texts that
// arrive while a write is under way are coalesced (the newest one is written next), so the file only moves
// forward. Flush() and the destructor wait for the writer and write what is left: the last write completes
// at exit.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct PlayerPrefs {
  static std::string GetString(std::string_view key, std::string_view fallback = "");
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  static void Save();  // write now instead of at the end of the frame
};

namespace hoist {
class PrefsStore {
public:
  // An empty folder keeps the store in memory only (tests that do not care about the file).
  explicit PrefsStore(std::filesystem::path folder = {});
  ~PrefsStore();
  PrefsStore(PrefsStore&& other) noexcept;
  PrefsStore& operator=(PrefsStore&& other) noexcept;
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  static constexpr double kRetrySeconds = 5;

  // Reads the file (with the recovery described above). Returns the log line it wrote, if any.
  std::string Load();
  // Writes when changed; false (and one log line until the next success) when the write failed.
  bool Flush();
  // The end-of-frame write: like Flush, but after a failure it waits until `nowSeconds` is kRetrySeconds
  // past the failed attempt, unless the values changed since.
  bool FlushIfDue(double nowSeconds);
  // End-of-frame writes on a writer thread (see above). Off by default: a store written in the frame.
  void SetBackgroundWrites(bool on);
  // Waits until the writer thread has written everything handed to it, and takes its outcome.
  void WaitForWrites();
  // Changes are not reaching the disk: the last write failed, or another copy owns the folder (in the
  // browser also: the browser storage is not taking the files).
  bool savingBlocked() const;
  // Another copy of the game holds the folder's lock: this store never writes.
  bool readOnly() const { return readOnly_; }
  int writeAttempts() const { return writeAttempts_; }
  // Tests: moving a file aside fails, as for a file the game may not rename.
  static void SetMoveAsideFailsForTest(bool fails);
  // Tests: the writer thread runs `hold` before each write (to hold it back); empty for none.
  static void SetWriterHoldForTest(std::function<void()> hold);

  const std::string* Find(std::string_view key) const;
  void Set(std::string_view key, std::string_view value);
  bool Has(std::string_view key) const { return Find(key) != nullptr; }
  void Delete(std::string_view key);
  void DeleteAll();
  bool dirty() const { return dirty_; }
  const std::map<std::string, std::string, std::less<>>& values() const { return values_; }
  const std::filesystem::path& folder() const { return folder_; }
  std::filesystem::path file() const { return folder_ / "prefs.json"; }

  // Parses prefs text: a JSON object whose values are all strings. False with a reason otherwise.
  static bool Parse(std::string_view text, std::map<std::string, std::string, std::less<>>& out,
                    std::string& error);

private:
  struct Writer;
  struct WriteOutcome {
    bool ok = false;
    std::string error;                 // the log line of a failure ("prefs: cannot write ...")
    std::vector<std::string> notices;  // warnings from the way (a file kept aside)
  };
  void TakeLock();
  void ReleaseLock();
  std::string Serialise() const;
  // The disk part of a write (hoist::WriteFileAtomically: temporary file, fsync, backup, rename, folder
  // fsync). Touches no store, so the writer thread can run it.
  static WriteOutcome WriteToDisk(const std::filesystem::path& folder, const std::string& text);
  bool Apply(const WriteOutcome& outcome, double nowSeconds, bool background);
  void TakeOutcome(bool wait, double nowSeconds);

  std::filesystem::path folder_;
  std::map<std::string, std::string, std::less<>> values_;
  bool dirty_ = false;
  bool failing_ = false;
  bool readOnly_ = false;
  bool changedSinceFailure_ = false;
  double lastFailure_ = 0;
  int writeAttempts_ = 0;
  int lockFd_ = -1;
  std::unique_ptr<Writer> writer_;
};
}  // namespace hoist
