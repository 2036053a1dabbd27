#pragma once
// Small helpers shared by the clip and controller readers: errors that name the file and the JSON path.
#include <stdexcept>
#include <string>

#include "engine/core/Json.h"

namespace hoist::anim {

struct JsonError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Throws "<at>: <problem>" (at is "file: /json/path").
[[noreturn]] void Fail(const std::string& at, const std::string& problem);
// Reads and parses a resource; false with "<path>: <problem>".
bool ParseResource(const std::string& path, Json& out, std::string& problem);

}  // namespace hoist::anim
