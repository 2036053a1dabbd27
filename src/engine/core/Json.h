#pragma once
// JSON for the game and the engine. `Json` keeps keys in the order they were written (records and scene
// files read like their declarations). `JsonF` stores floats as float, so a record field holding 0.1f prints
// as 0.1 instead of 0.10000000149011612.
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/JsonFwd.h"

namespace hoist {
// The shortest decimal that reads back as the same float (0.1f -> 0.1), as a double for `Json`.
double ShortestDouble(float f);
// Parses `text`; on failure returns false and sets `error` to "line L, column C: <what>".
bool ParseJson(std::string_view text, Json& out, std::string& error);

// A number token of a JSON text (outside strings) that does not fit a double, such as 1e400.
struct NumberSpan {
  size_t offset = 0;
  size_t length = 0;
};
std::vector<NumberSpan> OutOfRangeNumbers(std::string_view text);
// "line L, column C" of a byte offset (both counted from 1).
std::string LineColumn(std::string_view text, size_t offset);
}  // namespace hoist
