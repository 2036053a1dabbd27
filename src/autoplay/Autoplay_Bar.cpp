// The autoplay bot in the force-bar modes: AutoArrow takes a tap, Arrow a press held until the release.
#include <vector>

#include "autoplay/Autoplay.h"
#include "engine/core/Time.h"
#include "modes/arrow/ArrowModeBase.h"

void Autoplay::PlayBar(Mode_Base& base, bool /*settled*/, std::vector<hoist::InputEvent>& events) {
  auto* mode = dynamic_cast<ArrowModeBase*>(&base);
  if (!mode) return;
  float now = mode->progress;
  float step = now - lastProgress_;
  lastProgress_ = now;
  if (!mode->AcceptsStop()) {
    if (holding_ && mode->hudFamily() == 0 && !mode->isActive) {
      // The game ended while the finger was down (an overcharge): lift it.
      hoist::InputEvent up;
      up.type = hoist::InputEvent::Type::Up;
      events.push_back(up);
      holding_ = false;
    }
    return;
  }
  // The value the mode will read this frame lies between the last one and one more step of the same size;
  // stop only when both ends meet the aim, so the stop lands where it was meant to.
  float next = now + step;
  bool meets = Meets(aim_, mode->bands(), now) && Meets(aim_, mode->bands(), next);
  if (aim_ == Aim::Miss) meets = meets && now > 0.1f && next > 0.1f;
  Vector2 centre = PlayPoint();
  if (mode->hudFamily() == 1) {
    if (meets && step > -1 && Time::unscaledTime() - lastPress_ > kPressGap) Tap(centre, events);
    return;
  }
  // Arrow: press, hold while the bar charges, release when the value meets the aim.
  float y = static_cast<float>(Screen::height()) - centre.y;
  if (!holding_) {
    if (Time::unscaledTime() - lastPress_ <= kPressGap) return;
    hoist::InputEvent down;
    down.type = hoist::InputEvent::Type::Down;
    down.x = centre.x;
    down.y = y;
    events.push_back(down);
    holding_ = true;
    lastPress_ = Time::unscaledTime();
    lastProgress_ = 0;
    return;
  }
  if (meets && now > 0) {
    hoist::InputEvent up;
    up.type = hoist::InputEvent::Type::Up;
    up.x = centre.x;
    up.y = y;
    events.push_back(up);
    holding_ = false;
    ++taps_;
  }
}
