#include "engine/anim/AnimJson.h"

#include "engine/core/Resources.h"

namespace hoist::anim {

void Fail(const std::string& at, const std::string& problem) {
  // The root of a file is written "file: " (no JSON path yet).
  bool root = at.size() >= 2 && at.compare(at.size() - 2, 2, ": ") == 0;
  throw JsonError(root ? at + problem : at + ": " + problem);
}

bool ParseResource(const std::string& path, Json& out, std::string& problem) {
  auto text = Resources::LoadText(path);
  if (!text) {
    problem = path + ": cannot be read";
    return false;
  }
  std::string why;
  if (!hoist::ParseJson(*text, out, why)) {
    problem = path + ": " + why;
    return false;
  }
  return true;
}

}  // namespace hoist::anim
