#include "modes/wheelsurf/Mode_WheelSurf.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/GameManager.h"
#include "game/GameLinks.h"
#include "ui/UiManager.h"
#include "units/Figure_Ctrl_0.h"

HOIST_REGISTER_COMPONENT(Mode_WheelSurf)

namespace links = game_links;
using game_links::Gm;
using game_links::Ui;

namespace {


// The wheel on screen: the spin and back controls act on the current mode when it is the wheel.
Mode_WheelSurf* CurrentWheel() { return Gm() ? dynamic_cast<Mode_WheelSurf*>(Gm()->currentMode) : nullptr; }

// Names of the wheel's timed actions, so that leaving the mode stops them.
const std::string kSpinRun = "RunProgress";
const std::string kDanceRun = "WheelSurfDance";
const std::string kRestRun = "WheelSurfRest";

constexpr float kDanceStartSpeed = 0.01f;  // phase speed of the dance wave at its start
constexpr float kDanceSpeedGain = 3.2f;    // phase speed added per second
constexpr float kDanceMaxSpeed = 24.0f;

}  // namespace

HOIST_BINDABLE("Mode_WheelSurf.RunProgress", [](const std::string&) {
  if (Mode_WheelSurf* wheel = CurrentWheel()) wheel->RunProgress();
});
HOIST_BINDABLE("Mode_WheelSurf.BackToMenu", [](const std::string&) {
  if (Mode_WheelSurf* wheel = CurrentWheel()) wheel->BackToMenu();
});

Figure_Ctrl_0* Mode_WheelSurf::Dancer() {
  if (playerFigure && playerFigure->IsValid()) return playerFigure;
  return Gm() ? Gm()->currentBody() : nullptr;
}

void Mode_WheelSurf::InitGame(int /*level*/) {
  // Back in the menu (or chosen again): nothing of a previous wheel game may still run.
  Leave();
}

void Mode_WheelSurf::BuildWheel() {
  wheelStages.wheelStages.clear();
  const int colours = wheelStageColors.Count();
  float a = 0;  // running start, percent of the wheel
  for (int i = 0; i < 4; ++i) {
    const float size = Mathf::Clamp(Random::Range(12.5f, 37.5f), 0.0f, 100.0f);
    const Color color = colours > 0 ? wheelStageColors.Get(i % colours) : Color::white();
    const float end = i < 3 ? (a + size) / 100 : 1;
    WheelStage stage(std::to_string(i), a / 100, end, color);
    stage.sprite = coin;
    wheelStages.Add(std::move(stage));
    a = i < 3 ? a + size : 100;
  }
}

void Mode_WheelSurf::StartGame() {
  if (Touch_Ctrl* touch = Touch_Ctrl::instance) {
    // Keep the handler the wheel found, once: a second start must not keep the wheel's own.
    if (!touchReplaced_) savedTouchEvent_ = touch->touchEvent;
    touchReplaced_ = true;
    touch->touchEvent = [](int, Touch_Ctrl::TouchBaseType, Vector3, Vector3) {};
  }
  isActive = true;
  BuildWheel();
  progress = Random::Range(5.0f, 6.0f);
  pointerSector_ = -1;
  links::HideGroup("Game", "WheelStage");  // the wedges of an earlier wheel go back to the pool
  if (UiManager* ui = Ui()) {
    ui->ShowHideExpStages(false, 0);
    ui->ShowPanel({"Game", "Public"});
    ui->SetWheelSurfStage(0, wheelStages.ToArray());
    ui->SetWheelSurfProgress(progress);
    ui->ShowHideWheelSurfCase(true, 0);
    ui->SetWheelSurfControls(idle());
  }
}

void Mode_WheelSurf::RunProgress() {
  if (!idle()) return;
  SetStage(Stage::SpinRequested);
  if (Ui()) Ui()->SetWheelSurfControls(false);
}

void Mode_WheelSurf::RunGame() {
  switch (stage()) {
    case Stage::SpinRequested:
      StartSpin();
      SetStage(Stage::Spinning);
      break;
    case Stage::SpinFinished:
      StartDance();
      SetStage(Stage::Dancing);
      break;
    default:
      break;
  }
}

void Mode_WheelSurf::StartSpin() {
  targetProgress = Random::Range(0.0f, 1.0f);
  const float start = progress;
  const float target = targetProgress;
  const float time = progressTime > 0 ? progressTime : 2;
  links::Keep(
      time, kSpinRun,
      [this, start, target, time](float r) {
        const float shown = Mathf::Lerp(start, target, progressCurve.Evaluate(1 - r / time));
        UiManager* ui = Ui();
        if (!ui) return;
        ui->SetWheelSurfProgress(shown);
        // The pointer clicks over every sector edge it passes.
        float turn = shown - std::floor(shown);
        const WheelStage* under = wheelStages.GetWheelStage(turn);
        int sector = under ? static_cast<int>(under - wheelStages.wheelStages.data()) : -1;
        if (sector != pointerSector_) {
          if (pointerSector_ >= 0) {
            ui->TickWheelSurfPointer();
            if (Gm()) Gm()->PlayVoice("Effect", "Dot", 0.03f, 0.5f, 1.4f);
          }
          pointerSector_ = sector;
        }
      },
      [this, start, target] {
        // The wheel stays where it stopped: the next spin starts from the same angle with the start's
        // whole turns still to go, instead of jumping back to the first start angle.
        progress = target + std::floor(start);
        SetStage(Stage::SpinFinished);
      });
}

void Mode_WheelSurf::StartDance() {
  auto speed = std::make_shared<float>(kDanceStartSpeed);
  links::Keep(
      kDanceTime, kDanceRun,
      [this, speed](float r) {
        *speed = Mathf::Clamp(*speed + Time::deltaTime() * kDanceSpeedGain, 0.0f, kDanceMaxSpeed);
        if (Figure_Ctrl_0* figure = Dancer())
          figure->PlayAnime(1, links::SinFunctionGetY(kDanceTime - r, 0, 0.5f, *speed, 1));
      },
      [this] {
        if (Figure_Ctrl_0* figure = Dancer()) figure->PlayAnime(-2);
        links::Wait(kRestTime, kRestRun, [this] {
          UiManager* ui = Ui();
          if (ui) ui->ShowHideWheelSurfCase(true, 0.32f);
          SetStage(Stage::Idle);
          if (ui) {
            ui->SetWheelSurfControls(true);
            ui->ShowWheelSurfExpGain(kExpPerSpin);
          }
          if (Gm()) Gm()->PlayVoice("Effect", "upup", 0.16f, 0.5f, 1);
          if (Gm()) Gm()->AddExp(kExpPerSpin, 8, ui ? ui->GetWheelSurfCentreScreenPos() : links::ScreenCentre());
          // The experience is the player's now: stored at once, not only at the next save of another part.
          links::Save();
        });
      });
  if (Ui()) Ui()->ShowHideWheelSurfCase(false, 0.32f);
}

void Mode_WheelSurf::Leave() {
  links::Stop(kSpinRun);
  links::Stop(kDanceRun);
  links::Stop(kRestRun);
  SetStage(Stage::Idle);
  isActive = false;
  if (touchReplaced_) {
    if (Touch_Ctrl* touch = Touch_Ctrl::instance) touch->touchEvent = savedTouchEvent_;
    savedTouchEvent_ = nullptr;
    touchReplaced_ = false;
  }
}

void Mode_WheelSurf::BackToMenu() {
  Leave();
  if (Gm()) Gm()->GameBackToMenu();
}

void Mode_WheelSurf::Update() {
  if (!touchReplaced_) return;
  GameManager* gm = Gm();
  if (!gm || gm->currentMode != this || gm->gameState != GameState::Run) Leave();
}
