/*
 * Passes media log lines to the engine log and remembers the keys already reported.
 */
#include "engine/render/MediaLog.h"

#include <mutex>
#include <set>
#include <string>

#include "engine/core/Debug.h"

namespace hoist::media {

void Log(std::string_view line) { Debug::Log(line); }
void LogError(std::string_view line) { Debug::LogError(line); }

void LogErrorOnce(std::string_view key, std::string_view line) {
  static std::mutex m;
  static std::set<std::string, std::less<>> seen;
  {
    // Finding and adding the key under one lock lets a single thread report it; the lock ends
    // before logging.
    std::lock_guard lock(m);
    if (seen.find(key) != seen.end()) return;
    seen.emplace(key);
  }
  LogError(line);
}

}  // namespace hoist::media
