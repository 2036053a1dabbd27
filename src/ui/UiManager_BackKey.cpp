// UiManager: the back key (Escape on a desktop, the back key of a phone) and the popup dimmer. The back key
// closes the popup on screen; on the menu with no popup it asks first (a toast) and quits on a second press
// within two seconds; during a game it pauses it (UiManager_Pause.cpp). A tap on the dimmer around a popup
// closes it, as on any phone.
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "ui/UiManager.h"

namespace {
constexpr float kQuitConfirmSeconds = 2;  // unscaled seconds a second back press quits
}  // namespace

bool UiManager::BackKeyDown() { return Input::GetKeyDown("Escape") || Input::GetKeyDown("AC Back"); }

void UiManager::ListenDimmerTap() {
  Image* dimmer = sundries.objectTeam.Get<Image>("Popup", "Black_Image");
  if (!dimmer || dimmer->GetComponent<Button>()) return;
  Button* button = dimmer->gameObject()->AddComponent<Button>();
  button->transition = SelectableTransition::None;  // the dimmer keeps its own fade
  button->onClick.AddListener([this]() {
    if (!popupNameList.empty()) ClosePopup();
  });
}

void UiManager::Update() {
  FollowSafeArea();
  FitFigure();
  const bool back = BackKeyDown();
  RefreshPauseControl();
  RefreshHint();
  RefreshModeRowMarker();
  if (HandlePauseKeys(back) || !back) return;
  if (!popupNameList.empty()) {
    ClosePopup();
    quitAskedAt_ = -1;
    return;
  }
  GameObject* menu = sundries.objectTeam.Get("Panel", "Menu");
  const bool onMenu = menu && menu->activeInHierarchy() && GameManager::instance &&
                      GameManager::instance->gameState == GameState::Idle;
  if (!onMenu) return;
  const float now = Time::unscaledTime();
  if (quitAskedAt_ >= 0 && now - quitAskedAt_ <= kQuitConfirmSeconds) {
    Application::Quit();
    return;
  }
  quitAskedAt_ = now;
  ShowToast("PressAgainToQuit", "Press again to quit");
}
