#pragma once
// Small helpers shared by the clip and controller readers: errors that name the file and the JSON path.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>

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

// An asset of kind T read once per resolved file and kept for the process's life: `make` builds it from
// the parsed JSON (null with `problem`). `kind` names it in "missing <kind> '<path>'".
template <class T, class Make>
T* LoadCachedAsset(const std::string& path, const char* kind, std::string& problem, Make make) {
  static std::mutex mutex;
  static std::map<std::string, std::unique_ptr<T>, std::less<>> cache;  // by resolved file
  auto resolved = Resources::Resolve(path);
  if (!resolved) {
    problem = std::string("missing ") + kind + " '" + path + "'";
    return nullptr;
  }
  std::string key = resolved->string();
  std::lock_guard lock(mutex);
  if (auto it = cache.find(key); it != cache.end()) return it->second.get();
  Json j;
  if (!ParseResource(path, j, problem)) return nullptr;
  std::unique_ptr<T> asset = make(j);
  if (!asset) return nullptr;
  T* raw = asset.get();
  cache[key] = std::move(asset);
  return raw;
}

}  // namespace hoist::anim
