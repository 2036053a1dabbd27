#pragma once
// Moves a tutorial hand so it reads as a gesture: "Press" dips the hand towards its fingertip and back,
// "Hold" pushes it down and keeps it there with a slight tremble, "Up" lifts it away. It runs on unscaled
// time, since the tutorial slows the game almost to a stop while a hand is on screen; a pause (time stopped)
// stops it too.
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

class RectTransform;

class GuideHand_Ctrl : public Component {
  HOIST_COMPONENT(GuideHand_Ctrl)
public:
  enum class Gesture { Press = 0, Hold = 1, Up = 2 };
  Gesture gesture = Gesture::Press;
  RectTransform* hand = nullptr;  // the moving picture
  float distance = 40;            // canvas units of the movement
  float period = 0.9f;            // unscaled seconds per gesture

  template <class V> void Reflect(V& v) {
    v("gesture", gesture);
    v("hand", hand);
    v("distance", distance);
    v("period", period);
  }

  void OnEnable() override;
  void Update() override;

private:
  float phase_ = 0;
  float restY_ = 0;
  bool haveRest_ = false;
};
HOIST_ENUM(GuideHand_Ctrl::Gesture, Press, Hold, Up)
