// The autoplay bot on the prize wheel: it presses the spin control whenever the wheel stands idle.
#include <vector>

#include "autoplay/Autoplay.h"
#include "modes/wheelsurf/Mode_WheelSurf.h"

void Autoplay::PlayWheel(Mode_Base& base, bool settled, std::vector<hoist::InputEvent>& events) {
  auto* wheel = dynamic_cast<Mode_WheelSurf*>(&base);
  if (wheel && wheel->idle() && settled) PressButtonOf(Panel("Game"), "WheelSpin_Button", events);
}
