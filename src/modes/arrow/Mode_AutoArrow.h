#pragma once
// The timing game of a figure holding a carried item (mode type "AutoArrow"): the force gauge swings from
// empty to full and back by itself and one tap stops it. A stop inside the "good" band pays provisional
// experience equal to the force number at the stop, inside the "perfect" band 1.5 × the figure's force;
// a stop elsewhere fails (the tutorial lets the player retry). Three scoring taps win.
//
// gameStage: Stage below (0 waiting, 1 running: the gauge moves and a tap is taken, 2 locked).
#include "modes/arrow/ArrowModeBase.h"

class Mode_AutoArrow : public ArrowModeBase {
  HOIST_COMPONENT(Mode_AutoArrow)
public:
  enum class Stage : int { Waiting = 0, Running = 1, Locked = 2 };
  Stage stage() const { return Mode_Base::stage<Stage>(); }

  bool startGame = false;  // when set, the first running frame clears it
  bool isOpen = true;
  bool isClose = true;
  float time_1 = 0.5f;

  // Lock-in state of the current tap.
  float vale = 0;       // last value of the lifting wave
  bool isShake = false; // armed for the next haptic pulse

  template <class V> void Reflect(V& v) {
    ArrowModeBase::Reflect(v);
    v("startGame", startGame);
    v("isOpen", isOpen);
    v("isClose", isClose);
    v("time_1", time_1);
  }

  // ---- band presets ----
  static constexpr stage_bands::SpacedPreset kNextRound{0.45f, 1, 0.1f, 0.3f, 0.01f, 0.5f, 1, 0.016f, 0.032f, 0.01f};

  std::string modeType() const override { return "AutoArrow"; }
  void InitGame(int level) override;
  void StartGame() override;
  void RunGame() override;
  void Revive() override;
  void FinishGame(bool result) override;
  void JudgeGame() override {}
  void NextRound() override;

  // Force number at the current bar value: progress × force rounded to the nearest integer, halves to even.
  int ProgressValue() const;
  void SetForceProgress(float target, bool isPerformance, float time);
  void SetForceArrow(float initProgress, float target, bool isPerformance, float time);
  void UpForceProgress(float speed);
  void PlayBreakVoice(const VoiceDataPack* voiceDataPack, float volumeMultiple, float pitchMultiple);
  // The money a lost game pays when it is settled: ceil(random 0.25..0.35 × the level's gain).
  static int ConsolationMoney();

  bool AcceptsStop() const override { return isActive && stage() == Stage::Running; }
  int hudFamily() const override { return 1; }
  ForceRounding forceRounding() const override { return ForceRounding::Nearest; }

  // The handler behind locateValueEvent: the band at `value` decides the round.
  void LockIn(float value);

private:
  void FirstRoundBands();
  void Effect(const std::string& name, float seconds);
  void HapticPulse();
  void ControlAfter(float seconds);
};
