#pragma once
// Log lines of the media layer (images, fonts, sounds): the engine log, each distinct problem once.
#include <string_view>

namespace hoist::media {
void Log(std::string_view line);
void LogError(std::string_view line);
// Logs `line` as an error the first time `key` is seen in this process; later calls with the same key are quiet.
void LogErrorOnce(std::string_view key, std::string_view line);
}  // namespace hoist::media
