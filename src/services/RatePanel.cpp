/*
 * Runs the rating popup from opening to closing. OnEnable arms the panel and records it as shown;
 * OnStar or OnClose then takes the one permitted choice, clearing canSelect so that later presses
 * do nothing. Both lead to state 1, after which AfterRate closes the popup, directly when there is
 * no animator or through its bound call. The bindings at the end reach the panel through the
 * static instance.
 */
#include "services/RatePanel.h"

#include <algorithm>

#include "data/PlayerStorageData_Ctrl.h"
#include "engine/anim/Animator.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "services/NimbusAds.h"
#include "services/NimbusCodes.h"
#include "ui/UiManager.h"
#include "util/Public_Ctrl.h"

using namespace com::nimbus;

RatePanel* RatePanel::instance = nullptr;
bool RatePanel::isBeenShow = false;

namespace {
constexpr const char* kEvaluateState = "EvaluateState";
}

void RatePanel::Awake() { instance = this; }

void RatePanel::OnDestroy() {
  // A panel that another has since replaced as instance leaves the statics to the newer one.
  if (instance != this) return;
  instance = nullptr;
  isBeenShow = false;  // the app is over with its scene; the stored flag still holds
}

bool RatePanel::CanShow() {
  if (isBeenShow) return false;
  PlayerStorageData_Ctrl* store = PlayerStorageData_Ctrl::instance;
  // With no player record to consult, only isBeenShow limits the popup.
  if (!store) return true;
  const auto& s = store->playerData.sundries;
  return std::find(s.begin(), s.end(), kEvaluateState) == s.end();
}

void RatePanel::OnEnable() {
  com::nimbus::NimbusAds::invokeAds(NA_HIDE_NATIVE, "");
  SetAnimState(0);
  canSelect = true;
  isBeenShow = true;
  if (PlayerStorageData_Ctrl* store = PlayerStorageData_Ctrl::instance) {
    auto& s = store->playerData.sundries;
    // The search keeps the flag from being added twice, while the save runs at each opening.
    if (std::find(s.begin(), s.end(), kEvaluateState) == s.end()) s.push_back(kEvaluateState);
    store->SaveData();
  }
}

void RatePanel::SetAnimState(int state) {
  if (switchAnim) {
    switchAnim->SetInteger("AnimState", state);
  } else if (state == 1) {
    AfterRate();  // no closing animation to wait for
  }
}

void RatePanel::OnStar(Image* img) {
  Debug::Log(canSelect ? "true" : "false");
  if (!canSelect) return;
  canSelect = false;
  auto it = std::find(starList.begin(), starList.end(), img);
  // The third star gives k = 2, which lights entries 0 to 2 and sends "star3"; an image outside
  // the list gives -1 and lights none.
  const int k = it == starList.end() ? -1 : static_cast<int>(it - starList.begin());
  for (int i = 0; i <= k; ++i)
    if (starList[static_cast<size_t>(i)]) starList[static_cast<size_t>(i)]->sprite = yellowStar;
  com::nimbus::NimbusAds::invokeAds(NA_ADD_UM_EVENT, "star" + std::to_string(k + 1));
  // Phones here are Android devices: only the fifth star leads to the store's rating dialog.
  if (k > 3) com::nimbus::NimbusNative::invokeNative(NN_SHOWRATE, "");
  if (switchAnim) switchAnim->SetInteger("AnimState", 2);
  if (Public_Ctrl* pc = Public_Ctrl::Instance()) {
    pc->WaitTimeToDo(2, 0, "CloseRate_0", [this]() { SetAnimState(1); });
  } else {
    // Without Public_Ctrl there is no timer to wait on, so closing starts at once.
    SetAnimState(1);
  }
}

void RatePanel::OnClose() {
  if (!canSelect) return;
  canSelect = false;
  SetAnimState(1);
}

void RatePanel::AfterRate() {
  if (UiManager::instance) UiManager::instance->ClosePopup();
}

HOIST_REGISTER_COMPONENT(RatePanel)

// Scene buttons: the star's object name ("Star_0".."Star_4") picks the star.
HOIST_BINDABLE("RatePanel.OnStar", [](const std::string& starName) {
  RatePanel* p = RatePanel::instance;
  if (!p) return;
  Image* img = nullptr;
  for (Image* s : p->starList)
    if (s && s->gameObject()->name == starName) img = s;
  p->OnStar(img);
});
HOIST_BINDABLE("RatePanel.OnClose", [](const std::string&) {
  if (RatePanel::instance) RatePanel::instance->OnClose();
});
HOIST_BINDABLE("RatePanel.AfterRate", [](const std::string&) {
  if (RatePanel::instance) RatePanel::instance->AfterRate();
});
