#include "modes/arrow/ArrowModeBase.h"

#include "game/GameManager.h"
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

bool ArrowModeBase::ChainAfterWin(bool interstitialFirst) {
  GameManager* gm = GameManager::instance;
  if (!gm || !UiManager::instance) return true;  // nothing to show a settlement on either
  if (gm->JudgeFigureCanUpLevel()) {
    gm->FigureShowHideItem(arrow_support::CurrentFigureIndex(), false);
    gm->figureUpLevelFinishEvent =
        VoidEvent([this] { arrow_support::Wait("", 1.2f, [this] { FinishGame(true); }); });
    gm->JudgeFigureCanUpLevelAndUpLevel();
    return true;
  }
  if (gm->SwitchGameMode("TossUp", false) && arrow_support::IsTossModeBeFinish()) {
    if (interstitialFirst) arrow_support::RequestInterstitial();
    UiManager::instance->SetFrontBlack(0.48f, 1);
    arrow_support::Wait("", 0.64f, [] {
      if (UiManager::instance) UiManager::instance->SetFrontBlack(0.32f, 0);
      if (GameManager::instance) {
        GameManager::instance->InitGame();
        GameManager::instance->StartGame();
      }
    });
    return true;
  }
  return false;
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
