/*
 * Plays the game unattended by turning what is on screen into pointer events. Awake reads the
 * host's aim, and Enable installs Drive as the engine's input driver. On each call Drive names the
 * current screen, then either hands the frame to the player chosen for the running mode or taps a
 * control on the menu or settlement screen. The mode players live in their own files but share
 * holding_ and lastPress_ with this code, so a press begun there can be ended here.
 */
#include "autoplay/Autoplay.h"

#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Host.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/GameManager.h"
#include "ui/UiManager.h"

HOIST_REGISTER_COMPONENT(Autoplay)

namespace {

bool PanelUp(const char* name) {
  UiManager* ui = UiManager::instance;
  if (!ui) return false;
  GameObject* p = ui->sundries.objectTeam.Get("Panel", name);
  return p && p->activeInHierarchy();
}

GameObject* Popup(const char* name) {
  UiManager* ui = UiManager::instance;
  return ui ? ui->sundries.objectTeam.Get("Popup", name) : nullptr;
}

// Depth-first search in child order, so the first match wins. An inactive object hides its whole
// subtree, which keeps the bot from pressing a control that is not on show.
GameObject* FindActive(GameObject* root, std::string_view name) {
  if (!root || !root->activeInHierarchy()) return nullptr;
  if (root->name == name) return root;
  Transform* t = root->transform();
  for (int i = 0; i < t->childCount(); ++i)
    if (GameObject* found = FindActive(t->GetChild(i)->gameObject(), name)) return found;
  return nullptr;
}

}  // namespace

GameObject* Autoplay::Panel(const char* name) {
  UiManager* ui = UiManager::instance;
  return ui ? ui->sundries.objectTeam.Get("Panel", name) : nullptr;
}

Vector2 Autoplay::PlayPoint() {
  return Vector2(static_cast<float>(Screen::width()) / 2, static_cast<float>(Screen::height()) * 0.3f);
}

Autoplay::Player Autoplay::PlayerFor(const std::string& modeType) {
  // Types are compared exactly, so the trailing space in the wheel's key counts.
  static const std::pair<std::string_view, Player> kPlayers[] = {
      {"AutoArrow", &Autoplay::PlayBar},     {"Arrow", &Autoplay::PlayBar},  {"Rhythm_0", &Autoplay::PlayRhythm},
      {"TossUp", &Autoplay::PlayToss},       {"WheelSurf ", &Autoplay::PlayWheel},
  };
  for (const auto& [type, player] : kPlayers)
    if (modeType == type) return player;
  return nullptr;
}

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

// The aim is stored before the early return, so a later call can change it without installing a
// second driver. Aim::None leaves the driver in place, but Drive then does nothing.
void Autoplay::Enable(Aim aim) {
  aim_ = aim;
  if (aim_ == Aim::None || installed_ || !Engine::HasCurrent()) return;
  Engine::Current()->SetInputDriver([this](std::vector<hoist::InputEvent>& events) { Drive(events); });
  installed_ = true;
}

// The driver captures this, so it must be gone before the component is.
void Autoplay::OnDestroy() {
  if (installed_ && Engine::HasCurrent()) Engine::Current()->SetInputDriver(nullptr);
  installed_ = false;
}

// Screen points count y from the bottom, events from the top: at height 1920, a point at y 576 is
// sent as 1344.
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

void Autoplay::Drive(std::vector<hoist::InputEvent>& events) {
  if (aim_ == Aim::None) return;
  GameManager* gm = GameManager::instance;
  if (!gm) return;
  // The screens on show decide first: a settlement or a revive offer is answered whatever state the mode
  // left the game in.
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
  // screenSince_ holds the time the screen appeared, not a duration. With settleTime 1.2, a screen
  // first seen at 10.0 can be tapped from 11.2, and again only after 11.7.
  bool settled = t - screenSince_ >= settleTime && t - lastPress_ > kPressGap;
  if (screen_ == "run") {
    Mode_Base* mode = gm->currentMode;
    if (mode != lastMode_) {
      lastMode_ = mode;
      player_ = mode ? PlayerFor(mode->modeType()) : nullptr;
    }
    if (mode && player_) (this->*player_)(*mode, settled, events);
    return;
  }
  // A finger still down when play ends is lifted at once, settled or not, so the next tap does not
  // start during a hold.
  if (holding_) {
    hoist::InputEvent up;
    up.type = hoist::InputEvent::Type::Up;
    events.push_back(up);
    holding_ = false;
  }
  if (!settled) return;
  // On settlement the score popup is closed first; the return button is tried only when no active
  // close button was found.
  if (screen_ == "menu")
    PressButtonOf(Panel("Menu"), "Start_Button", events);
  else if (screen_ == "settlement" && !PressButtonOf(Popup("Score"), "Close_Button", events))
    PressButtonOf(Panel("Settlement"), "Return_Button", events);
  // On the revive screen the bot waits for the countdown.
}
