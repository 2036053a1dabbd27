#pragma once
// Crash-safe whole-file writes: the text goes to a temporary file in the same folder, is flushed to disk,
// and is renamed over the target, so a crash or a full disk leaves either the old file or the new one,
// never half of either. With `keepBackup` the previous file is kept beside it as "<name>.bak" first.
#include <filesystem>
#include <string>
#include <string_view>

namespace hoist {

struct AtomicWriteOptions {
  bool keepBackup = false;  // the file being replaced stays as <path>.bak
};

// False (and the reason in `error`) when the folder does not exist or any step fails; the target is then
// untouched and the temporary file removed.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view text, AtomicWriteOptions options,
                         std::string& error);
// Where WriteFileAtomically keeps the previous file.
std::filesystem::path BackupPathFor(const std::filesystem::path& path);

}  // namespace hoist
