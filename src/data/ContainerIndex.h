#pragma once
// Index checks shared by the named containers. A look-up by an index that must be valid and is not is a
// data fault in the scene: it logs an error line naming the container, and the caller returns a neutral value.
#include <string_view>

namespace hoist::containers {
// True when 0 <= index < count; otherwise logs "<what>: index <index> out of range (Count <count>)".
bool CheckIndex(std::string_view what, int index, int count);
}  // namespace hoist::containers
