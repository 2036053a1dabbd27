#include "engine/core/PlayerPrefs.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/Json.h"

#ifdef __EMSCRIPTEN__
#include "engine/backend/web/WebHost.h"
#endif

namespace fs = std::filesystem;

namespace hoist {

PrefsStore::PrefsStore(fs::path folder) : folder_(std::move(folder)) {}

PrefsStore::~PrefsStore() { ReleaseLock(); }

PrefsStore::PrefsStore(PrefsStore&& other) noexcept { *this = std::move(other); }

PrefsStore& PrefsStore::operator=(PrefsStore&& other) noexcept {
  if (this == &other) return *this;
  ReleaseLock();
  folder_ = std::move(other.folder_);
  values_ = std::move(other.values_);
  dirty_ = other.dirty_;
  failing_ = other.failing_;
  readOnly_ = other.readOnly_;
  mainBad_ = other.mainBad_;
  changedSinceFailure_ = other.changedSinceFailure_;
  lastFailure_ = other.lastFailure_;
  writeAttempts_ = other.writeAttempts_;
  tempCounter_ = other.tempCounter_;
  lockFd_ = other.lockFd_;
  other.lockFd_ = -1;
  return *this;
}

void PrefsStore::TakeLock() {
  if (lockFd_ >= 0 || folder_.empty()) return;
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

fs::path PrefsStore::TempName(const char* base) {
  return folder_ / (std::string(base) + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++tempCounter_));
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

static bool ReadWhole(const fs::path& p, std::string& out) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) return false;
  out = ss.str();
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
  else fs::rename(file, aside, ec);
  return aside;
}

std::string PrefsStore::Load() {
  values_.clear();
  dirty_ = false;
  mainBad_ = false;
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
    if (ReadWhole(file, text) && Parse(text, values_, error)) return {};
    values_.clear();
    if (error.empty()) error = "cannot be read";
    line = "prefs: " + file.string() + " is unreadable (" + error + ")";
    if (mayMove) {
      // Keep the unreadable file for a human to look at; never delete it.
      fs::path aside = MoveAside(file, ec);
      if (ec) {
        mainBad_ = true;
        line += "; could not move it aside (" + ec.message() + "), it stays in place and the backup is left untouched";
      } else {
        line += "; moved aside to " + aside.filename().string();
      }
    }
  }
  std::string btext, berror;
  if (fs::exists(backup, ec)) {
    if (ReadWhole(backup, btext) && Parse(btext, values_, berror)) {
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

static bool WriteAndSync(const fs::path& p, const std::string& data, std::string& error) {
  int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = std::strerror(errno);
      ::close(fd);
      return false;
    }
    done += static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0) {
    error = std::strerror(errno);
    ::close(fd);
    return false;
  }
  if (::close(fd) != 0) {
    error = std::strerror(errno);
    return false;
  }
  return true;
}

static void SyncFolder(const fs::path& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

bool PrefsStore::FlushIfDue(double nowSeconds) {
  if (!dirty_) return true;
  if (readOnly_) return false;
  if (failing_ && !changedSinceFailure_ && nowSeconds - lastFailure_ < kRetrySeconds) return false;
  const bool ok = Flush();
  if (!ok) lastFailure_ = nowSeconds;
  return ok;
}

bool PrefsStore::Flush() {
  if (!dirty_) return true;
  if (folder_.empty()) {
    dirty_ = false;
    return true;
  }
  if (readOnly_) return false;
  ++writeAttempts_;
  changedSinceFailure_ = false;
  Json j = Json::object();
  for (const auto& [k, v] : values_) j[k] = v;
  std::string text = j.dump(1, '\t', false, Json::error_handler_t::replace);
  std::error_code ec;
  const fs::path file = this->file();
  if (!fs::is_directory(folder_, ec) && !fs::create_directories(folder_, ec) && ec) {
    // Say why the folder is missing rather than the "No such file" of the write that follows.
    if (!failing_) Debug::LogError("prefs: cannot write " + file.string() + ": cannot create the folder: " + ec.message());
    failing_ = true;
    return false;
  }
  const fs::path tmp = TempName("prefs.json");
  const fs::path backup = folder_ / "prefs.json.bak";
  std::string error;
  if (mainBad_) {
    // The unreadable file could not be moved aside at start; try again before it is replaced, and keep
    // at least a copy of it. The backup stays as it is either way.
    fs::path aside = MoveAside(file, ec);
    if (ec) {
      ec.clear();
      fs::copy_file(file, aside, ec);
    }
    if (!ec) Debug::LogWarning("prefs: the unreadable " + file.string() + " is kept as " + aside.filename().string());
    ec.clear();
  }
  bool ok = WriteAndSync(tmp, text, error);
  if (ok && !mainBad_ && fs::exists(file, ec)) {
    // The current file is good (an unreadable one is moved aside at start): it becomes the backup. The
    // old backup is replaced in one rename, so there is always one.
    const fs::path bakTmp = TempName("prefs.json.bak");
    ec.clear();
    fs::create_hard_link(file, bakTmp, ec);
    if (ec) {
      ec.clear();
      fs::copy_file(file, bakTmp, fs::copy_options::overwrite_existing, ec);
    }
    if (!ec) fs::rename(bakTmp, backup, ec);
    if (ec) fs::remove(bakTmp, ec);
    ec.clear();
  }
  if (ok) {
    fs::rename(tmp, file, ec);
    if (ec) {
      ok = false;
      error = ec.message();
    }
  }
  if (!ok) {
    fs::remove(tmp, ec);
    if (!failing_) Debug::LogError("prefs: cannot write " + file.string() + ": " + error);
    failing_ = true;
    return false;
  }
  SyncFolder(folder_);
  mainBad_ = false;
#ifdef __EMSCRIPTEN__
  web::PersistDataFolder();  // in the browser a file is kept only once it reaches IndexedDB
#endif
  failing_ = false;
  dirty_ = false;
  return true;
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
