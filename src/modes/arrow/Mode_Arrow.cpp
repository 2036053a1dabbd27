/*
 * Runs rounds in which the length of a press sets a force value. RunGame turns the time since
 * touchTime into progress, and lifting the finger passes through Release and locateValueEvent to
 * LockIn, which compares the value with the bands in stageGroup. A score plays a lifting show and
 * ends in NextRound, where roundFinishEvent counts the round and may finish the game. InitGame
 * must come first because it installs locateValueEvent, and StartGame installs roundFinishEvent. A
 * charge needs isActive and canControl both true; delayed callbacks hand control back.
 */
#include "modes/arrow/Mode_Arrow.h"

#include <cmath>
#include <string>

#include "data/PlayerStorageData.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "game/GameLinks.h"
#include "modes/ModeFlow.h"
#include "ui/UiManager.h"

HOIST_REGISTER_COMPONENT(Mode_Arrow)

namespace links = game_links;
using game_links::Gm;
using game_links::Ui;

// ---- the bar ----

void Mode_Arrow::SetForceProgress(float target, bool isPerformance, float time) {
  // An instant set stops the eased runs of both bar and arrow, so that neither overwrites the new
  // value on a later frame. An eased one replaces just the bar's run and starts from wherever
  // progress stands.
  StopBarRun(true, false);
  if (!isPerformance) {
    StopBarRun(false, true);
    progress = target;
    Ui()->SetForceProgress_0(target);
    return;
  }
  // Also keeps the division by time below away from zero.
  if (time <= 0) time = 0.16f;
  float start = progress;
  StartBarRun(true, time, [this, start, target, time](float r) {
    progress = Mathf::Lerp(start, target, Eased(1 - r / time));
    if (Ui()) Ui()->SetForceProgress_0(progress);
  });
}

void Mode_Arrow::SetForceArrow(float initProgress, float target, bool isPerformance, float time) {
  StopBarRun(false, true);
  if (!isPerformance) {
    progress = target;
    Ui()->SetForceArrow_0(target);
    ShowForceNumber(target);
    return;
  }
  // r is the time left, so 1 - r / time climbs from 0 to 1. The number shows the target from the
  // first step while the arrow is still travelling, and progress is left alone.
  StartBarRun(false, time, [this, initProgress, target, time](float r) {
    if (Ui()) Ui()->SetForceArrow_0(Mathf::Lerp(initProgress, target, Eased(time > 0 ? 1 - r / time : 1)));
    ShowForceNumber(target);
  });
}

void Mode_Arrow::UpForceProgress(float speed) {
  progress = Mathf::Clamp01(progress + Time::deltaTime() * speed);
  if (Ui()) {
    Ui()->SetForceProgress_0(progress);
    Ui()->SetForceArrow_0(progress);
  }
  ShowForceNumber(progress);
}

// ---- the contract ----

void Mode_Arrow::InitGame(int /*level*/) {
  isActive = false;
  if (!ManagersReady()) return;
  figurerRightOrLeft = false;
  Ui()->AppendPanel({"Public"});
  Ui()->SetExpStages(3, 0);
  Ui()->ShowHideExpStages(false, 0);
  locateValueEvent = FloatEvent([this](float v) { LockIn(v); });
  links::PlayAnime(0);
  int figure = links::CurrentFigureIndex();
  links::ItemKind kind = links::CurrentItemKind();
  if (kind == links::ItemKind::Heavy) Gm()->FigurePutItemDown(figure);
  if (kind == links::ItemKind::Middle || kind == links::ItemKind::Light) Gm()->FigurePickItemUp(figure);
  StartTutorialIfDue();
}

void Mode_Arrow::StartGame() {
  if (!ManagersReady()) return;
  Gm()->canReviveCount = 1;
  Ui()->ShowPanel({"Game", "Public"});
  Ui()->SeMaxtForceText_0(std::to_string(links::CurrentFigureForce()));
  Ui()->ShowHideForceProgress_0(true, 0.32f);
  progress = 0;
  charging_ = false;
  startTouch = false;
  SetForceProgress(0, false, 0);
  SetForceArrow(0, 0, false, 0);
  Ui()->SetExpStages(3, 0);
  Ui()->ShowHideExpStages(true, 0.64f);
  // Counting from 0, scores take roundIndex to 1, 2 and 3, and 3 wins.
  roundFinishEvent = VoidEvent([this] {
    if (!Gm()) return;
    Gm()->roundIndex += 1;
    if (Gm()->roundIndex > 2) FinishGame(true);
  });
  RandomRoundData(kDefault);
  if (TeachBands()) Ui()->ShowHideGameGuideHoldHand(true);
  links::PlayAnime(2);
  links::SetAnimInt("list", links::CurrentItemState());
  Gm()->FigurePickItemUp(links::CurrentFigureIndex());
  isActive = true;
  canControl = false;
  links::Wait(0.64f, "canControl", [this] { canControl = true; });
}

void Mode_Arrow::Release() {
  charging_ = false;
  Time::SetTimeScale(1);
  // Copied first, because the run started next drains progress to 0. Control is taken away before
  // the event, and LockIn or NextRound gives it back after a delay.
  float v = progress;
  SetForceProgress(0, true, 0.32f);
  canControl = false;
  Ui()->ShowHideGameGuideUpHand(false);
  locateValueEvent(v);
}

void Mode_Arrow::RunGame() {
  if (DevKeys() && Input::GetKeyDown("F2")) RandomRoundData(kDefault);
  if (Input::GetMouseButtonDown(0))
    startTouch = true;
  else if (Input::GetMouseButtonUp(0))
    startTouch = false;
  links::SetAnimFloat("Blend", links::SinFunctionGetY(links::RunTime(), 0, 0.05f, 4, 0.1f));
  if (links::PointerOverUi() || !canControl || !isActive) return;
  if (startTouch) {
    Ui()->ShowHideGameGuideHoldHand(false);
    startTouch = false;
    touchTime = eatTime = links::RunTime();
    charging_ = true;
    return;
  }
  if (Input::GetMouseButton(0)) {
    // A finger held since before control came back (over a button, or through the round's pause) has
    // not started a charge; only a fresh press does.
    if (!charging_) return;
    // progress still holds the previous frame's value here. Round 0 slows time once the first band
    // is half crossed and restores it past the end: a band from 0.4 with length 0.2 is slow above
    // 0.5 and normal above 0.6. Round 1 slows from 16% into the second band and stays slow until
    // the release.
    if (Gm()->isTeach && stageGroup.Count() > 1) {
      const StagePack& good = stageGroup.stagePacks[0];
      const StagePack& perfect = stageGroup.stagePacks[1];
      if (Gm()->roundIndex == 1) {
        if (progress > perfect.initValue + 0.16f * perfect.lengh()) {
          Ui()->ShowHideGameGuideUpHand(true);
          Time::SetTimeScale(0.032f);
        }
      } else if (Gm()->roundIndex == 0) {
        if (progress > good.initValue + good.lengh()) {
          Ui()->ShowHideGameGuideUpHand(false);
          Time::SetTimeScale(1);
        } else if (progress > good.initValue + 0.5f * good.lengh()) {
          Ui()->ShowHideGameGuideUpHand(true);
          Time::SetTimeScale(0.032f);
        }
      }
    }
    // A time of 0 or less counts as 1, which avoids a division by zero. With 2 s, a press held for
    // 0.5 s reads the curve at 0.25.
    float t = forceProgressTime > 0 ? forceProgressTime : 1;
    float v = Mathf::Lerp(0, 1, forceProgressAcceleratedCurve.Evaluate((links::RunTime() - touchTime) / t));
    SetForceProgress(v, false, 0);
    Ui()->SetForceArrow_0(v);
    ShowForceNumber(v);
    // In the tutorial's first two rounds a full bar does not fail, and the player can still let
    // go.
    if (v >= 1 && (!Gm()->isTeach || Gm()->roundIndex > 1)) {
      charging_ = false;
      Time::SetTimeScale(1);
      SetForceProgress(0, true, 0.32f);
      FinishGame(false);
      return;
    }
    links::SetHigh(progress);
    links::Face("Hard");
    ItemAcceleratedVelocity = itemLimitAcceleratedVelocity * 0.5f;
    links::SetAnimFloat("Blend", links::SinFunctionGetY(links::RunTime(), 0, 0.25f, 4, 0.5f));
    return;
  }
  if (Input::GetMouseButtonUp(0) && charging_) Release();
}

// ---- the release ----

void Mode_Arrow::LockIn(float value) {
  if (!links::BodyIsFigure0()) return;
  init_Progress = value;
  progressValue = ForceNumber(value, forceRounding());
  acceleration = 0;
  std::string kind = stageGroup.KindAt(value);
  bool perfect = kind == "perfect";
  if (kind == "good" || perfect) {
    // A perfect stop pays 1.5 times the force number, rounded up: 41 gives 61.5 and so 62.
    int exp = perfect ? static_cast<int>(std::ceil(static_cast<float>(progressValue) * 1.5f)) : progressValue;
    links::Wait(2, "", [exp] {
      if (Gm()) Gm()->AddViceExp(exp, 3, links::ScreenCentre());
    });
    acceleration = perfect ? 80.f : 64.f;
    float grow = perfect ? 32.f : 24.f;
    links::Keep(1.6f, "", [value](float r) { links::SetHigh(Mathf::Lerp(value, 1, 1 - r / 1.6f)); });
    links::Keep(
        6, "",
        [this, grow](float r) {
          // The factor grows while t runs from 0 to 1, so the lifts quicken: over 6 s a good stop
          // goes from 64 to about 208, a perfect one from 80 to about 272.
          acceleration += Time::deltaTime() * grow;
          float t = 1 - r / 6;
          links::SetAnimFloat("Blend", links::SinFunctionGetY(t * acceleration, 0, 0.5f, 1, 1));
        },
        [this, value] {
          links::Keep(0.64f, "", [value](float r) { links::SetHigh(Mathf::Lerp(value, 0, 1 - r / 0.64f)); });
          NextRound();
        });
    return;
  }
  // A tutorial miss retries the same round: the bands and roundIndex stay, and control returns
  // after 0.32 s.
  if (Gm()->isTeach) {
    SetForceArrow(value, 0, true, 0.16f);
    links::Wait(0.32f, "", [this] {
      canControl = true;
      touchTime = links::RunTime();
    });
  } else {
    FinishGame(false);
  }
  links::Keep(0.32f, "", [value](float r) { links::SetHigh(Mathf::Lerp(value, 0, 1 - r / 0.32f)); });
}

void Mode_Arrow::NextRound() {
  // The third score ends the game inside this call, yet the rest still runs. FinishGame has
  // cleared isActive by then, so canControl coming back does not reopen input.
  roundFinishEvent();
  RandomRoundData(kDefault);
  if (TeachBands() && Ui()) Ui()->ShowHideGameGuideHoldHand(true);
  links::Face("Default");
  if (Ui()) Ui()->NextExpStages();
  SetForceArrow(progress, 0, true, 0.16f);
  links::Wait(0.32f, "", [this] {
    canControl = true;
    touchTime = links::RunTime();
  });
}

// ---- the end of a game ----

void Mode_Arrow::FinishGame(bool result) {
  isActive = false;
  charging_ = false;
  ModeFlow* flow = links::Flow();
  if (!flow || flow->ended()) return;  // a game ends once
  levelFinishEvent();
  if (links::CurrentItemKind() == links::ItemKind::Heavy) Gm()->FigurePutItemDown(links::CurrentFigureIndex());
  // No money in this mode. A loss keeps the rounds already scored while the revive is offered.
  GameEnd end;
  end.won = result;
  end.reviveAllowed = true;
  flow->End(std::move(end));
}

void Mode_Arrow::Revive() {
  if (!ManagersReady()) return;
  Ui()->ShowPanel({"Game", "Public"});
  Ui()->SeMaxtForceText_0(std::to_string(links::CurrentFigureForce()));
  Gm()->RepaintViceExp(0.32f);
  Ui()->SetBackBlack(0, 0);
  // Play resumes: an empty bar, new bands, the figure back in its pose, control after 0.64 s.
  links::Face("Default");
  // A press left over from before the loss would otherwise start a charge as soon as control
  // returns.
  charging_ = false;
  startTouch = false;
  SetForceProgress(0, false, 0);
  SetForceArrow(0, 0, false, 0);
  RandomRoundData(kDefault);
  links::PlayAnime(2);
  links::SetAnimInt("list", links::CurrentItemState());
  Gm()->FigurePickItemUp(links::CurrentFigureIndex());
  isActive = true;
  canControl = false;
  links::Wait(0.64f, "canControl", [this] {
    canControl = true;
    touchTime = links::RunTime();
  });
}
