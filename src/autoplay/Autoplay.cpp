#include "autoplay/Autoplay.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Host.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/GameManager.h"
#include "modes/arrow/ArrowModeBase.h"
#include "game/GameLinks.h"
#include "modes/rhythm/Mode_Rhythm_0.h"
#include "modes/arrow/Mode_WheelSurf.h"
#include "modes/tossup/Mode_TossUp.h"
#include "ui/UiManager.h"

HOIST_REGISTER_COMPONENT(Autoplay)

namespace {

constexpr float kPressGap = 0.5f;  // unscaled seconds between two presses of a screen control

bool PanelUp(const char* name) {
  UiManager* ui = UiManager::instance;
  if (!ui) return false;
  GameObject* p = ui->sundries.objectTeam.Get("Panel", name);
  return p && p->activeInHierarchy();
}

GameObject* Panel(const char* name) {
  UiManager* ui = UiManager::instance;
  return ui ? ui->sundries.objectTeam.Get("Panel", name) : nullptr;
}

GameObject* Popup(const char* name) {
  UiManager* ui = UiManager::instance;
  return ui ? ui->sundries.objectTeam.Get("Popup", name) : nullptr;
}

GameObject* FindActive(GameObject* root, std::string_view name) {
  if (!root || !root->activeInHierarchy()) return nullptr;
  if (root->name == name) return root;
  Transform* t = root->transform();
  for (int i = 0; i < t->childCount(); ++i)
    if (GameObject* found = FindActive(t->GetChild(i)->gameObject(), name)) return found;
  return nullptr;
}

}  // namespace

Autoplay::Aim Autoplay::ParseAim(const std::string& text) {
  if (text == "good") return Aim::Good;
  if (text == "perfect") return Aim::Perfect;
  if (text == "miss") return Aim::Miss;
  return Aim::None;
}

void Autoplay::Awake() {
  if (!Engine::HasCurrent()) return;
  const hoist::HostOptions* options = Engine::Current()->hostOptions();
  if (options) Enable(ParseAim(options->autoplay));
}

void Autoplay::Enable(Aim aim) {
  aim_ = aim;
  if (aim_ == Aim::None || installed_ || !Engine::HasCurrent()) return;
  Engine::Current()->SetInputDriver([this](std::vector<hoist::InputEvent>& events) { Drive(events); });
  installed_ = true;
}

void Autoplay::OnDestroy() {
  if (installed_ && Engine::HasCurrent()) Engine::Current()->SetInputDriver(nullptr);
  installed_ = false;
}

void Autoplay::Tap(Vector2 screenPoint, std::vector<hoist::InputEvent>& events) {
  float y = static_cast<float>(Screen::height()) - screenPoint.y;
  hoist::InputEvent down;
  down.type = hoist::InputEvent::Type::Down;
  down.x = screenPoint.x;
  down.y = y;
  events.push_back(down);
  hoist::InputEvent up = down;
  up.type = hoist::InputEvent::Type::Up;
  events.push_back(up);
  lastPress_ = Time::unscaledTime();
  ++taps_;
}

bool Autoplay::PressButtonOf(GameObject* root, const char* name, std::vector<hoist::InputEvent>& events) {
  GameObject* button = FindActive(root, name);
  RectTransform* rt = button ? button->GetComponent<RectTransform>() : nullptr;
  if (!rt) return false;
  Vector3 corners[4];
  rt->GetWorldCorners(corners);
  Vector2 centre((corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2);
  Tap(centre, events);
  return true;
}

void Autoplay::PlayBar(ArrowModeBase* mode, std::vector<hoist::InputEvent>& events) {
  float now = mode->progress;
  float step = now - lastProgress_;
  lastProgress_ = now;
  if (!mode->AcceptsStop()) {
    if (holding_ && mode->hudFamily() == 0 && !mode->isActive) {
      // The game ended while the finger was down (an overcharge): lift it.
      hoist::InputEvent up;
      up.type = hoist::InputEvent::Type::Up;
      events.push_back(up);
      holding_ = false;
    }
    return;
  }
  // The value the mode will read this frame lies between the last one and one more step of the same size;
  // stop only when both ends meet the aim, so the stop lands where it was meant to.
  float next = now + step;
  bool meets = Meets(aim_, mode->bands(), now) && Meets(aim_, mode->bands(), next);
  if (aim_ == Aim::Miss) meets = meets && now > 0.1f && next > 0.1f;
  Vector2 centre(static_cast<float>(Screen::width()) / 2, static_cast<float>(Screen::height()) * 0.3f);
  if (mode->hudFamily() == 1) {
    if (meets && step > -1 && Time::unscaledTime() - lastPress_ > kPressGap) Tap(centre, events);
    return;
  }
  // Arrow: press, hold while the bar charges, release when the value meets the aim.
  float y = static_cast<float>(Screen::height()) - centre.y;
  if (!holding_) {
    if (Time::unscaledTime() - lastPress_ <= kPressGap) return;
    hoist::InputEvent down;
    down.type = hoist::InputEvent::Type::Down;
    down.x = centre.x;
    down.y = y;
    events.push_back(down);
    holding_ = true;
    lastPress_ = Time::unscaledTime();
    lastProgress_ = 0;
    return;
  }
  if (meets && now > 0) {
    hoist::InputEvent up;
    up.type = hoist::InputEvent::Type::Up;
    up.x = centre.x;
    up.y = y;
    events.push_back(up);
    holding_ = false;
    ++taps_;
  }
}

void Autoplay::PlayRhythm(Mode_Rhythm_0* mode, std::vector<hoist::InputEvent>& events) {
  if (!mode->isActive || mode->rhythmDatas.empty()) return;
  // A tap this frame is judged on the oldest note where the bot sees it now (the note moves on only
  // after the tap has been read).
  const RhythmPack_0& note = mode->rhythmDatas.front();
  if (!note.circleRhythm_Ctrl || !note.circleRhythm_Ctrl->pressEvent) return;
  bool tap = false;
  switch (aim_) {
    case Aim::Perfect: tap = note.state() == 4; break;
    case Aim::Good: tap = note.progress >= 1; break;
    default: break;
  }
  if (tap) Tap(Vector2(static_cast<float>(Screen::width()) / 2, static_cast<float>(Screen::height()) * 0.3f), events);
}

void Autoplay::Drive(std::vector<hoist::InputEvent>& events) {
  if (aim_ == Aim::None) return;
  GameManager* gm = GameManager::instance;
  if (!gm) return;
  // The screens on show decide first: a settlement or a revive offer is answered whatever state the mode
  // left the game in (the Arrow and rhythm modes leave it at Run on their end screens).
  const char* screen = "other";
  if (PanelUp("Settlement"))
    screen = "settlement";
  else if (PanelUp("Revive"))
    screen = "revive";
  else if (gm->gameState == GameState::Run)
    screen = "run";
  else if (gm->gameState == GameState::Idle && PanelUp("Menu"))
    screen = "menu";
  float t = Time::unscaledTime();
  if (screen_ != screen) {
    screen_ = screen;
    screenSince_ = t;
  }
  bool settled = t - screenSince_ >= settleTime && t - lastPress_ > kPressGap;
  if (screen_ == "run") {
    if (auto* mode = dynamic_cast<ArrowModeBase*>(gm->currentMode)) PlayBar(mode, events);
    else if (auto* rhythm = dynamic_cast<Mode_Rhythm_0*>(gm->currentMode)) PlayRhythm(rhythm, events);
    else if (auto* toss = dynamic_cast<Mode_TossUp*>(gm->currentMode)) PlayToss(toss, events);
    // The wheel: spin whenever it stands idle.
    if (auto* wheel = dynamic_cast<Mode_WheelSurf*>(gm->currentMode); wheel && wheel->idle() && settled)
      PressButtonOf(Panel("Game"), "WheelSpin_Button", events);
    return;
  }
  if (holding_) {
    hoist::InputEvent up;
    up.type = hoist::InputEvent::Type::Up;
    events.push_back(up);
    holding_ = false;
  }
  if (!settled) return;
  if (screen_ == "menu")
    PressButtonOf(Panel("Menu"), "Start_Button", events);
  else if (screen_ == "settlement" && !PressButtonOf(Popup("Score"), "Close_Button", events))
    PressButtonOf(Panel("Settlement"), "Return_Button", events);
  // On the revive screen the bot waits for the countdown.
}
