#include "engine/core/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace fs = std::filesystem;

namespace hoist {

namespace {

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

bool WriteFileAtomically(const fs::path& path, std::string_view text, AtomicWriteOptions options,
                         std::string& error) {
  std::error_code ec;
  fs::path folder = path.parent_path();
  if (folder.empty()) folder = ".";
  if (!fs::is_directory(folder, ec)) {
    error = "the folder " + folder.string() + " does not exist";
    return false;
  }
  if (fs::is_directory(path, ec)) {
    error = path.string() + " is a folder";
    return false;
  }
  fs::path temp = path;
  temp += ".tmp" + std::to_string(::getpid());
  if (!WriteAndSync(temp, text, error)) {
    fs::remove(temp, ec);
    error = "cannot write " + temp.string() + ": " + error;
    return false;
  }
  if (options.keepBackup && fs::is_regular_file(path, ec)) {
    // A hard link keeps the old file's bytes under the backup name without copying them; the rename below
    // then only swaps the name over to the new text.
    const fs::path backup = BackupPathFor(path);
    fs::remove(backup, ec);
    ec.clear();
    fs::create_hard_link(path, backup, ec);
    if (ec) {
      ec.clear();
      fs::copy_file(path, backup, fs::copy_options::overwrite_existing, ec);
      if (ec) {
        error = "cannot keep the previous file as " + backup.string() + ": " + ec.message();
        fs::remove(temp, ec);
        return false;
      }
    }
  }
  fs::rename(temp, path, ec);
  if (ec) {
    error = "cannot replace " + path.string() + ": " + ec.message();
    fs::remove(temp, ec);
    return false;
  }
  SyncFolder(folder);
  return true;
}

}  // namespace hoist
