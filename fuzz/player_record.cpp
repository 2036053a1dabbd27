// libFuzzer entry: any stored text must read as a player record without a crash, and whatever was read
// must save and read back to the same record with the same text (parse -> save -> parse is stable).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/PlayerStorageData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  PlayerStorageData first;
  std::string problem;
  const auto result = PlayerStorageData::FromJson(text, first, &problem);
  if (result == PlayerStorageData::ReadResult::Unreadable && !(first == PlayerStorageData{})) __builtin_trap();
  if (result != PlayerStorageData::ReadResult::Ok && problem.empty()) __builtin_trap();
  const std::string saved = first.ToJson();
  PlayerStorageData second;
  if (PlayerStorageData::FromJson(saved, second) != PlayerStorageData::ReadResult::Ok) __builtin_trap();
  if (!(second == first)) __builtin_trap();
  if (second.ToJson() != saved) __builtin_trap();
  return 0;
}
