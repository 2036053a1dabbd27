/*
 * Offsets a UI picture vertically from its remembered rest height, by a wave chosen by gesture and
 * a phase that loops from 0 to 1.
 */
#include "modes/arrow/GuideHand_Ctrl.h"

#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

HOIST_REGISTER_COMPONENT(GuideHand_Ctrl)

void GuideHand_Ctrl::OnEnable() {
  phase_ = 0;
  // Taken once: re-enabling in mid-gesture would otherwise record a displaced height as rest.
  if (hand && !haveRest_) {
    restY_ = hand->anchoredPosition().y;
    haveRest_ = true;
  }
}

void GuideHand_Ctrl::Update() {
  if (!hand || period <= 0) return;
  if (Time::timeScale() == 0) return;  // the game is paused: the gesture waits with it
  phase_ = Mathf::Repeat(phase_ + Time::unscaledDeltaTime() / period, 1);
  float offset = 0;
  switch (gesture) {
    case Gesture::Press:
      offset = -distance * std::fabs(std::sin(phase_ * Mathf::PI));
      break;
    case Gesture::Hold: {
      float down = Mathf::Clamp01(phase_ * 4);
      // Full depth comes at phase 0.25; scaling the tremble by down makes it start from nothing.
      offset = -distance * down + 3 * std::sin(phase_ * 40) * down;
      break;
    }
    case Gesture::Up:
      offset = distance * Mathf::Clamp01(phase_ * 1.5f);
      break;
  }
  Vector2 p = hand->anchoredPosition();
  hand->SetAnchoredPosition(Vector2(p.x, restY_ + offset));
}
