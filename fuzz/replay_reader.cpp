// libFuzzer entry: any bytes as a replay file parse without a crash; a file that parses gives events in
// time order on the screen, and writing its events out again reads back to the same events.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Replay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  hoist::ReplayFile file;
  std::string error;
  if (!hoist::ParseReplay(text, "fuzz", file, error)) {
    if (error.rfind("fuzz: line ", 0) != 0) __builtin_trap();
    return 0;
  }
  std::string again = "hoist-replay 1\n";
  double last = 0;
  for (const auto& e : file.events) {
    if (e.time < last) __builtin_trap();
    last = e.time;
    if (e.event.x < 0 || e.event.x > 1080 || e.event.y < 0 || e.event.y > 1920) __builtin_trap();
    again += hoist::FormatReplayEvent(e) + "\n";
  }
  hoist::ReplayFile second;
  if (!hoist::ParseReplay(again, "again", second, error)) __builtin_trap();
  if (second.events.size() != file.events.size()) __builtin_trap();
  for (size_t i = 0; i < file.events.size(); ++i) {
    const auto& a = file.events[i];
    const auto& b = second.events[i];
    if (a.time != b.time || a.event.type != b.event.type || a.event.x != b.event.x || a.event.y != b.event.y ||
        a.event.fingerId != b.event.fingerId || a.event.key != b.event.key)
      __builtin_trap();
  }
  return 0;
}
