#pragma once
// Crash-safe whole-file writes: the text goes to a temporary file in the same folder, is flushed to disk,
// and is renamed over the target, so a crash or a full disk leaves either the old file or the new one,
// never half of either. With `keepBackup` the previous file is kept beside it as "<name>.bak" first. The
// one implementation of this for the game: the preference store, the score editor and the encrypted files.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace hoist {

struct AtomicWriteOptions {
  // The file being replaced stays as <path>.bak. The backup is made under a temporary name and renamed
  // over the old one, so there is always one.
  bool keepBackup = false;
  // With keepBackup: a previous file that cannot be kept does not stop the write (the old backup stays
  // as it was). Without this the write fails and the target is untouched.
  bool backupBestEffort = false;
  // With keepBackup: the copy that is to become the backup is read back and must pass this check (the
  // caller's reader: a backup is only worth keeping if it can be restored). A copy that does not read back
  // whole, or fails the check, never replaces the old backup; it counts as a backup that cannot be kept.
  std::function<bool(std::string_view)> backupCheck = nullptr;
};

// False (and the reason in `error`) when the folder does not exist or any step fails; the target is then
// untouched and the temporary file removed. `cause`, when given, receives the system's words for what
// went wrong alone ("Permission denied"), for a caller that writes its own message.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view text, AtomicWriteOptions options,
                         std::string& error, std::string* cause = nullptr);
// Where WriteFileAtomically keeps the previous file.
std::filesystem::path BackupPathFor(const std::filesystem::path& path);
// The temporary file of one write to `path`: "<path>.tmp-<pid>-<n>", never the same twice in a process,
// so writes from two threads or two processes never share one.
std::filesystem::path TempPathFor(const std::filesystem::path& path);

// Renames `from` to `to` (std::filesystem::rename), honouring SetImmutableFileForTest.
// Reads a whole file as bytes; false when it cannot be opened or read.
bool ReadWholeFile(const std::filesystem::path& path, std::string& out);

void RenameFile(const std::filesystem::path& from, const std::filesystem::path& to, std::error_code& ec);
// Tests: the file at `path` behaves as an immutable one (chattr +i): it cannot be renamed, replaced or
// hard-linked; reading and copying it still work. An empty path turns it off.
void SetImmutableFileForTest(const std::filesystem::path& path);

}  // namespace hoist
