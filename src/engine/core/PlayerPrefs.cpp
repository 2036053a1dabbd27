#include "engine/core/PlayerPrefs.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/core/AtomicFile.h"
#include "engine/core/Engine.h"
#include "engine/core/Json.h"

#ifdef __EMSCRIPTEN__
#include "engine/backend/web/WebHost.h"
#endif

namespace fs = std::filesystem;

namespace hoist {

namespace {
std::function<void()> g_writerHold;  // tests: runs on the writer thread before each write
}  // namespace

void PrefsStore::SetWriterHoldForTest(std::function<void()> hold) { g_writerHold = std::move(hold); }

// The writer thread of background writes. A job carries everything it needs (the folder, the text), so
// the thread never touches the store.
struct PrefsStore::Writer {
  std::mutex mutex;
  std::condition_variable wake, idle;
  bool has = false;  // a text waits (a newer one replaces it: writes are coalesced)
  fs::path folder;
  std::string text;
  bool busy = false;
  bool stop = false;
  bool hasOutcome = false;
  WriteOutcome outcome;
  std::thread thread;

  Writer() : thread([this] { Run(); }) {}
  ~Writer() {
    {
      std::lock_guard<std::mutex> lock(mutex);
      stop = true;  // what waits is written first
    }
    wake.notify_all();
    thread.join();
  }
  void Run() {
    std::unique_lock<std::mutex> lock(mutex);
    while (true) {
      wake.wait(lock, [&] { return has || stop; });
      if (!has) return;
      fs::path f = folder;
      std::string t = std::move(text);
      has = false;
      busy = true;
      lock.unlock();
      if (g_writerHold) g_writerHold();
      WriteOutcome o = WriteToDisk(f, t);
      lock.lock();
      busy = false;
      for (auto& n : o.notices) outcome.notices.push_back(std::move(n));
      outcome.ok = o.ok;
      outcome.error = std::move(o.error);
      hasOutcome = true;
      idle.notify_all();
    }
  }
};

PrefsStore::PrefsStore(fs::path folder) : folder_(std::move(folder)) {}

PrefsStore::~PrefsStore() {
  writer_.reset();  // finishes the writes handed over, while the folder's lock is still held
  ReleaseLock();
}

PrefsStore::PrefsStore(PrefsStore&& other) noexcept { *this = std::move(other); }

PrefsStore& PrefsStore::operator=(PrefsStore&& other) noexcept {
  if (this == &other) return *this;
  writer_.reset();
  ReleaseLock();
  folder_ = std::move(other.folder_);
  values_ = std::move(other.values_);
  dirty_ = other.dirty_;
  failing_ = other.failing_;
  readOnly_ = other.readOnly_;
  changedSinceFailure_ = other.changedSinceFailure_;
  lastFailure_ = other.lastFailure_;
  writeAttempts_ = other.writeAttempts_;
  lockFd_ = other.lockFd_;
  other.lockFd_ = -1;
  writer_ = std::move(other.writer_);  // its jobs carry their own folder: it does not care which store owns it
  return *this;
}

void PrefsStore::SetBackgroundWrites(bool on) {
#ifdef __EMSCRIPTEN__
  on = false;  // the browser build has no threads: its writes stay at the end of the frame
#endif
  if (on == (writer_ != nullptr)) return;
  if (on) {
    writer_ = std::make_unique<Writer>();
  } else {
    TakeOutcome(true, lastFailure_);
    writer_.reset();
  }
}

void PrefsStore::WaitForWrites() { TakeOutcome(true, lastFailure_); }

void PrefsStore::TakeOutcome(bool wait, double nowSeconds) {
  if (!writer_) return;
  WriteOutcome o;
  {
    std::unique_lock<std::mutex> lock(writer_->mutex);
    if (wait) writer_->idle.wait(lock, [&] { return !writer_->has && !writer_->busy; });
    if (!writer_->hasOutcome) return;
    o = std::move(writer_->outcome);
    writer_->outcome = WriteOutcome{};
    writer_->hasOutcome = false;
  }
  Apply(o, nowSeconds, true);
}

bool PrefsStore::savingBlocked() const {
#ifdef __EMSCRIPTEN__
  if (!folder_.empty() && web::SavesFailing()) return true;  // the files are written but the browser keeps none
#endif
  return failing_ || readOnly_;
}

void PrefsStore::TakeLock() {
  if (lockFd_ >= 0 || folder_.empty()) return;
#ifdef __EMSCRIPTEN__
  // The browser's file lock always succeeds; the page says which tab holds the saves.
  if (!web::OwnsSaveFolder()) {
    readOnly_ = true;
    Debug::LogWarning("prefs: another tab of the game is using the saves; this one runs without saving");
    return;
  }
#endif
  std::error_code ec;
  fs::create_directories(folder_, ec);
  const fs::path lock = folder_ / "prefs.lock";
  int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) fd = ::open(lock.c_str(), O_RDONLY | O_CLOEXEC);
  // No lock file at all (a folder we cannot write): writes will fail and say so; nothing to guard.
  if (fd < 0) return;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK) {
      readOnly_ = true;
      Debug::LogWarning("prefs: another copy of the game is using " + folder_.string() +
                        "; this one runs without saving");
    }
    return;
  }
  lockFd_ = fd;
}

void PrefsStore::ReleaseLock() {
  if (lockFd_ < 0) return;
  ::close(lockFd_);  // closing the descriptor drops the lock
  lockFd_ = -1;
}

bool PrefsStore::Parse(std::string_view text, std::map<std::string, std::string, std::less<>>& out,
                       std::string& error) {
  Json j;
  if (!ParseJson(text, j, error)) return false;
  if (!j.is_object()) {
    error = "not a JSON object";
    return false;
  }
  std::map<std::string, std::string, std::less<>> values;
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (!it.value().is_string()) {
      error = "value of \"" + it.key() + "\" is not a string";
      return false;
    }
    values[it.key()] = it.value().get<std::string>();
  }
  out = std::move(values);
  return true;
}

static std::string Timestamp() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

static bool g_moveAsideFails = false;
void PrefsStore::SetMoveAsideFailsForTest(bool fails) { g_moveAsideFails = fails; }

// Renames `file` to "<name>.corrupt-<timestamp>" next to it (a free name); returns the new path.
static fs::path MoveAside(const fs::path& file, std::error_code& ec) {
  const std::string base = file.filename().string() + ".corrupt-" + Timestamp();
  fs::path aside = file.parent_path() / base;
  for (int n = 1; fs::exists(aside, ec); ++n) aside = file.parent_path() / (base + "-" + std::to_string(n));
  ec.clear();
  if (g_moveAsideFails) ec = std::make_error_code(std::errc::operation_not_permitted);
  else RenameFile(file, aside, ec);
  return aside;
}

// A copy of the unreadable `file` (whose bytes are `bytes`) already kept beside it, if any: an unreadable
// file that cannot be moved aside is copied once, not once per write that finds it still in place.
static bool AlreadyKept(const fs::path& file, const std::string& bytes) {
  const std::string prefix = file.filename().string() + ".corrupt-";
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(file.parent_path(), ec)) {
    if (e.path().filename().string().rfind(prefix, 0) != 0) continue;
    std::error_code sizeEc;
    if (fs::file_size(e.path(), sizeEc) != bytes.size() || sizeEc) continue;
    std::string kept;
    if (ReadWholeFile(e.path(), kept) && kept == bytes) return true;
  }
  return false;
}

std::string PrefsStore::Load() {
  values_.clear();
  dirty_ = false;
  if (folder_.empty()) return {};
  TakeLock();
  const fs::path file = this->file();
  const fs::path backup = folder_ / "prefs.json.bak";
  std::error_code ec;
  if (lockFd_ >= 0) {
    // Temporary files left by a copy that was killed while writing; ours are named afresh.
    for (const auto& e : fs::directory_iterator(folder_, ec))
      if (e.path().filename().string().rfind("prefs.json.tmp", 0) == 0 ||
          e.path().filename().string().rfind("prefs.json.bak.tmp", 0) == 0)
        fs::remove(e.path(), ec);
    ec.clear();
  }
  // A second copy only reads: the files belong to the copy that holds the lock.
  const bool mayMove = !readOnly_;
  std::string text, error, line;
  bool exists = fs::exists(file, ec);
  if (exists) {
    if (ReadWholeFile(file, text) && Parse(text, values_, error)) return {};
    values_.clear();
    if (error.empty()) error = "cannot be read";
    line = "prefs: " + file.string() + " is unreadable (" + error + ")";
    if (mayMove) {
      // Keep the unreadable file for a human to look at; never delete it.
      fs::path aside = MoveAside(file, ec);
      if (ec) {
        line += "; could not move it aside (" + ec.message() + "), it stays in place and the backup is left untouched";
      } else {
        line += "; moved aside to " + aside.filename().string();
      }
    }
  }
  std::string btext, berror;
  if (fs::exists(backup, ec)) {
    if (ReadWholeFile(backup, btext) && Parse(btext, values_, berror)) {
      line += (line.empty() ? "prefs: " + file.string() + " is missing" : std::string()) +
              "; restored from prefs.json.bak";
      dirty_ = mayMove;  // write the restored values back as the main file
    } else {
      values_.clear();
      line += (line.empty() ? "prefs: " + file.string() + " is missing" : std::string()) +
              "; the backup is unreadable too (" + (berror.empty() ? std::string("cannot be read") : berror) + ")";
      if (mayMove) {
        // The next write would replace the backup: keep the unreadable one aside as well.
        fs::path aside = MoveAside(backup, ec);
        if (ec) line += ", could not move it aside (" + ec.message() + ")";
        else line += ", moved aside to " + aside.filename().string();
      }
      line += ", starting empty";
    }
  } else if (!line.empty()) {
    line += "; no backup, starting empty";
  }
  if (!line.empty()) Debug::LogWarning(line);
  return line;
}

bool PrefsStore::FlushIfDue(double nowSeconds) {
  TakeOutcome(false, nowSeconds);
  if (!dirty_) return true;
  if (readOnly_) return false;
  if (failing_ && !changedSinceFailure_ && nowSeconds - lastFailure_ < kRetrySeconds) return false;
  if (!writer_ || folder_.empty()) {
    const bool ok = Flush();
    if (!ok) lastFailure_ = nowSeconds;
    return ok;
  }
  // Handed to the writer thread: the frame goes on at once. A failure comes back at a later frame, which
  // marks the values unwritten again and backs off as above.
  ++writeAttempts_;
  changedSinceFailure_ = false;
  {
    std::lock_guard<std::mutex> lock(writer_->mutex);
    writer_->folder = folder_;
    writer_->text = Serialise();
    writer_->has = true;
  }
  writer_->wake.notify_one();
  dirty_ = false;
  return true;
}

std::string PrefsStore::Serialise() const {
  Json j = Json::object();
  for (const auto& [k, v] : values_) j[k] = v;
  return j.dump(1, '\t', false, Json::error_handler_t::replace);
}

bool PrefsStore::Flush() {
  TakeOutcome(true, lastFailure_);
  if (!dirty_) return true;
  if (folder_.empty()) {
    dirty_ = false;
    return true;
  }
  if (readOnly_) return false;
  ++writeAttempts_;
  changedSinceFailure_ = false;
  return Apply(WriteToDisk(folder_, Serialise()), lastFailure_, false);
}

bool PrefsStore::Apply(const WriteOutcome& outcome, double nowSeconds, bool background) {
  for (const auto& n : outcome.notices) Debug::LogWarning(n);
  if (!outcome.ok) {
    if (!failing_ && !outcome.error.empty()) Debug::LogError(outcome.error);
    failing_ = true;
    if (background) {
      dirty_ = true;  // not on the disk: written again after the back-off or the next change
      lastFailure_ = nowSeconds;
    }
    return false;
  }
#ifdef __EMSCRIPTEN__
  web::PersistDataFolder();  // in the browser a file is kept only once it reaches IndexedDB
#endif
  failing_ = false;
  if (!background) dirty_ = false;
  return true;
}

static bool ReadsBackWhole(std::string_view text) {
  std::map<std::string, std::string, std::less<>> values;
  std::string error;
  return PrefsStore::Parse(text, values, error);
}

PrefsStore::WriteOutcome PrefsStore::WriteToDisk(const fs::path& folder, const std::string& text) {
  WriteOutcome out;
  std::error_code ec;
  const fs::path file = folder / "prefs.json";
  if (!fs::is_directory(folder, ec) && !fs::create_directories(folder, ec) && ec) {
    // Say why the folder is missing rather than the "No such file" of the write that follows.
    out.error = "prefs: cannot write " + file.string() + ": cannot create the folder: " + ec.message();
    return out;
  }
  // Whether the file in place is sound is read from the disk at every write, never carried in a flag: a
  // flag set at start and cleared when a write is handed over is stale for every write handed over before
  // the outcome of an earlier one came back.
  std::string current;
  const bool present = fs::exists(file, ec);
  const bool bad = present && !(ReadWholeFile(file, current) && ReadsBackWhole(current));
  if (bad) {
    // An unreadable file that could not be moved aside at start: try again before it is replaced, and keep
    // at least one copy of it. It never becomes the backup.
    fs::path aside = MoveAside(file, ec);
    if (ec && !AlreadyKept(file, current)) {
      ec.clear();
      fs::copy_file(file, aside, ec);
      if (!ec) out.notices.push_back("prefs: the unreadable " + file.string() + " is kept as " + aside.filename().string());
    } else if (!ec) {
      out.notices.push_back("prefs: the unreadable " + file.string() + " is moved aside to " + aside.filename().string());
    }
    ec.clear();
  }
  // A sound current file becomes the backup, and the old backup is replaced in one rename, so there is
  // always one; the copy is read back and parsed first, so a file that went bad since it was looked at
  // never replaces a good backup. Failing to keep it does not stop the write.
  const AtomicWriteOptions options{.keepBackup = !bad, .backupBestEffort = true, .backupCheck = ReadsBackWhole};
  std::string error, cause;
  if (!WriteFileAtomically(file, text, options, error, &cause)) {
    out.error = "prefs: cannot write " + file.string() + ": " + cause;
    return out;
  }
  out.ok = true;
  return out;
}

const std::string* PrefsStore::Find(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

void PrefsStore::Set(std::string_view key, std::string_view value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::string(value));
  } else {
    if (it->second == value) return;
    it->second.assign(value);
  }
  dirty_ = true;
  changedSinceFailure_ = true;
}

void PrefsStore::Delete(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  dirty_ = true;
  changedSinceFailure_ = true;
}

void PrefsStore::DeleteAll() {
  if (values_.empty()) return;
  values_.clear();
  dirty_ = true;
  changedSinceFailure_ = true;
}

}  // namespace hoist

static hoist::PrefsStore& P() { return Engine::Current()->prefs(); }

std::string PlayerPrefs::GetString(std::string_view key, std::string_view fallback) {
  const std::string* v = P().Find(key);
  return v ? *v : std::string(fallback);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) { P().Set(key, value); }
bool PlayerPrefs::HasKey(std::string_view key) { return P().Has(key); }
void PlayerPrefs::DeleteKey(std::string_view key) { P().Delete(key); }
void PlayerPrefs::DeleteAll() { P().DeleteAll(); }
void PlayerPrefs::Save() { P().Flush(); }
