#pragma once
// The "is the pointer over UI" answers of one frame (EventSystem::IsPointerOverGameObject), kept by the
// engine (Engine::overUi()) so every component's Update in a frame hears the same answer.
#include <cstddef>
#include <vector>

#include "engine/core/Math.h"

namespace hoist {

struct OverUiCache {
  int frame = -1;        // the frame the answers belong to
  size_t objects = 0;    // the scene's object count then: an object made or freed since throws them away
  struct Entry {
    Vector2 position;    // screen pixels
    bool over;
  };
  std::vector<Entry> entries;  // one per point asked about; cleared (capacity kept) each frame
};

}  // namespace hoist
