#pragma once
// The autoplay bot, a development aid of the desktop host (`--autoplay good|perfect|miss`). It plays as a
// person would, only through the input a person gives: in the menu it taps the start control; in the
// force-bar modes it taps (AutoArrow) or holds and releases (Arrow) when the bar value lies inside the
// named band ("good", "perfect"), or outside every band ("miss"); in the rhythm mode it taps the oldest
// note inside the perfect window ("perfect"), on the point ("good") or never ("miss"); on the revive
// screen it waits; on the settlement screen it taps the return control; on the prize wheel it presses the
// spin control whenever the wheel is idle. It reads the mode's bands and bar value, or the notes, to decide.
// In the toss game it tosses and catches inside the catch window ("perfect" as soon as the window opens,
// "good" halfway into it; "miss" tosses once and lets the item fall), and it closes the rating popup.
//
// A scene component: on creation it installs itself as the engine's input driver when the host asked for
// autoplay, and removes itself when destroyed. Each mode has its own player, in its own file, chosen by the
// current mode's type: Autoplay_Bar.cpp (AutoArrow, Arrow), Autoplay_Rhythm.cpp, Autoplay_TossUp.cpp,
// Autoplay_Wheel.cpp; Autoplay.cpp reads the screens and answers the menu, revive and settlement.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Input.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

class GameObject;
class Mode_Base;

class Autoplay : public Component {
  HOIST_COMPONENT(Autoplay)
public:
  enum class Aim { None, Good, Perfect, Miss };

  // Seconds a screen must have been up before the bot presses one of its controls (its fades run first).
  float settleTime = 1.2f;

  template <class V> void Reflect(V& v) { v("settleTime", settleTime); }

  static Aim ParseAim(const std::string& text);  // None for anything else
  // Whether a stop at `value` meets the aim against `bands` ("none" for the miss aim).
  template <class Bands> static bool Meets(Aim aim, const Bands& bands, float value) {
    std::string_view kind = bands.KindAt(value);
    switch (aim) {
      case Aim::Good: return kind == "good";
      case Aim::Perfect: return kind == "perfect";
      case Aim::Miss: return kind == "none";
      case Aim::None: return false;
    }
    return false;
  }

  // Turns the bot on with an aim (tests; the host's option does it in Awake).
  void Enable(Aim aim);
  Aim aim() const { return aim_; }
  int tapsMade() const { return taps_; }

  void Awake() override;
  void OnDestroy() override;

  // One frame of decisions; appends this frame's pointer events (top-left screen pixels).
  void Drive(std::vector<hoist::InputEvent>& events);

private:
  static constexpr float kPressGap = 0.5f;  // unscaled seconds between two presses of a screen control

  // One frame of play in the current mode; `settled`: the screen has been up long enough for a control.
  using Player = void (Autoplay::*)(Mode_Base& mode, bool settled, std::vector<hoist::InputEvent>& events);
  static Player PlayerFor(const std::string& modeType);  // null for a mode the bot does not play
  void PlayBar(Mode_Base& mode, bool settled, std::vector<hoist::InputEvent>& events);     // Autoplay_Bar.cpp
  void PlayRhythm(Mode_Base& mode, bool settled, std::vector<hoist::InputEvent>& events);  // Autoplay_Rhythm.cpp
  void PlayToss(Mode_Base& mode, bool settled, std::vector<hoist::InputEvent>& events);    // Autoplay_TossUp.cpp
  void PlayWheel(Mode_Base& mode, bool settled, std::vector<hoist::InputEvent>& events);   // Autoplay_Wheel.cpp

  bool PressButtonOf(GameObject* root, const char* name, std::vector<hoist::InputEvent>& events);
  void Tap(Vector2 screenPoint, std::vector<hoist::InputEvent>& events);
  static GameObject* Panel(const char* name);
  static Vector2 PlayPoint();  // where the bot taps the play area: the middle, 30 % up from the bottom

  Aim aim_ = Aim::None;
  bool installed_ = false;
  bool holding_ = false;
  float lastProgress_ = 0;
  std::string screen_;      // the screen seen last frame
  float screenSince_ = 0;   // unscaled seconds the screen has been up
  float lastPress_ = -10;   // unscaled time of the last press
  int taps_ = 0;
  float lastTossValue_ = 0;  // the toss scene's value seen last frame
  Mode_Base* lastMode_ = nullptr;  // the mode the player below was chosen for
  Player player_ = nullptr;
};
