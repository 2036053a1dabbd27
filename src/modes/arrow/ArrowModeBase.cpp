#include "modes/arrow/ArrowModeBase.h"

#include "modes/arrow/ArrowSupport.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/UiManager.h"

void ArrowModeBase::SetForceStages(const std::vector<StagePack>& stagePacks) {
  arrow_support::ApplyStages(stageGroup, stagePacks, hudFamily());
}

stage_bands::BandColors ArrowModeBase::BandColors() const {
  return {sundries.colorGroup.Get("good"), sundries.colorGroup.Get("perfect")};
}

void ArrowModeBase::MiddleRandomRoundData(float goodMinSzie, float goodMaxSzie, float perfectMinSzie,
                                          float perfectMaxSize) {
  scratch_.clear();
  stage_bands::MiddleRandom(scratch_, BandColors(), true, 0.5f, goodMinSzie, goodMaxSzie, perfectMinSzie,
                            perfectMaxSize);
  SetForceStages(scratch_);
}

void ArrowModeBase::RandomRoundData(float goodInit, int goodCount, float goodMinSzie, float goodMaxSzie,
                                    float goodEndDistance, float perfectInit, int perfectCount, float perfectMinSzie,
                                    float perfectMaxSize, float perfectEndDistance) {
  scratch_.clear();
  stage_bands::RandomSpaced(scratch_, BandColors(), goodInit, goodCount, goodMinSzie, goodMaxSzie, goodEndDistance,
                            perfectInit, perfectCount, perfectMinSzie, perfectMaxSize, perfectEndDistance);
  SetForceStages(scratch_);
}

void ArrowModeBase::RandomRoundData(const stage_bands::SpacedPreset& p) {
  RandomRoundData(p.goodInit, p.goodCount, p.goodMinSzie, p.goodMaxSzie, p.goodEndDistance, p.perfectInit,
                  p.perfectCount, p.perfectMinSzie, p.perfectMaxSize, p.perfectEndDistance);
}

float ArrowModeBase::Eased(float fraction) {
  AnimationCurve* c = curveGroup.Get("FastToSlow");
  return c ? c->Evaluate(fraction) : fraction;
}

void ArrowModeBase::SetFailTitle() {
  if (UiManager::instance) UiManager::instance->SetSettlementTitle(arrow_support::LocalizedOr("Fail", "Try Again!"));
}

void ArrowModeBase::SetWinTitle() {
  if (UiManager::instance) UiManager::instance->SetSettlementTitle(arrow_support::LocalizedOr("Win", "Good Job!"));
}

void ArrowModeBase::StopBarRun(bool progressRun, bool arrowRun) {
  if (progressRun && progressRun_) {
    arrow_support::Stop("SetProgress");
    progressRun_ = false;
  }
  if (arrowRun && arrowRun_) {
    arrow_support::Stop("SetArrow");
    arrowRun_ = false;
  }
}

void ArrowModeBase::StartBarRun(bool progressRun, float time, std::function<void(float)> step) {
  bool& running = progressRun ? progressRun_ : arrowRun_;
  running = true;
  arrow_support::Keep(progressRun ? "SetProgress" : "SetArrow", time, std::move(step), [&running] { running = false; });
}
