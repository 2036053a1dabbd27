/*
 * Runs rounds in which the gauge swings by itself and a tap freezes it. RunGame derives the value
 * from the time since touchTime, draws it and, on a tap, hands that same value through
 * locateValueEvent to LockIn. The band hit there decides between a timed lifting show leading to
 * NextRound, a tutorial retry, and FinishGame. The stage moves from Waiting to Running to Locked
 * and back to Running; a tap needs both Running and isActive. InitGame has to run before play
 * because it sets locateValueEvent, and StartGame sets roundFinishEvent, which counts scores and
 * ends the game.
 */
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
#include "game/GameLinks.h"
#include "modes/ModeFlow.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/UiManager.h"

HOIST_REGISTER_COMPONENT(Mode_AutoArrow)

namespace links = game_links;
using game_links::Gm;
using game_links::Ui;

int Mode_AutoArrow::ProgressValue() const { return ForceNumber(progress, forceRounding()); }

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
  if (!isPerformance) {
    progress = target;
    Ui()->SetForceArrow_1(target);
    ShowForceNumber(target);
    return;
  }
  StartBarRun(false, time, [this, initProgress, target, time](float r) {
    if (!Ui()) return;
    Ui()->SetForceArrow_1(Mathf::Lerp(initProgress, target, Eased(time > 0 ? 1 - r / time : 1)));
    ShowForceNumber(target);
  });
}

void Mode_AutoArrow::UpForceProgress(float speed) {
  progress = Mathf::Clamp01(progress + Time::deltaTime() * speed);
  if (!Ui()) return;
  Ui()->SetForceArrow_1(progress);
  ShowForceNumber(progress);
}

// ---- bands ----

void Mode_AutoArrow::FirstRoundBands() { MiddleRandomRoundData(0.16f, 0.2f, 0.08f, 0.04f); }

void Mode_AutoArrow::ControlAfter(float seconds) {
  // touchTime is stamped at the moment control arrives, so the swing starts at its beginning and
  // not partway through.
  links::Wait(seconds, "canControl", [this] {
    SetStage(Stage::Running);
    isActive = true;
    touchTime = links::RunTime();
  });
}

// ---- the contract ----

void Mode_AutoArrow::InitGame(int /*level*/) {
  isActive = false;
  if (!ManagersReady()) return;
  time_1 = 0.4f;
  figurerRightOrLeft = false;
  SetForceArrow(0, 0, false, 0);
  Ui()->AppendPanel({"Public"});
  Ui()->SetExpStages(3, 0);
  Ui()->ShowHideExpStages(false, 0);
  locateValueEvent = FloatEvent([this](float v) { LockIn(v); });
  links::PlayAnime(0);
  int figure = links::CurrentFigureIndex();
  switch (links::CurrentItemKind()) {
    case links::ItemKind::Middle:
    case links::ItemKind::Light:
      Gm()->FigurePickItemUp(figure);
      break;
    case links::ItemKind::Heavy:
      Gm()->FigurePutItemDown(figure);
      break;
    case links::ItemKind::Thing:
      Gm()->FigurePickItemUp(figure);
      links::PlayAnime(2);
      links::SetAnimInt("list", 3);
      break;
    case links::ItemKind::None:
      break;
  }
  StartTutorialIfDue();
}

void Mode_AutoArrow::StartGame() {
  if (!ManagersReady()) return;
  Gm()->canReviveCount = 1;
  Ui()->ShowPanel({"Game", "Public"});
  Ui()->ShowHideForceProgress_1(true, 0.32f);
  Ui()->SeMaxtForceText_1(std::to_string(links::CurrentFigureForce()));
  Ui()->SetExpStages(3, 0);
  Ui()->ShowHideExpStages(true, 0.64f);
  roundFinishEvent = VoidEvent([this] {
    if (!Gm()) return;
    Gm()->roundIndex += 1;
    if (Gm()->roundIndex > 2) FinishGame(true);
  });
  FirstRoundBands();
  TeachBands();
  Gm()->FigurePickItemUp(links::CurrentFigureIndex());
  links::CarryingPose(false);
  SetStage(Stage::Waiting);
  isActive = false;
  ControlAfter(0.64f);
}

void Mode_AutoArrow::RunGame() {
  if (DevKeys() && Input::GetKeyDown("F2")) RandomRoundData(kDefault);
  links::SetAnimFloat("Blend", links::SinFunctionGetY(links::RunTime(), 0, 0.05f, 4, 0.1f));
  if (links::PointerOverUi() || !isActive || stage() != Stage::Running) return;
  if (startGame) {
    startGame = false;
    ItemAcceleratedVelocity = itemLimitAcceleratedVelocity * 0.5f;
  }
  if (Gm()->isTeach) {
    // Time slows in the middle of the band being taught, the first band in round 0 and the second
    // in round 1. A band from 0.4 with length 0.2 is slow from 0.448 up to 0.552; outside that,
    // speed is set back to 1 each frame.
    const StagePack* b = nullptr;
    if (Gm()->roundIndex == 0 && stageGroup.Count() > 0) b = &stageGroup.stagePacks[0];
    if (Gm()->roundIndex == 1 && stageGroup.Count() > 1) b = &stageGroup.stagePacks[1];
    if (b) {
      bool slow = progress >= b->initValue + 0.24f * b->lengh() && progress < b->initValue + 0.76f * b->lengh();
      Ui()->ShowHideGameGuideClickHand(slow);
      Time::SetTimeScale(slow ? 0.024f : 1.0f);
    }
  }
  float v = links::SinFunctionGetY(links::RunTime() - touchTime, 0, 0.5f, 1, 1);
  SetForceProgress(v, false, 0);
  Ui()->SetForceArrow_1(v);
  ShowForceNumber(v);
  // The tap is judged by v, the value just drawn, and not by progress, which the run below starts
  // draining. Locked is set first, so later frames return early until a new swing is started.
  if (Input::GetMouseButtonDown(0)) {
    SetStage(Stage::Locked);
    Ui()->ShowHideGameGuideHoldHand(false);
    Time::SetTimeScale(1);
    SetForceProgress(0, true, 0.32f);
    Ui()->ShowHideGameGuideUpHand(false);
    locateValueEvent(v);
  }
}

// ---- the stop ----

void Mode_AutoArrow::Effect(const std::string& name, float seconds) {
  if (links::HaveVoice()) links::PlayEffect(effectAudioSource, name);
  links::CameraShake(seconds, links::CameraOrthographicSize() * 0.01f, 5);
}

void Mode_AutoArrow::HapticPulse() {
  // One pulse per crest: it fires above 0.9 and arms again only below 0.1. Values of 0.95, 0.5 and
  // 0.95 give one pulse, as the dip never reached 0.1.
  if (isShake && vale > 0.9f) {
    if (Gm()) Gm()->DeviceShake(0);
    isShake = false;
  } else if (vale < 0.1f) {
    isShake = true;
  }
}

void Mode_AutoArrow::LockIn(float value) {
  Ui()->ShowHideGameGuideClickHand(false);
  progressValue = ForceNumber(value, forceRounding());
  isShake = false;
  vale = 0;
  init_Progress = 0;
  acceleration = 64;
  std::string kind = stageGroup.KindAt(value);
  if (kind == "good") {
    Effect("ToughGood", 6);
    Ui()->SetSpeedLine(true, 0.32f);
    int exp = progressValue;
    links::Wait(2, "", [exp] {
      if (Gm()) Gm()->AddViceExp(exp, 3, links::ScreenCentre());
    });
    links::Face("Hard");
    links::Keep(1.6f, "", [](float r) { links::SetHigh(Mathf::Lerp(0, 1, 1 - r / 1.6f)); });
    acceleration = 160;
    links::Keep(
        6, "",
        [this](float r) {
          // The factor grows by 24 a second, from 160 to about 304 over 6 s, while t goes from 0
          // to 1, so the lifts come faster and faster.
          acceleration += Time::deltaTime() * 24;
          float t = 1 - r / 6;
          vale = links::SinFunctionGetY(t * acceleration, 0, 0.5f, 1, 1);
          links::SetAnimFloat("Blend", vale);
          HapticPulse();
        },
        [this] {
          if (Ui()) Ui()->SetSpeedLine(false, 0.32f);
          init_Progress = links::GetHigh();
          // Read at the end of the show, so the pose sinks from the height it has then; the next
          // round waits until it is down.
          float from = init_Progress;
          links::Keep(
              0.64f, "", [from](float r) { links::SetHigh(Mathf::Lerp(from, 0, 1 - r / 0.64f)); },
              [this] { NextRound(); });
        });
  } else if (kind == "perfect") {
    Effect("ToughPerfect", 6.4f);
    Gm()->ShowHideRainbowParticle(true, links::CameraOrthographicSize() / 3.2f);
    // Counted from the figure's full force, not from where the gauge stopped: a force of 33 gives
    // 49.5, rounded up to 50.
    int exp = static_cast<int>(std::ceil(static_cast<float>(links::CurrentFigureForce()) * 1.5f));
    links::Wait(1.2f, "", [exp] {
      if (Gm()) Gm()->AddViceExp(exp, 4, links::ScreenCentre());
    });
    Ui()->SetForceText_1(std::to_string(exp));
    links::Face("Hard");
    links::Keep(1.6f, "", [](float r) { links::SetHigh(Mathf::Lerp(0, 1, 1 - r / 1.6f)); });
    acceleration = 240;
    links::Keep(
        6.4f, "",
        [this](float r) {
          acceleration += Time::deltaTime() * 32;
          float t = 1 - r / 7;
          vale = links::SinFunctionGetY(t * acceleration, 0, 0.5f, 1, 1);
          links::SetAnimFloat("Blend", vale);
          HapticPulse();
        },
        [this] {
          init_Progress = links::GetHigh();
          float from = init_Progress;
          if (Gm()) Gm()->ShowHideRainbowParticle(false, 1);
          links::Keep(
              0.64f, "",
              [this, from](float r) {
                // f falls from 1 to 0, so the pose and the sound fade together; the effect is
                // stopped after the fade, before the next round starts.
                float f = r / 0.64f;
                links::SetHigh(Mathf::Lerp(from, 0, 1 - f));
                links::SetEffectVolume(effectAudioSource, f);
              },
              [this] {
                links::StopEffect(effectAudioSource);
                NextRound();
              });
        });
  } else {
    if (Gm()->isTeach) {
      // A tutorial miss keeps the round and its bands; the stage stays Locked for 0.32 s, then the
      // swing restarts.
      SetForceArrow(value, 0, true, 0.16f);
      links::Wait(0.32f, "", [this] {
        SetStage(Stage::Running);
        touchTime = links::RunTime();
      });
    } else {
      FinishGame(false);
    }
    links::Keep(0.32f, "", [](float) { links::SetHigh(0); });
  }
}

void Mode_AutoArrow::NextRound() {
  // Runs first so that roundIndex is already raised. On the third score it ends the game and the
  // lines below still execute; isActive is false by then, so the Running stage set later takes no
  // tap.
  roundFinishEvent();
  // Later perfect bands are harder to hit: 0.016 to 0.032 wide, against 0.04 to 0.08 in the first
  // round.
  RandomRoundData(kNextRound);
  if (Ui()) Ui()->SetForceArrow_1(0);
  TeachBands();
  links::CarryingPose(true);
  links::Face("Default");
  if (Ui()) {
    Ui()->NextExpStages();
    Ui()->SetForceArrow_1(0);
  }
  links::Wait(0.32f, "", [this] {
    SetStage(Stage::Running);
    touchTime = links::RunTime();
  });
}

// ---- the end of a game ----

void Mode_AutoArrow::FinishGame(bool result) {
  isActive = false;
  ModeFlow* flow = links::Flow();
  if (!flow || flow->ended()) return;  // a game ends once
  if (PlayerStorageData* record = links::Record()) {
    record->isBeenPlayAutoArrow = true;
    links::Save();
  }
  levelFinishEvent();
  int figure = links::CurrentFigureIndex();
  links::ItemKind kind = links::CurrentItemKind();
  if (kind == links::ItemKind::Thing) Gm()->FigureShowHideItem(figure, false);
  if (kind == links::ItemKind::Heavy) Gm()->FigurePutItemDown(figure);
  // A won game pays no money here; a lost one pays a consolation when it is settled.
  GameEnd end;
  end.won = result;
  end.winPose = -3;
  end.reviveAllowed = links::IsAutoArrowHaveRivive();
  if (!result) end.gain = [] { return ConsolationMoney(); };
  end.sounds = true;
  end.interstitialFirst = !Gm()->isTeach;
  flow->End(std::move(end));
}

int Mode_AutoArrow::ConsolationMoney() {
  // With a level gain of 100 and a share of 0.273 the pay is 27.3, rounded up to 28.
  float share = Random::Range(0.25f, 0.35f);
  return static_cast<int>(std::ceil(share * static_cast<float>(links::MoneyGainByLevel(links::CurrentFigureLevelCount()))));
}

void Mode_AutoArrow::Revive() {
  if (!ManagersReady()) return;
  Ui()->ShowPanel({"Game", "Public"});
  Ui()->SeMaxtForceText_1(std::to_string(links::CurrentFigureForce()));
  links::Face("Default");
  Gm()->RepaintViceExp(0.32f);
  Ui()->SetBackBlack(0, 0);
  // A revived round gets the wide opening bands whatever roundIndex is, and that index is kept.
  FirstRoundBands();
  SetStage(Stage::Waiting);
  Gm()->FigurePickItemUp(links::CurrentFigureIndex());
  links::CarryingPose(false);
  ControlAfter(0.64f);
}

// ---- break voices ----

void Mode_AutoArrow::PlayBreakVoice(const VoiceDataPack* voiceDataPack, float volumeMultiple, float pitchMultiple) {
  if (!links::HaveVoice()) return;
  const VoiceDataPack* pack =
      (voiceDataPack && !voiceDataPack->name.empty()) ? voiceDataPack : &commonBreakVoiceData;
  VoiceGroup* group = breakVoices.GetGroup(pack->name);
  if (!group || group->Count() == 0) return;
  // Leaves out the index played last so it does not repeat: with 3 clips and 1 played last, the
  // choice is 0 or 2. A group whose one clip was last leaves the list empty, and index 0 plays
  // again.
  voiceIndexs.clear();
  for (int i = 0; i < group->Count(); ++i)
    if (i != lastVoiceIndex) voiceIndexs.push_back(i);
  int index = voiceIndexs.empty() ? 0 : voiceIndexs[static_cast<size_t>(Random::Range(0, static_cast<int>(voiceIndexs.size())))];
  lastVoiceIndex = index;
  VoicePack* clip = (*group)[index];
  if (!clip || !Gm()) return;
  // A multiplier of 0 or less counts as 1, so passing 0 does not mute the clip.
  float volume = pack->volume * (volumeMultiple > 0 ? volumeMultiple : 1);
  float pitch = pack->pitch * (pitchMultiple > 0 ? pitchMultiple : 1);
  Gm()->PlayVoice(clip->voice, 0.16f, volume, pitch);
}
