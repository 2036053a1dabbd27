/*
 * Replaces a file by renaming a finished, synced temporary over it, and can first turn the old
 * file into a backup by the same link-or-copy and rename steps. WriteFileAtomically drives the
 * helpers in a fixed order: write and sync the temporary, put the backup in place, rename over the
 * target, sync the folder. The target's name is touched only by that last rename, so earlier
 * failures just remove temporaries. Renames and links consult one mutex-guarded test path that can
 * make them refuse.
 */
#include "engine/core/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace hoist {

namespace {

// On failure a partly written file may stay at `p`; the caller removes it.
bool WriteAndSync(const fs::path& p, std::string_view data, std::string& error) {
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
    // A write may take fewer bytes than asked: if 4 of 10 go out, the next round offers the
    // remaining 6 from offset 4.
    done += static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0) {
    error = std::strerror(errno);
    ::close(fd);
    return false;
  }
  // A file system may report a delayed write error only at close, so success waits for it.
  if (::close(fd) != 0) {
    error = std::strerror(errno);
    return false;
  }
  return true;
}

std::mutex g_immutableMutex;
fs::path g_immutable;

bool IsImmutable(const fs::path& p) {
  std::lock_guard<std::mutex> lock(g_immutableMutex);
  // Paths compare by their text, so "./a" does not match "a".
  return !g_immutable.empty() && p == g_immutable;
}

void LinkFile(const fs::path& from, const fs::path& to, std::error_code& ec) {
  if (IsImmutable(from)) ec = std::make_error_code(std::errc::operation_not_permitted);
  else fs::create_hard_link(from, to, ec);
}

void SyncFolder(const fs::path& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

}  // namespace

fs::path BackupPathFor(const fs::path& path) {
  fs::path backup = path;
  backup += ".bak";
  return backup;
}

fs::path TempPathFor(const fs::path& path) {
  static std::atomic<int> counter{0};
  fs::path temp = path;
  // For "prefs.json" in process 4242 the first name is "prefs.json.tmp-4242-1". The counter is
  // atomic because threads share it.
  temp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
  return temp;
}

void RenameFile(const fs::path& from, const fs::path& to, std::error_code& ec) {
  if (IsImmutable(from) || IsImmutable(to)) ec = std::make_error_code(std::errc::operation_not_permitted);
  else fs::rename(from, to, ec);
}

void SetImmutableFileForTest(const fs::path& path) {
  std::lock_guard<std::mutex> lock(g_immutableMutex);
  g_immutable = path;
}

bool WriteFileAtomically(const fs::path& path, std::string_view text, AtomicWriteOptions options,
                         std::string& error, std::string* cause) {
  std::string why;
  auto fail = [&](std::string message) {
    error = std::move(message);
    if (cause) *cause = why;
    return false;
  };
  std::error_code ec;
  fs::path folder = path.parent_path();
  // A bare name such as "a.txt" has an empty parent path, which would fail the folder check below.
  if (folder.empty()) folder = ".";
  if (!fs::is_directory(folder, ec)) {
    why = std::strerror(ENOENT);
    return fail("the folder " + folder.string() + " does not exist");
  }
  if (fs::is_directory(path, ec)) {
    why = std::strerror(EISDIR);
    return fail(path.string() + " is a folder");
  }
  const fs::path temp = TempPathFor(path);
  if (!WriteAndSync(temp, text, why)) {
    fs::remove(temp, ec);
    return fail("cannot write " + temp.string() + ": " + why);
  }
  if (options.keepBackup && fs::is_regular_file(path, ec)) {
    // A hard link keeps the old file's bytes under a temporary name without copying them; one rename then
    // puts it in place of the old backup.
    const fs::path backup = BackupPathFor(path);
    const fs::path backupTemp = TempPathFor(backup);
    ec.clear();
    std::string refused;  // why the previous file is not worth keeping, when it is not
    LinkFile(path, backupTemp, ec);
    if (ec) {
      ec.clear();
      fs::copy_file(path, backupTemp, fs::copy_options::overwrite_existing, ec);
    }
    if (!ec && options.backupCheck) {
      // What is about to become the backup is checked as it lies on the disk, not as the caller last
      // saw the file: whatever happened to the file since, an unreadable one never replaces a good backup.
      std::string kept;
      if (!ReadWholeFile(backupTemp, kept)) refused = "it does not read back";
      else if (!options.backupCheck(kept)) refused = "it does not read back whole";
    }
    if (!ec && refused.empty()) RenameFile(backupTemp, backup, ec);
    if (ec || !refused.empty()) {
      why = refused.empty() ? ec.message() : refused;
      fs::remove(backupTemp, ec);
      // With best effort the write goes on and the old backup stays; otherwise the new text is
      // dropped too.
      if (!options.backupBestEffort) {
        fs::remove(temp, ec);
        return fail("cannot keep the previous file as " + backup.string() + ": " + why);
      }
    }
    ec.clear();
  }
  // If this fails, the backup may already have been replaced, by the same bytes the target still
  // holds.
  RenameFile(temp, path, ec);
  if (ec) {
    why = ec.message();
    fs::remove(temp, ec);
    return fail("cannot replace " + path.string() + ": " + why);
  }
  // The rename itself reaches the disk with the folder's entry, so the folder is synced after it.
  SyncFolder(folder);
  return true;
}

bool ReadWholeFile(const fs::path& p, std::string& out) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  // An empty file sets failbit on `ss`, not on `in`, so it reads as success with empty text.
  ss << in.rdbuf();
  if (in.bad()) return false;
  out = ss.str();
  return true;
}

}  // namespace hoist
