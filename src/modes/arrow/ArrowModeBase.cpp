/*
 * Turns band layouts into the current target zones of a force bar and shows them, along with the
 * force number, on the instrument picked by hudFamily(). The band generators fill scratch_, then
 * SetForceStages passes it to ApplyStages, which stores the bands in stageGroup and draws them.
 * Tutorial rounds take the same path with fixed presets. The bar animations are timed actions
 * under two names, each mirrored by a flag that tells whether a stop is worth making.
 */
#include "modes/arrow/ArrowModeBase.h"

#include <cmath>

#include "data/PlayerStorageData.h"

#include "engine/core/Application.h"
#include "game/GameManager.h"
#include "game/GameLinks.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/UiManager.h"

namespace links = game_links;

void ArrowModeBase::ApplyStages(StageGroup& group, const std::vector<StagePack>& stagePacks, int family) {
  links::HideGroup("Game", family == 0 ? "Stage_0" : "Stage_1");
  // The input must not be group.stagePacks itself, because this clear would empty it before the
  // loop copies anything.
  group.stagePacks.clear();
  for (const auto& band : stagePacks) {
    group.stagePacks.push_back(band);
    // The band is already stored by now, so the group is complete even when there is no UI to draw
    // on.
    if (!links::Ui()) continue;
    if (family == 0)
      links::Ui()->SetStage_0(band, 0.32f);
    else
      links::Ui()->SetStage_1(band, 0.32f);
  }
}

void ArrowModeBase::SetForceStages(const std::vector<StagePack>& stagePacks) {
  ApplyStages(stageGroup, stagePacks, hudFamily());
}

bool ArrowModeBase::DevKeys() {
  return Application::isDev() || Application::platform() == PlatformKind::DesktopEditor;
}

stage_bands::BandColors ArrowModeBase::BandColors() const {
  return {sundries.colorGroup.Get("good"), sundries.colorGroup.Get("perfect")};
}

void ArrowModeBase::MiddleRandomRoundData(float goodMinSzie, float goodMaxSzie, float perfectMinSzie,
                                          float perfectMaxSize) {
  // scratch_ is a member so its capacity is reused; ApplyStages copies the bands out, so clearing
  // it leaves the current ones intact.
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

// Goes through the virtual overload, so a mode that overrides it also handles the presets.
void ArrowModeBase::RandomRoundData(const stage_bands::SpacedPreset& p) {
  RandomRoundData(p.goodInit, p.goodCount, p.goodMinSzie, p.goodMaxSzie, p.goodEndDistance, p.perfectInit,
                  p.perfectCount, p.perfectMinSzie, p.perfectMaxSize, p.perfectEndDistance);
}

int ArrowModeBase::ForceNumber(float value, ForceRounding rounding) {
  const float force = value * static_cast<float>(links::CurrentFigureForce());
  // With value 0.5 and force 5 the product is 2.5: Up gives 3, Nearest gives 2.
  return rounding == ForceRounding::Up ? static_cast<int>(std::ceil(force)) : Mathf::RoundToInt(force);
}

void ArrowModeBase::ShowForceNumber(float value) {
  UiManager* ui = links::Ui();
  if (!ui) return;  // also runs from the bar animations
  const std::string number = std::to_string(ForceNumber(value, forceRounding()));
  if (hudFamily() == 0)
    ui->SetForceText_0(number);
  else
    ui->SetForceText_1(number);
}

bool ArrowModeBase::TeachBands() {
  GameManager* gm = links::Gm();
  // kTeach holds two rounds per instrument, so the range test also keeps the index below inside
  // the table.
  if (!gm || !gm->isTeach || gm->roundIndex < 0 || gm->roundIndex > 1) return false;
  RandomRoundData(kTeach[hudFamily()][gm->roundIndex]);
  return true;
}

void ArrowModeBase::StartTutorialIfDue() {
  PlayerStorageData* record = links::Record();
  if (!links::IsHeaveTeach() || !record || record->isBeenPlayAutoArrow) return;
  // Set before StartGame, since TeachBands tests this flag when bands are chosen.
  links::Gm()->isTeach = true;
  links::Gm()->StartGame();
}

float ArrowModeBase::Eased(float fraction) {
  AnimationCurve* c = curveGroup.Get("FastToSlow");
  return c ? c->Evaluate(fraction) : fraction;
}

void ArrowModeBase::StopBarRun(bool progressRun, bool arrowRun) {
  if (progressRun && progressRun_) {
    links::Stop("SetProgress");
    progressRun_ = false;
  }
  if (arrowRun && arrowRun_) {
    links::Stop("SetArrow");
    arrowRun_ = false;
  }
}

void ArrowModeBase::StartBarRun(bool progressRun, float time, std::function<void(float)> step) {
  bool& running = progressRun ? progressRun_ : arrowRun_;
  running = true;
  // The end callback captures the member flag behind the reference, not the local name, so it
  // stays valid after this function returns for as long as the mode exists.
  links::Keep(time, progressRun ? "SetProgress" : "SetArrow", std::move(step), [&running] { running = false; });
}
