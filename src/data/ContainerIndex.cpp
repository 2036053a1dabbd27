/*
 * Tests an index against a count and logs only on failure; with a count of 0 even index 0 fails.
 */
#include "data/ContainerIndex.h"

#include <string>

#include "engine/core/Debug.h"

namespace hoist::containers {
bool CheckIndex(std::string_view what, int index, int count) {
  if (index >= 0 && index < count) return true;
  Debug::LogError(std::string(what) + ": index " + std::to_string(index) + " out of range (Count " +
                  std::to_string(count) + ")");
  return false;
}
}  // namespace hoist::containers
