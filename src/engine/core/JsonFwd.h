#pragma once
// The names of the game's JSON types without the JSON library itself: enough to pass a `Json&` through
// a header. A file that reads, writes or builds JSON includes engine/core/Json.h.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

// Keeps keys in the order they were written (records and scene files read like their declarations).
using Json = nlohmann::ordered_json;
// Stores floats as float, so a record field holding 0.1f prints as 0.1 instead of 0.10000000149011612.
using JsonF = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t,
                                   std::uint64_t, float>;
