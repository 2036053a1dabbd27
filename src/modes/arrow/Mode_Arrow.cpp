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
#include "modes/arrow/ArrowSupport.h"
#include "ui/UiManager.h"

HOIST_REGISTER_COMPONENT(Mode_Arrow)

namespace as = arrow_support;

namespace {
UiManager* Ui() { return UiManager::instance; }
GameManager* Gm() { return GameManager::instance; }
bool DevKeys() { return Application::isDev() || Application::platform() == PlatformKind::DesktopEditor; }
}  // namespace

int Mode_Arrow::ForceNumber(float value) {
  return static_cast<int>(std::ceil(value * static_cast<float>(as::CurrentFigureForce())));
}

void Mode_Arrow::SetForceNumber(float value) {
  if (Ui()) Ui()->SetForceText_0(std::to_string(ForceNumber(value)));
}

// ---- the bar ----

void Mode_Arrow::SetForceProgress(float target, bool isPerformance, float time) {
  StopBarRun(true, false);
  if (!isPerformance) {
    StopBarRun(false, true);
    progress = target;
    if (Ui()) Ui()->SetForceProgress_0(target);
    return;
  }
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
    if (Ui()) Ui()->SetForceArrow_0(target);
    SetForceNumber(target);
    return;
  }
  StartBarRun(false, time, [this, initProgress, target, time](float r) {
    if (Ui()) Ui()->SetForceArrow_0(Mathf::Lerp(initProgress, target, Eased(time > 0 ? 1 - r / time : 1)));
    SetForceNumber(target);
  });
}

void Mode_Arrow::UpForceProgress(float speed) {
  progress = Mathf::Clamp01(progress + Time::deltaTime() * speed);
  if (Ui()) {
    Ui()->SetForceProgress_0(progress);
    Ui()->SetForceArrow_0(progress);
  }
  SetForceNumber(progress);
}

// ---- the contract ----

void Mode_Arrow::InitGame(int /*level*/) {
  isActive = false;
  figurerRightOrLeft = false;
  if (Ui()) {
    Ui()->AppendPanel({"Public"});
    Ui()->SetExpStages(3, 0);
    Ui()->ShowHideExpStages(false, 0);
  }
  locateValueEvent = FloatEvent([this](float v) { LockIn(v); });
  as::PlayAnime(0);
  if (Gm()) {
    int figure = as::CurrentFigureIndex();
    as::ItemKind kind = as::CurrentItemKind();
    if (kind == as::ItemKind::Heavy) Gm()->FigurePutItemDown(figure);
    if (kind == as::ItemKind::Middle || kind == as::ItemKind::Light) Gm()->FigurePickItemUp(figure);
  }
  PlayerStorageData* record = as::Record();
  if (Gm() && as::IsHeaveTeach() && record && !record->isBeenPlayAutoArrow) {
    Gm()->isTeach = true;
    Gm()->StartGame();
  }
}

void Mode_Arrow::StartGame() {
  if (Gm()) Gm()->canReviveCount = 1;
  if (Ui()) {
    Ui()->ShowPanel({"Game", "Public"});
    Ui()->SeMaxtForceText_0(std::to_string(as::CurrentFigureForce()));
    Ui()->ShowHideForceProgress_0(true, 0.32f);
  }
  progress = 0;
  charging_ = false;
  startTouch = false;
  SetForceProgress(0, false, 0);
  SetForceArrow(0, 0, false, 0);
  if (Ui()) {
    Ui()->SetExpStages(3, 0);
    Ui()->ShowHideExpStages(true, 0.64f);
  }
  roundFinishEvent = VoidEvent([this] {
    if (!Gm()) return;
    Gm()->roundIndex += 1;
    if (Gm()->roundIndex > 2) FinishGame(true);
  });
  RandomRoundData(kDefault);
  if (Gm() && Gm()->isTeach) {
    if (Ui()) Ui()->ShowHideGameGuideHoldHand(true);
    RandomRoundData(kTeachWide);
  }
  as::PlayAnime(2);
  as::SetAnimInt("list", as::CurrentItemState());
  if (Gm()) Gm()->FigurePickItemUp(as::CurrentFigureIndex());
  isActive = true;
  canControl = false;
  as::Wait("canControl", 0.64f, [this] { canControl = true; });
}

void Mode_Arrow::Release() {
  charging_ = false;
  Time::SetTimeScale(1);
  float v = progress;
  SetForceProgress(0, true, 0.32f);
  canControl = false;
  if (Ui()) Ui()->ShowHideGameGuideUpHand(false);
  locateValueEvent(v);
}

void Mode_Arrow::RunGame() {
  if (DevKeys() && Input::GetKeyDown("F2")) RandomRoundData(kDefault);
  if (Input::GetMouseButtonDown(0))
    startTouch = true;
  else if (Input::GetMouseButtonUp(0))
    startTouch = false;
  as::SetAnimFloat("Blend", as::SinFunctionGetY(as::RunTime(), 0, 0.05f, 4, 0.1f));
  if (as::PointerOverUi() || !canControl || !isActive) return;
  if (startTouch) {
    if (Ui()) Ui()->ShowHideGameGuideHoldHand(false);
    startTouch = false;
    touchTime = eatTime = as::RunTime();
    charging_ = true;
    return;
  }
  if (Input::GetMouseButton(0)) {
    // A finger held since before control came back (over a button, or through the round's pause) has
    // not started a charge; only a fresh press does.
    if (!charging_) return;
    if (Gm() && Gm()->isTeach && stageGroup.Count() > 1 && Ui()) {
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
    float t = forceProgressTime > 0 ? forceProgressTime : 1;
    float v = Mathf::Lerp(0, 1, forceProgressAcceleratedCurve.Evaluate((as::RunTime() - touchTime) / t));
    SetForceProgress(v, false, 0);
    if (Ui()) Ui()->SetForceArrow_0(v);
    SetForceNumber(v);
    if (v >= 1 && (!Gm() || !Gm()->isTeach || Gm()->roundIndex > 1)) {
      charging_ = false;
      Time::SetTimeScale(1);
      SetForceProgress(0, true, 0.32f);
      FinishGame(false);
      return;
    }
    as::SetHigh(progress);
    as::Face("Hard");
    ItemAcceleratedVelocity = itemLimitAcceleratedVelocity * 0.5f;
    as::SetAnimFloat("Blend", as::SinFunctionGetY(as::RunTime(), 0, 0.25f, 4, 0.5f));
    return;
  }
  if (Input::GetMouseButtonUp(0) && charging_) Release();
}

// ---- the release ----

void Mode_Arrow::LockIn(float value) {
  if (!as::BodyIsFigure0()) return;
  init_Progress = value;
  progressValue = ForceNumber(value);
  acceleration = 0;
  std::string kind = stageGroup.KindAt(value);
  bool perfect = kind == "perfect";
  if (kind == "good" || perfect) {
    int exp = perfect ? static_cast<int>(std::ceil(static_cast<float>(progressValue) * 1.5f)) : progressValue;
    as::Wait("", 2, [exp] {
      if (Gm()) Gm()->AddViceExp(exp, 3, as::ScreenCentre());
    });
    acceleration = perfect ? 80.f : 64.f;
    float grow = perfect ? 32.f : 24.f;
    as::Keep("", 1.6f, [value](float r) { as::SetHigh(Mathf::Lerp(value, 1, 1 - r / 1.6f)); });
    as::Keep(
        "", 6,
        [this, grow](float r) {
          acceleration += Time::deltaTime() * grow;
          float t = 1 - r / 6;
          as::SetAnimFloat("Blend", as::SinFunctionGetY(t * acceleration, 0, 0.5f, 1, 1));
        },
        [this, value] {
          as::Keep("", 0.64f, [value](float r) { as::SetHigh(Mathf::Lerp(value, 0, 1 - r / 0.64f)); });
          NextRound();
        });
    return;
  }
  if (Gm() && Gm()->isTeach) {
    SetForceArrow(value, 0, true, 0.16f);
    as::Wait("", 0.32f, [this] {
      canControl = true;
      touchTime = as::RunTime();
    });
  } else {
    FinishGame(false);
  }
  as::Keep("", 0.32f, [value](float r) { as::SetHigh(Mathf::Lerp(value, 0, 1 - r / 0.32f)); });
}

void Mode_Arrow::NextRound() {
  roundFinishEvent();
  RandomRoundData(kDefault);
  if (Gm() && Gm()->isTeach) {
    if (Gm()->roundIndex == 1) {
      if (Ui()) Ui()->ShowHideGameGuideHoldHand(true);
      RandomRoundData(kTeachNarrow);
    } else if (Gm()->roundIndex == 0) {
      if (Ui()) Ui()->ShowHideGameGuideHoldHand(true);
      RandomRoundData(kTeachWide);
    }
  }
  as::Face("Default");
  if (Ui()) Ui()->NextExpStages();
  SetForceArrow(progress, 0, true, 0.16f);
  as::Wait("", 0.32f, [this] {
    canControl = true;
    touchTime = as::RunTime();
  });
}

// ---- the end of a game ----

void Mode_Arrow::FinishGame(bool result) {
  levelFinishEvent();
  isActive = false;
  charging_ = false;
  if (!Gm()) return;
  Gm()->FinishGame();  // the game is over: the state says so (the settlement and the bot read it)
  if (as::CurrentItemKind() == as::ItemKind::Heavy) Gm()->FigurePutItemDown(as::CurrentFigureIndex());
  if (result) {
    as::Face("Default");
    Gm()->RealExpEqualViceExp();
    as::PlayAnime(-1);
    as::Wait("", 1.2f, [this] { WinContinuation(); });
  } else {
    // The rounds already scored stay provisional while a revive is offered; the settlement drops them.
    as::Face("Fail");
    as::PlayAnime(-2);
    as::Wait("", 0.8f, [this] { FailContinuation(); });
  }
}

void Mode_Arrow::WinContinuation() {
  if (ChainAfterWin(false)) return;
  UiManager* ui = Ui();
  // This mode pays no money: the screen gets its title and no stale payout line.
  SetWinTitle();
  ui->ShowHideSettlementGainCase(false);
  ui->SetSettlementButtonsGroup(as::CanShowAds());
  as::Wait("", 0.64f, [] {
    if (!Ui()) return;
    Ui()->SetBackBlack(0.32f, 0.64f);
    Ui()->ShowPanel({"Settlement"});
  });
}

void Mode_Arrow::FailContinuation() {
  GameManager* gm = Gm();
  UiManager* ui = Ui();
  if (!gm || !ui) return;
  bool ads = as::CanShowAds();
  ui->SetSettlementButtonsGroup(ads);
  SetFailTitle();
  ui->ShowHideSettlementGainCase(false);
  if (ads && gm->canReviveCount > 0) {
    gm->canReviveCount -= 1;
    as::Wait("", 0.32f, [] {
      if (!Ui()) return;
      Ui()->SetBackBlack(0.32f, 0.64f);
      Ui()->ReviveCoolDown(10, 3, [] {
        if (Gm()) Gm()->ViceExpEqualRealExp();
        if (!Ui()) return;
        Ui()->SetBackBlack(0.32f, 0.64f);
        Ui()->ShowPanel({"Settlement"});
      });
      Ui()->ShowPanel({"Revive"});
    });
    return;
  }
  gm->ViceExpEqualRealExp();
  as::Wait("", 0.64f, [] {
    if (!Ui()) return;
    Ui()->SetBackBlack(0.32f, 0.64f);
    Ui()->ShowPanel({"Settlement"});
  });
}

void Mode_Arrow::Revive() {
  if (Ui()) {
    Ui()->ShowPanel({"Game", "Public"});
    Ui()->SeMaxtForceText_0(std::to_string(as::CurrentFigureForce()));
  }
  int need = as::CurrentFigureLevelNeedExp();
  int vice = as::ViceExp();
  if (Ui()) {
    Ui()->SetViceExpProgress(need > 0 ? static_cast<float>(vice) / static_cast<float>(need) : 0, 0.32f);
    Ui()->SetExpText(vice, need, 0.16f, "");
    Ui()->SetBackBlack(0, 0);
  }
  // Play resumes: an empty bar, new bands, the figure back in its pose, control after 0.64 s.
  as::Face("Default");
  charging_ = false;
  startTouch = false;
  SetForceProgress(0, false, 0);
  SetForceArrow(0, 0, false, 0);
  RandomRoundData(kDefault);
  as::PlayAnime(2);
  as::SetAnimInt("list", as::CurrentItemState());
  if (Gm()) Gm()->FigurePickItemUp(as::CurrentFigureIndex());
  isActive = true;
  canControl = false;
  as::Wait("canControl", 0.64f, [this] {
    canControl = true;
    touchTime = as::RunTime();
  });
}
