#include "services/Interface_Ctrl.h"

#include <algorithm>

#include "data/PlayerStorageData_Ctrl.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "services/NimbusAds.h"
#include "services/NimbusAdsInstance.h"
#include "services/NimbusCodes.h"
#include "ui/UiManager.h"

using namespace com::nimbus;

Interface_Ctrl* Interface_Ctrl::instance = nullptr;

void Interface_Ctrl::Awake() {
  instance = this;
  Debug::Log("1");
}

void Interface_Ctrl::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void Interface_Ctrl::ShowAds(std::function<void()> rewardEvent, std::function<void()> failEvent) {
  if (Application::isEditor()) {
    if (rewardEvent) rewardEvent();
    return;
  }
  NimbusAdsInstance* ads = NimbusAdsInstance::instance;
  if (!ads) {
    if (failEvent) failEvent();
    return;
  }
  // Each request has its own listener, and it answers once: the first "true" or "false" after the
  // request settles it. A listener left waiting from an earlier advert must not pay out (or fail) on a
  // later advert's answer, and a request the SDK could not take fails at once instead of waiting forever.
  auto answered = std::make_shared<bool>(false);
  ads->mCallBack = [answered, rewardEvent, failEvent](int, const std::string& msg) {
    if (*answered || (msg != "true" && msg != "false")) return;
    *answered = true;
    if (msg == "true") {
      if (rewardEvent) rewardEvent();
    } else if (failEvent) {
      failEvent();
    }
  };
  if (!ads->ShowAV() && !*answered) {
    *answered = true;
    if (failEvent) failEvent();
  }
}

namespace {

GameObject* OtherGameRoot() {
  UiManager* ui = UiManager::instance;
  GameObject* menu = ui ? ui->GetEntry("Panel", "Menu", "SwitchOtherGame") : nullptr;
  if (!menu) return nullptr;
  Transform* g = menu->transform()->Find("OtherGame");
  return g ? g->gameObject() : nullptr;
}

}  // namespace

std::string Interface_Ctrl::StoreId(const std::string& name, bool iPhone) const {
  const std::vector<std::string>& ids = iPhone ? appStoreIds : packageIds;
  for (size_t i = 0; i < std::size(kKnownGames); ++i)
    if (name == kKnownGames[i]) return i < ids.size() ? ids[i] : std::string();
  return "";
}

void Interface_Ctrl::SwitchOtherGame(bool isSwitch) {
  GameObject* g = OtherGameRoot();
  if (!g) return;
  if (!isSwitch) {
    g->SetActive(false);
    return;
  }
  g->SetActive(true);
  if (PlayerStorageData_Ctrl* store = PlayerStorageData_Ctrl::instance) {
    for (const std::string& opened : store->playerData.otherGameNames)
      otherGameNames.erase(std::remove(otherGameNames.begin(), otherGameNames.end(), opened), otherGameNames.end());
  }
  if (otherGameNames.empty()) {
    g->SetActive(false);
    return;
  }
  const std::string& pick = otherGameNames[static_cast<size_t>(Random::Range(0, static_cast<int>(otherGameNames.size())))];
  Transform* c = g->transform()->Find("Case");
  if (!c) return;
  for (int i = 0; i < c->childCount(); ++i) {
    GameObject* child = c->GetChild(i)->gameObject();
    child->SetActive(child->name == pick);
  }
}

void Interface_Ctrl::PressOtherGame(const std::string& name) {
  // Phones here are Android devices; the iPhone store id is kept for an iPhone build.
  const std::string id = StoreId(name, false);
  if (!id.empty()) com::nimbus::NimbusNative::invokeNative(NN_OTHER_GAME, id);
  if (PlayerStorageData_Ctrl* store = PlayerStorageData_Ctrl::instance) {
    store->playerData.otherGameNames.push_back(name);
    store->SaveData();
  }
  SwitchOtherGame(false);
}

HOIST_REGISTER_COMPONENT(Interface_Ctrl)

HOIST_BINDABLE("Interface_Ctrl.PressOtherGame", [](const std::string& name) {
  if (Interface_Ctrl::instance) Interface_Ctrl::instance->PressOtherGame(name);
});
