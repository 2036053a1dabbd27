/*
 * Starts a game from the menu, either when a mode's control is tapped or when the host named a
 * mode at launch. Both routes end in StartMode, which passes the chosen mode through the game
 * manager's switch, init and start steps in that order. The row keeps no list of its controls: it
 * reads them from its child objects on each call. Awake takes the host's request, Start lays the
 * row out, and Update holds the request until the menu can act on it.
 */
#include "ui/ModeRow_Ctrl.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Host.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "localization/Localization_Text.h"
#include "ui/UiManager.h"

HOIST_REGISTER_COMPONENT(ModeButton_Ctrl)
HOIST_REGISTER_COMPONENT(ModeRow_Ctrl)

namespace {

// The comparison is exact, trailing blanks included, so "WheelSurf" does not find a mode called
// "WheelSurf ".
bool SceneHasMode(const std::string& modeType) {
  GameManager* gm = GameManager::instance;
  if (!gm) return true;  // a row on its own (a preview scene) shows every control
  for (Mode_Base* m : gm->modePacks)
    if (m && m->modeType() == modeType) return true;
  return false;
}

bool MenuUp() {
  UiManager* ui = UiManager::instance;
  GameObject* menu = ui ? ui->sundries.objectTeam.Get("Panel", "Menu") : nullptr;
  return menu && menu->activeInHierarchy();
}

}  // namespace

// ---------------------------------------------------------------- one control

std::string ModeButton_Ctrl::shortName() const {
  // For "WheelSurf " the last non-blank is at index 8, so the first 9 characters are kept. Only
  // spaces are trimmed.
  size_t end = modeType.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : modeType.substr(0, end + 1);
}

void ModeButton_Ctrl::Awake() {
  // The label's own Awake comes after this one (children wake after their parent), so it reads this id.
  if (label && !labelId.empty()) label->id = labelId;
  if (iconImage && icon) iconImage->sprite = icon;
  if (Button* button = GetComponent<Button>()) {
    // modeType is read at the tap, not copied here, so a later change to the field is followed.
    button->onClick.AddListener([this] { ModeRow_Ctrl::StartMode(modeType); });
  }
}

// ---------------------------------------------------------------- the row

bool ModeRow_Ctrl::StartMode(const std::string& modeType) {
  GameManager* gm = GameManager::instance;
  // The idle test comes before the switch so that a running game keeps its mode.
  if (!gm || gm->gameState != GameState::Idle) return false;
  if (!gm->SwitchGameMode(modeType, false)) return false;
  gm->InitGame();
  // A mode may start its game from InitGame (the tutorial); it is not started twice.
  if (gm->gameState == GameState::Idle) gm->StartGame();
  return true;
}

std::vector<ModeButton_Ctrl*> ModeRow_Ctrl::entries() const {
  std::vector<ModeButton_Ctrl*> out;
  Transform* t = transform();
  // Direct children only, in sibling order, which is also their left-to-right order in Arrange.
  for (int i = 0; i < t->childCount(); ++i)
    if (auto* entry = t->GetChild(i)->gameObject()->GetComponent<ModeButton_Ctrl>()) out.push_back(entry);
  return out;
}

ModeButton_Ctrl* ModeRow_Ctrl::Entry(const std::string& shortName) const {
  for (ModeButton_Ctrl* e : entries())
    if (e->shortName() == shortName) return e;
  return nullptr;
}

// Widths are summed before anything is placed because the left edge depends on the total. Three
// controls 200 wide with spacing 24 total 648, so x starts at -324 and the middles land at -224, 0
// and 224.
void ModeRow_Ctrl::Arrange() {
  std::vector<RectTransform*> shown;
  for (ModeButton_Ctrl* e : entries()) {
    bool present = SceneHasMode(e->modeType);
    e->gameObject()->SetActive(present);
    if (!present) continue;
    if (auto* rt = e->GetComponent<RectTransform>()) shown.push_back(rt);
  }
  float total = 0;
  for (RectTransform* rt : shown) total += rt->sizeDelta().x;
  // The guard matters: size() is unsigned, and an empty row would wrap around when 1 is
  // subtracted.
  if (!shown.empty()) total += spacing * static_cast<float>(shown.size() - 1);
  float x = -total / 2;
  for (RectTransform* rt : shown) {
    float w = rt->sizeDelta().x;
    rt->SetAnchoredPosition(Vector2(x + w / 2, rt->anchoredPosition().y));
    x += w + spacing;
  }
}

void ModeRow_Ctrl::Awake() {
  if (!Engine::HasCurrent()) return;
  if (const hoist::HostOptions* options = Engine::Current()->hostOptions()) pendingMode_ = options->mode;
}

void ModeRow_Ctrl::Start() { Arrange(); }

void ModeRow_Ctrl::Update() {
  if (pendingMode_.empty()) return;
  GameManager* gm = GameManager::instance;
  if (!gm || gm->gameState != GameState::Idle || !MenuUp()) return;
  // Copied and cleared before acting, so the request is tried once whether or not the mode starts.
  std::string name = pendingMode_;
  pendingMode_.clear();
  Debug::Log("--mode " + name);
  ModeButton_Ctrl* entry = Entry(name);
  Button* button = entry ? entry->GetComponent<Button>() : nullptr;
  if (button && entry->gameObject()->activeInHierarchy())
    button->Press();  // exactly what a tap on the control does, its sound included
  else
    StartMode(entry ? entry->modeType : name);  // no such mode in the scene: "找不到模式"
}
