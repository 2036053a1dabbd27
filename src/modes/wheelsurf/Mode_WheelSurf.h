#pragma once
// The prize wheel (mode type "WheelSurf ", with one trailing blank): starting it draws a wheel of four
// coloured sectors of random sizes, each marked with a coin. A spin request (the wheel's spin control)
// spins it to a random stop through `progressCurve`; the figure then dances for 8 s, strikes its fail pose,
// and 1.6 s later the player gets 30 experience and may spin again. The stop sector is not evaluated.
// No rounds, no settlement, no revive: the wheel screen's back control returns to the menu.
//
// gameStage: Stage below (0 idle, 1 spin requested, 2 spinning, 4 spin finished: the dance starts, 5 dancing).
//
// While it runs, the touch input's touch callback is replaced by one that does nothing; the previous one
// is put back when the player leaves the mode (back control, return to the menu, another mode chosen).
#include <vector>

#include "data/ColorGroup.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/core/Reflect.h"
#include "modes/Mode_Base.h"
#include "input/Touch_Ctrl.h"
#include "data/WheelStage.h"

class Figure_Ctrl_0;
class Sprite;

class Mode_WheelSurf : public Mode_Base {
  HOIST_COMPONENT(Mode_WheelSurf)
public:
  enum class Stage : int { Idle = 0, SpinRequested = 1, Spinning = 2, SpinFinished = 4, Dancing = 5 };
  Stage stage() const { return Mode_Base::stage<Stage>(); }

  static constexpr int kExpPerSpin = 30;
  static constexpr float kDanceTime = 8;     // seconds of the dance after a spin
  static constexpr float kRestTime = 1.6f;   // seconds in the fail pose before the payout

  float progress = 0;            // wheel position handed to the HUD, in turns (the start lies in [5, 6])
  float targetProgress = 0;      // stop of the current spin, in [0, 1]
  float progressTime = 2;        // spin duration, seconds
  AnimationCurve progressCurve;  // easing of the spin: elapsed fraction -> travelled fraction
  WheelGroup wheelStages;        // the sectors
  ColorGroup wheelStageColors;   // sector colours, by index
  Sprite* coin = nullptr;        // picture on every sector
  Figure_Ctrl_0* playerFigure = nullptr;  // the dancer; unset: the current figure on the stage

  Mode_WheelSurf() { canControl = true; }

  template <class V> void Reflect(V& v) {
    Mode_Base::Reflect(v);
    v("progress", progress);
    v("targetProgress", targetProgress);
    v("progressTime", progressTime);
    v("progressCurve", progressCurve);
    v("wheelStages", wheelStages);
    v("wheelStageColors", wheelStageColors);
    v("coin", coin);
    v("playerFigure", playerFigure);
  }

  std::string modeType() const override { return "WheelSurf "; }
  void InitGame(int level) override;
  void StartGame() override;
  void RunGame() override;
  void Revive() override {}
  void FinishGame(bool /*result*/) override {}
  void JudgeGame() override {}
  void NextRound() override {}

  // The spin request of the spin control: taken only while the wheel is idle.
  void RunProgress();
  // The back control: leave the wheel and return to the menu as the settlement's return control does.
  void BackToMenu();

  // Empties the wheel and builds its four sectors: the first three take 12.5 % to 37.5 % of the wheel
  // each, the fourth runs from the end of the third to exactly 1; colours by index (white without any).
  void BuildWheel();
  bool idle() const { return stage() == Stage::Idle; }
  bool touchReplaced() const { return touchReplaced_; }

  // Watches for the player leaving the mode by any path, to put the touch callback back.
  void Update() override;

private:
  Figure_Ctrl_0* Dancer();
  void StartSpin();
  void StartDance();
  // Stops the spin and the dance, puts the touch callback back, and leaves the wheel idle.
  void Leave();

  bool touchReplaced_ = false;
  Touch_Ctrl::OnTouched savedTouchEvent_;
  int pointerSector_ = -1;  // the sector under the pointer while spinning, for its tick
};
