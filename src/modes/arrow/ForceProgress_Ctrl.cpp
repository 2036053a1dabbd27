/*
 * Bounces a raw position between 0 and 1, turns it into a rate through the curve and reports both
 * the rate and the turns by events. Step does the work and flips the direction at each end. The
 * bands are independent of that motion: both generators fill scratch_ and pass it to
 * SetForceStages, which stores and draws it.
 */
#include "modes/arrow/ForceProgress_Ctrl.h"

#include "engine/core/Time.h"
#include "modes/arrow/ArrowModeBase.h"
#include "modes/arrow/StageBands.h"

HOIST_REGISTER_COMPONENT(ForceProgress_Ctrl)

void ForceProgress_Ctrl::Init() {
  progress = 0;
  _rate = 0;
  isAddOrSubtract = true;
}

void ForceProgress_Ctrl::Run() { Step(Time::deltaTime()); }

// Travel beyond an end is dropped, not reflected: from 0.95 rising with d = 0.1 the position
// becomes 1, and the next equal step gives 0.9. One step therefore reports at most one end.
void ForceProgress_Ctrl::Step(float deltaTime) {
  float d = deltaTime * speed;
  if (isAddOrSubtract) {
    progress += d;
    if (progress >= 1) {
      progress = 1;
      isAddOrSubtract = false;
      // The direction has already turned but _rate has not been updated, so a listener reading
      // rate() here gets the previous step's value.
      if (finishEvent) finishEvent(true);
    }
  } else {
    progress -= d;
    if (progress <= 0) {
      progress = 0;
      isAddOrSubtract = true;
      if (finishEvent) finishEvent(false);
    }
  }
  _rate = curve.Evaluate(progress);
  if (runEvent) runEvent(_rate);
}

void ForceProgress_Ctrl::SetData(const std::vector<StagePack>& stagePacks) {
  stageGroup = StageGroup{};
  for (const auto& s : stagePacks) stageGroup.Add(s);
}

void ForceProgress_Ctrl::AddData(const StagePack& stagePack) { stageGroup.Add(stagePack); }

void ForceProgress_Ctrl::SetForceStages(const std::vector<StagePack>& stagePacks) {
  ArrowModeBase::ApplyStages(stageGroup, stagePacks, 0);
}

void ForceProgress_Ctrl::MiddleRandomRoundData(float rangeDiffer, float goodMinSzie, float goodMaxSzie,
                                               float perfectMinSzie, float perfectMaxSize) {
  // Kept as a member to reuse its storage, and apart from stageGroup, whose bands are replaced
  // while this list is being read.
  scratch_.clear();
  stage_bands::BandColors colors{colorDatas.Get("good"), colorDatas.Get("perfect")};
  stage_bands::MiddleRandom(scratch_, colors, false, rangeDiffer, goodMinSzie, goodMaxSzie,
                            perfectMinSzie, perfectMaxSize);
  SetForceStages(scratch_);
}

void ForceProgress_Ctrl::RandomRoundData(float goodInit, int goodCount, float goodMinSzie, float goodMaxSzie,
                                         float goodEndDistance, float perfectInit, int perfectCount,
                                         float perfectMinSzie, float perfectMaxSize, float perfectEndDistance) {
  scratch_.clear();
  stage_bands::BandColors colors{colorDatas.Get("good"), colorDatas.Get("perfect")};
  stage_bands::RandomSpaced(scratch_, colors, goodInit, goodCount, goodMinSzie, goodMaxSzie, goodEndDistance,
                            perfectInit, perfectCount, perfectMinSzie, perfectMaxSize, perfectEndDistance);
  SetForceStages(scratch_);
}
