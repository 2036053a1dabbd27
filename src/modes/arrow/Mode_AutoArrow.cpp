#include "modes/arrow/Mode_AutoArrow.h"

#include <cmath>
#include <string>

#include "data/PlayerStorageData.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/GameManager.h"
#include "modes/arrow/ArrowSupport.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/UiManager.h"

HOIST_REGISTER_COMPONENT(Mode_AutoArrow)

namespace as = arrow_support;

namespace {
UiManager* Ui() { return UiManager::instance; }
GameManager* Gm() { return GameManager::instance; }
bool DevKeys() { return Application::isDev() || Application::platform() == PlatformKind::DesktopEditor; }
}  // namespace

int Mode_AutoArrow::ProgressValue() const {
  return Mathf::RoundToInt(progress * static_cast<float>(as::CurrentFigureForce()));
}

// ---- the bar ----

void Mode_AutoArrow::SetForceProgress(float target, bool isPerformance, float time) {
  StopBarRun(true, false);
  if (!isPerformance) {
    StopBarRun(false, true);
    progress = target;
    return;
  }
  if (time <= 0) time = 0.16f;
  float start = progress;
  StartBarRun(true, time, [this, start, target, time](float r) {
    progress = Mathf::Lerp(start, target, Eased(1 - r / time));
  });
}

void Mode_AutoArrow::SetForceArrow(float initProgress, float target, bool isPerformance, float time) {
  StopBarRun(false, true);
  int number = Mathf::RoundToInt(target * static_cast<float>(as::CurrentFigureForce()));
  if (!isPerformance) {
    progress = target;
    if (Ui()) {
      Ui()->SetForceArrow_1(target);
      Ui()->SetForceText_1(std::to_string(number));
    }
    return;
  }
  StartBarRun(false, time, [this, initProgress, target, time, number](float r) {
    if (!Ui()) return;
    Ui()->SetForceArrow_1(Mathf::Lerp(initProgress, target, Eased(time > 0 ? 1 - r / time : 1)));
    Ui()->SetForceText_1(std::to_string(number));
  });
}

void Mode_AutoArrow::UpForceProgress(float speed) {
  progress = Mathf::Clamp01(progress + Time::deltaTime() * speed);
  if (!Ui()) return;
  Ui()->SetForceArrow_1(progress);
  Ui()->SetForceText_1(std::to_string(ProgressValue()));
}

// ---- bands ----

void Mode_AutoArrow::FirstRoundBands() { MiddleRandomRoundData(0.16f, 0.2f, 0.08f, 0.04f); }

void Mode_AutoArrow::TeachBands() {
  if (!Gm() || !Gm()->isTeach) return;
  if (Gm()->roundIndex == 0)
    RandomRoundData(kTeachWide);
  else if (Gm()->roundIndex == 1)
    RandomRoundData(kTeachNarrow);
}

void Mode_AutoArrow::ControlAfter(float seconds) {
  as::Wait("canControl", seconds, [this] {
    gameStage = 1;
    isActive = true;
    touchTime = as::RunTime();
  });
}

// ---- the contract ----

void Mode_AutoArrow::InitGame(int /*level*/) {
  isActive = false;
  time_1 = 0.4f;
  figurerRightOrLeft = false;
  SetForceArrow(0, 0, false, 0);
  if (Ui()) {
    Ui()->AppendPanel({"Public"});
    Ui()->SetExpStages(3, 0);
    Ui()->ShowHideExpStages(false, 0);
  }
  locateValueEvent = FloatEvent([this](float v) { LockIn(v); });
  as::PlayAnime(0);
  if (Gm()) {
    int figure = as::CurrentFigureIndex();
    switch (as::CurrentItemKind()) {
      case as::ItemKind::Middle:
      case as::ItemKind::Light:
        Gm()->FigurePickItemUp(figure);
        break;
      case as::ItemKind::Heavy:
        Gm()->FigurePutItemDown(figure);
        break;
      case as::ItemKind::Thing:
        Gm()->FigurePickItemUp(figure);
        as::PlayAnime(2);
        as::SetAnimInt("list", 3);
        break;
      case as::ItemKind::None:
        break;
    }
  }
  PlayerStorageData* record = as::Record();
  if (Gm() && as::IsHeaveTeach() && record && !record->isBeenPlayAutoArrow) {
    Gm()->isTeach = true;
    Gm()->StartGame();
  }
}

void Mode_AutoArrow::StartGame() {
  if (Gm()) Gm()->canReviveCount = 1;
  if (Ui()) {
    Ui()->ShowPanel({"Game", "Public"});
    Ui()->ShowHideForceProgress_1(true, 0.32f);
    Ui()->SeMaxtForceText_1(std::to_string(as::CurrentFigureForce()));
    Ui()->SetExpStages(3, 0);
    Ui()->ShowHideExpStages(true, 0.64f);
  }
  roundFinishEvent = VoidEvent([this] {
    if (!Gm()) return;
    Gm()->roundIndex += 1;
    if (Gm()->roundIndex > 2) FinishGame(true);
  });
  FirstRoundBands();
  TeachBands();
  if (Gm()) Gm()->FigurePickItemUp(as::CurrentFigureIndex());
  as::CarryingPose(false);
  gameStage = 0;
  isActive = false;
  ControlAfter(0.64f);
}

void Mode_AutoArrow::RunGame() {
  if (DevKeys() && Input::GetKeyDown("F2")) RandomRoundData(kDefault);
  as::SetAnimFloat("Blend", as::SinFunctionGetY(as::RunTime(), 0, 0.05f, 4, 0.1f));
  if (as::PointerOverUi() || !isActive || gameStage != 1) return;
  if (startGame) {
    startGame = false;
    ItemAcceleratedVelocity = itemLimitAcceleratedVelocity * 0.5f;
  }
  if (Gm() && Gm()->isTeach && Ui()) {
    const StagePack* b = nullptr;
    if (Gm()->roundIndex == 0 && stageGroup.Count() > 0) b = &stageGroup.stagePacks[0];
    if (Gm()->roundIndex == 1 && stageGroup.Count() > 1) b = &stageGroup.stagePacks[1];
    if (b) {
      bool slow = progress >= b->initValue + 0.24f * b->lengh() && progress < b->initValue + 0.76f * b->lengh();
      Ui()->ShowHideGameGuideClickHand(slow);
      Time::SetTimeScale(slow ? 0.024f : 1.0f);
    }
  }
  float v = as::SinFunctionGetY(as::RunTime() - touchTime, 0, 0.5f, 1, 1);
  SetForceProgress(v, false, 0);
  if (Ui()) {
    Ui()->SetForceArrow_1(v);
    Ui()->SetForceText_1(std::to_string(ProgressValue()));
  }
  if (Input::GetMouseButtonDown(0)) {
    gameStage = 2;
    if (Ui()) Ui()->ShowHideGameGuideHoldHand(false);
    Time::SetTimeScale(1);
    SetForceProgress(0, true, 0.32f);
    if (Ui()) Ui()->ShowHideGameGuideUpHand(false);
    locateValueEvent(v);
  }
}

// ---- the stop ----

void Mode_AutoArrow::Effect(const std::string& name, float seconds) {
  if (as::HaveVoice()) as::PlayEffect(effectAudioSource, name);
  as::CameraShake(seconds, as::CameraOrthographicSize() * 0.01f, 5);
}

void Mode_AutoArrow::HapticPulse() {
  if (isShake && vale > 0.9f) {
    if (Gm()) Gm()->DeviceShake(0);
    isShake = false;
  } else if (vale < 0.1f) {
    isShake = true;
  }
}

void Mode_AutoArrow::LockIn(float value) {
  if (Ui()) Ui()->ShowHideGameGuideClickHand(false);
  progressValue = Mathf::RoundToInt(value * static_cast<float>(as::CurrentFigureForce()));
  isShake = false;
  vale = 0;
  init_Progress = 0;
  acceleration = 64;
  std::string kind = stageGroup.KindAt(value);
  if (kind == "good") {
    Effect("ToughGood", 6);
    if (Ui()) Ui()->SetSpeedLine(true, 0.32f);
    int exp = progressValue;
    as::Wait("", 2, [exp] {
      if (Gm()) Gm()->AddViceExp(exp, 3, as::ScreenCentre());
    });
    as::Face("Hard");
    as::Keep("", 1.6f, [](float r) { as::SetHigh(Mathf::Lerp(0, 1, 1 - r / 1.6f)); });
    acceleration = 160;
    as::Keep(
        "", 6,
        [this](float r) {
          acceleration += Time::deltaTime() * 24;
          float t = 1 - r / 6;
          vale = as::SinFunctionGetY(t * acceleration, 0, 0.5f, 1, 1);
          as::SetAnimFloat("Blend", vale);
          HapticPulse();
        },
        [this] {
          if (Ui()) Ui()->SetSpeedLine(false, 0.32f);
          init_Progress = as::GetHigh();
          float from = init_Progress;
          as::Keep(
              "", 0.64f, [from](float r) { as::SetHigh(Mathf::Lerp(from, 0, 1 - r / 0.64f)); },
              [this] { NextRound(); });
        });
  } else if (kind == "perfect") {
    Effect("ToughPerfect", 6.4f);
    if (Gm()) Gm()->ShowHideRainbowParticle(true, as::CameraOrthographicSize() / 3.2f);
    int exp = static_cast<int>(std::ceil(static_cast<float>(as::CurrentFigureForce()) * 1.5f));
    as::Wait("", 1.2f, [exp] {
      if (Gm()) Gm()->AddViceExp(exp, 4, as::ScreenCentre());
    });
    if (Ui()) Ui()->SetForceText_1(std::to_string(exp));
    as::Face("Hard");
    as::Keep("", 1.6f, [](float r) { as::SetHigh(Mathf::Lerp(0, 1, 1 - r / 1.6f)); });
    acceleration = 240;
    as::Keep(
        "", 6.4f,
        [this](float r) {
          acceleration += Time::deltaTime() * 32;
          float t = 1 - r / 7;
          vale = as::SinFunctionGetY(t * acceleration, 0, 0.5f, 1, 1);
          as::SetAnimFloat("Blend", vale);
          HapticPulse();
        },
        [this] {
          init_Progress = as::GetHigh();
          float from = init_Progress;
          if (Gm()) Gm()->ShowHideRainbowParticle(false, 1);
          as::Keep(
              "", 0.64f,
              [this, from](float r) {
                float f = r / 0.64f;
                as::SetHigh(Mathf::Lerp(from, 0, 1 - f));
                as::SetEffectVolume(effectAudioSource, f);
              },
              [this] {
                as::StopEffect(effectAudioSource);
                NextRound();
              });
        });
  } else {
    if (Gm() && Gm()->isTeach) {
      SetForceArrow(value, 0, true, 0.16f);
      as::Wait("", 0.32f, [this] {
        gameStage = 1;
        touchTime = as::RunTime();
      });
    } else {
      FinishGame(false);
    }
    as::Keep("", 0.32f, [](float) { as::SetHigh(0); });
  }
}

void Mode_AutoArrow::NextRound() {
  roundFinishEvent();
  RandomRoundData(kNextRound);
  if (Ui()) Ui()->SetForceArrow_1(0);
  if (Gm() && Gm()->isTeach) {
    if (Gm()->roundIndex == 1)
      RandomRoundData(kTeachNarrow);
    else if (Gm()->roundIndex == 0)
      RandomRoundData(kTeachWide);
  }
  as::CarryingPose(true);
  as::Face("Default");
  if (Ui()) {
    Ui()->NextExpStages();
    Ui()->SetForceArrow_1(0);
  }
  as::Wait("", 0.32f, [this] {
    gameStage = 1;
    touchTime = as::RunTime();
  });
}

// ---- the end of a game ----

void Mode_AutoArrow::FinishGame(bool result) {
  if (PlayerStorageData* record = as::Record()) {
    record->isBeenPlayAutoArrow = true;
    as::SaveData();
  }
  levelFinishEvent();
  isActive = false;
  if (!Gm()) return;
  Gm()->FinishGame();
  int figure = as::CurrentFigureIndex();
  as::ItemKind kind = as::CurrentItemKind();
  if (kind == as::ItemKind::Thing) Gm()->FigureShowHideItem(figure, false);
  if (kind == as::ItemKind::Heavy) Gm()->FigurePutItemDown(figure);
  if (result) {
    as::Face("Default");
    Gm()->RealExpEqualViceExp();
    as::PlayAnime(-3);
    as::Wait("", 1.2f, [this] { WinContinuation(); });
  } else {
    as::Face("Fail");
    as::PlayAnime(-2);
    Gm()->PlayVoice("Effect", "GameFail", 0.5f, 1, 1);
    as::Wait("", 0.8f, [this] { FailContinuation(); });
  }
}

void Mode_AutoArrow::WinContinuation() {
  if (ChainAfterWin(Gm() && !Gm()->isTeach)) return;
  UiManager* ui = Ui();
  // A won game pays no money here; the screen still gets its own title and no stale payout line.
  SetWinTitle();
  ui->ShowHideSettlementGainCase(false);
  ui->SetSettlementButtonsGroup(false);
  as::Wait("", 0.64f, [] {
    if (Gm()) Gm()->PlayVoice("Effect", "GameFinish", 0.5f, 1, 1);
    if (Ui()) {
      Ui()->SetBackBlack(0.32f, 0.64f);
      Ui()->ShowPanel({"Settlement"});
    }
  });
}

int Mode_AutoArrow::ConsolationMoney() {
  float share = Random::Range(0.25f, 0.35f);
  return static_cast<int>(std::ceil(share * static_cast<float>(as::MoneyGainByLevel(as::CurrentFigureLevelCount()))));
}

void Mode_AutoArrow::FailContinuation() {
  GameManager* gm = Gm();
  UiManager* ui = Ui();
  if (!gm || !ui) return;
  ui->SetSettlementButtonsGroup(false);
  if (as::CanShowAds() && gm->canReviveCount > 0 && as::IsAutoArrowHaveRivive()) {
    gm->canReviveCount -= 1;
    as::Wait("", 0.32f, [this] {
      if (!Ui()) return;
      Ui()->SetBackBlack(0.32f, 0.64f);
      Ui()->ReviveCoolDown(10, 3, [this] { SettlementWithMoney(); });
      Ui()->ShowPanel({"Revive"});
    });
    return;
  }
  int money = ConsolationMoney();
  gm->ViceExpEqualRealExp();
  ui->ShowHideSettlementGainCase(true);
  ui->SetSettlementGainCase(money);
  as::Wait("", 0.64f, [this, money] {
    if (!Ui()) return;
    SetFailTitle();
    Ui()->SetBackBlack(0.32f, 0.64f);
    Ui()->ShowPanel({"Settlement", "Public"});
    if (Gm()) Gm()->AddMoney(money, Ui()->GetSettlementCoin_ImagePos(), 30);
  });
}

void Mode_AutoArrow::SettlementWithMoney() {
  GameManager* gm = Gm();
  UiManager* ui = Ui();
  if (!gm || !ui) return;
  gm->ViceExpEqualRealExp();
  SetFailTitle();
  int money = ConsolationMoney();
  ui->ShowHideSettlementGainCase(true);
  ui->SetSettlementGainCase(money);
  gm->AddMoney(money, ui->GetSettlementCoin_ImagePos(), 30);
  ui->SetBackBlack(0.32f, 0.64f);
  ui->ShowPanel({"Settlement", "Public"});
}

void Mode_AutoArrow::Revive() {
  if (Ui()) {
    Ui()->ShowPanel({"Game", "Public"});
    Ui()->SeMaxtForceText_1(std::to_string(as::CurrentFigureForce()));
  }
  as::Face("Default");
  int need = as::CurrentFigureLevelNeedExp();
  int vice = as::ViceExp();
  if (Ui()) {
    Ui()->SetViceExpProgress(need > 0 ? static_cast<float>(vice) / static_cast<float>(need) : 0, 0.32f);
    Ui()->SetExpText(vice, need, 0.16f, "");
    Ui()->SetBackBlack(0, 0);
  }
  FirstRoundBands();
  gameStage = 0;
  if (Gm()) Gm()->FigurePickItemUp(as::CurrentFigureIndex());
  as::CarryingPose(false);
  ControlAfter(0.64f);
}

// ---- break voices ----

void Mode_AutoArrow::PlayBreakVoice(const VoiceDataPack* voiceDataPack, float volumeMultiple, float pitchMultiple) {
  if (!as::HaveVoice()) return;
  const VoiceDataPack* pack =
      (voiceDataPack && !voiceDataPack->name.empty()) ? voiceDataPack : &commonBreakVoiceData;
  VoiceGroup* group = breakVoices.GetGroup(pack->name);
  if (!group || group->Count() == 0) return;
  voiceIndexs.clear();
  for (int i = 0; i < group->Count(); ++i)
    if (i != lastVoiceIndex) voiceIndexs.push_back(i);
  int index = voiceIndexs.empty() ? 0 : voiceIndexs[static_cast<size_t>(Random::Range(0, static_cast<int>(voiceIndexs.size())))];
  lastVoiceIndex = index;
  VoicePack* clip = (*group)[index];
  if (!clip || !Gm()) return;
  float volume = pack->volume * (volumeMultiple > 0 ? volumeMultiple : 1);
  float pitch = pack->pitch * (pitchMultiple > 0 ? pitchMultiple : 1);
  Gm()->PlayVoice(clip->voice, 0.16f, volume, pitch);
}
