#include "engine/backend/headless/HeadlessBackend.h"

#include <cmath>

namespace hoist::backend {

std::unique_ptr<Backend> CreateHeadlessBackend(double frameSeconds, Vector2Int screen) {
  // A frame time that is not a positive number would stop the clock or run it backwards.
  if (!(frameSeconds > 0) || !std::isfinite(frameSeconds)) frameSeconds = 0.0125;
  if (screen.x <= 0 || screen.y <= 0) screen = {1080, 1920};
  return std::make_unique<HeadlessBackend>(frameSeconds, screen);
}

}  // namespace hoist::backend
