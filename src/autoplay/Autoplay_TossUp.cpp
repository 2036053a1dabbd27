// The autoplay bot in the toss game: it taps as a person would, once the item is low enough to be caught.
#include <vector>

#include "engine/core/Time.h"
#include "autoplay/Autoplay.h"
#include "modes/tossup/Mode_TossUp.h"

namespace {
constexpr float kTossPressGap = 0.3f;  // unscaled seconds between two taps
}

void Autoplay::PlayToss(Mode_Base& base, bool /*settled*/, std::vector<hoist::InputEvent>& events) {
  auto* mode = dynamic_cast<Mode_TossUp*>(&base);
  if (!mode) return;
  float value = mode->sceneValue();
  bool falling = value < lastTossValue_ || value <= 0;
  lastTossValue_ = value;
  if (!mode->AcceptsToss() || Time::unscaledTime() - lastPress_ <= kTossPressGap) return;
  Vector2 centre = PlayPoint();
  if (mode->touchCount == 0) {
    Tap(centre, events);
    return;
  }
  if (aim_ == Aim::Miss || !falling) return;
  // The window opens below a share of the game's top; "perfect" taps a little inside it, "good" halfway.
  float share = mode->touchCount == 1 ? 0.64f : 0.32f;
  float limit = share * mode->currentTopValue * (aim_ == Aim::Perfect ? 0.85f : 0.5f);
  if (value <= limit) Tap(centre, events);
}
