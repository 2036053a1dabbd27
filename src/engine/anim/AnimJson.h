#pragma once
// Small helpers shared by the clip and controller readers: errors that name the file and the JSON path.
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/AssetCache.h"
#include "engine/core/Engine.h"
#include "engine/core/Json.h"
#include "engine/core/Resources.h"

namespace hoist::anim {

struct JsonError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Throws "<at>: <problem>" (at is "file: /json/path").
[[noreturn]] void Fail(const std::string& at, const std::string& problem);
// Reads and parses a resource; false with "<path>: <problem>".
bool ParseResource(const std::string& path, Json& out, std::string& problem);

// An asset of kind T read from a JSON file once per resolved file and kept in the engine's asset cache
// until the engine ends: `make` builds it from the parsed JSON (null with `problem`, and then the next load
// tries again). `kind` names it in "missing <kind> '<path>'".
template <class T, class Make>
T* LoadCachedAsset(const std::string& path, const char* kind, std::string& problem, Make make) {
  auto resolved = Resources::Resolve(path);
  if (!resolved) {
    problem = std::string("missing ") + kind + " '" + path + "'";
    return nullptr;
  }
  return Engine::Current()->assets().GetOrMake<T>(resolved->string(), [&]() -> std::unique_ptr<T> {
    Json j;
    if (!ParseResource(path, j, problem)) return nullptr;
    return make(j);
  });
}

}  // namespace hoist::anim
