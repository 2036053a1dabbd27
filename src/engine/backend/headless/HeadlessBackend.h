#pragma once
// The headless backend: a fixed frame time, no window and no events of its own. Input comes from replays,
// the autoplay bot and tests; nothing is drawn and frames are not paced.
#include "engine/core/Backend.h"

namespace hoist::backend {

class HeadlessBackend final : public Backend {
public:
  HeadlessBackend(double frameSeconds, Vector2Int screen) : frameSeconds_(frameSeconds), screen_(screen) {}

  const char* name() const override { return "headless"; }
  double FrameSeconds() override { return frameSeconds_; }
  void PollEvents(std::vector<hoist::InputEvent>&) override {}
  Vector2Int screenSize() const override { return screen_; }

private:
  double frameSeconds_;
  Vector2Int screen_;
};

}  // namespace hoist::backend
