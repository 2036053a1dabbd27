#pragma once
// The hold-and-release game (mode type "Arrow"): holding a finger down charges the vertical force bar
// along a tuning curve, lifting it locks the value. A lock inside the "good" or "perfect" band scores
// provisional experience and plays the lifting show; a lock outside every band, or holding until the bar
// is full, fails. Three scoring releases win. The TossUp mode borrows this mode's band generator.
//
// After a revive play resumes as in the AutoArrow mode: new bands, and control back after 0.64 s.
#include "modes/arrow/ArrowModeBase.h"

class Mode_Arrow : public ArrowModeBase {
  HOIST_COMPONENT(Mode_Arrow)
public:
  bool startTouch = false;  // a press began and has not yet been consumed

  template <class V> void Reflect(V& v) { ArrowModeBase::Reflect(v); }

  std::string modeType() const override { return "Arrow"; }
  void InitGame(int level) override;
  void StartGame() override;
  void RunGame() override;
  void Revive() override;
  void FinishGame(bool result) override;
  void JudgeGame() override {}
  void NextRound() override;

  void SetForceProgress(float target, bool isPerformance, float time);
  void SetForceArrow(float initProgress, float target, bool isPerformance, float time);
  void UpForceProgress(float speed);

  bool AcceptsStop() const override { return isActive && canControl; }
  int hudFamily() const override { return 0; }
  ForceRounding forceRounding() const override { return ForceRounding::Up; }

  // The handler behind locateValueEvent.
  void LockIn(float value);

private:
  void Release();
  bool charging_ = false;  // a charge began (the frame after the press) and has not ended
};
