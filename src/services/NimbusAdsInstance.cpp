#include "services/NimbusAdsInstance.h"

#include <charconv>

#include "engine/core/Engine.h"
#include "engine/core/Host.h"
#include "engine/core/NumberText.h"
#include "engine/core/Time.h"
#include "engine/platform/NativeBridge.h"
#include "services/utils.h"

using namespace com::nimbus;

NimbusAdsInstance* NimbusAdsInstance::instance = nullptr;
bool NimbusAdsInstance::alreadyCreate = false;
bool NimbusAdsInstance::isRun = true;

HOIST_REGISTER_COMPONENT(NimbusAdsInstance)

void NimbusAdsInstance::ResetStatics() {
  instance = nullptr;
  alreadyCreate = false;
  isRun = true;
}

namespace {
// Whether this game installed the run clock (a test may have installed a clock of its own).
bool gRunClockInstalled = false;

// Headless runs and replays pace adverts by the run's own clock, so a replay shows every interstitial a
// recorded run showed, on the same frame; a window session keeps the wall clock.
void UseRunClockWhenReplayable() {
  if (!Engine::HasCurrent() || (utils::HasClock() && !gRunClockInstalled)) return;
  const hoist::HostOptions* host = Engine::Current()->hostOptions();
  const bool replayable = !host || host->headless || !host->replayFile.empty();
  if (!replayable) {
    if (gRunClockInstalled) utils::SetClock({});
    gRunClockInstalled = false;
    return;
  }
  utils::SetClock([] { return utils::RunClockSeconds(Time::unscaledTimeAsDouble()); });
  gRunClockInstalled = true;
}
}  // namespace

void NimbusAdsInstance::Awake() {
  instance = this;
  if (alreadyCreate) return;
  UseRunClockWhenReplayable();
  ngsTim = utils::CurrentSeconds();
  alreadyCreate = true;
  Listen();
  SwitchBanner(true);
}

void NimbusAdsInstance::Start() {
  if (instance == this) Listen();  // a bridge installed after this component's creation
}

void NimbusAdsInstance::Listen() {
  // SDK callbacks arrive at a frame boundary through the bridge and go to whichever instance is current.
  if (NativeBridge* bridge = NativeBridge::Current()) {
    bridge->SetListener(NativeChannel::Ads, [](const std::string& msg) {
      if (instance && instance->IsValid()) instance->invokeAdsCallback(msg);
    });
  }
}

void NimbusAdsInstance::OnDestroy() {
  // The services live as long as the game's one scene: when it goes, the app is over, and a later run in
  // the same process (tests, the host's replays) sets them up afresh.
  if (instance == this) {
    ResetStatics();
    if (gRunClockInstalled) utils::SetClock({});
    gRunClockInstalled = false;
  }
}

bool NimbusAdsInstance::isConnected() { return true; }

bool NimbusAdsInstance::canShowAds() {
  if (!instance) return false;
  return invokeAds(NA_IS_AV_CACHE, "") == "true" || instance->isTestAds;
}

bool NimbusAdsInstance::ShowNGS(bool isForce) {
  ngsCount -= 1;
  if (!isRun) return false;
  int64_t elapsed = utils::CurrentSeconds() - ngsTim;
  if (elapsed < adData.minNgsTim) return false;
  if (!isForce && ngsCount > 0 && (elapsed < adData.ngsTim || ngsCount == adData.ngsCount - 1)) return false;
  if (invokeAds(NA_IS_NGS_CACHE, "") != "true") return false;
  ResetNgsCount();
  invokeAds(NA_SHOW_NGS, "");
  invokeAds(NA_ADD_UM_EVENT, "ngs");
  return true;
}

void NimbusAdsInstance::ResetNgsCount() {
  ngsTim = utils::CurrentSeconds();
  ngsCount = adData.ngsCount;
}

bool NimbusAdsInstance::ShowAV() {
  if (!canShowAds()) return false;
  ResetNgsCount();
  invokeAds(NA_SHOW_AV, "");
  invokeAds(NA_ADD_UM_EVENT, "av");
  return true;
}

void NimbusAdsInstance::SwitchBanner(bool isShow) {
  needBanner = isShow;
  if (isRun && adData.banner) invokeAds(isShow ? NA_SHOW_BANNER : NA_HIDE_BANNER, "");
  else if (!isShow) invokeAds(NA_HIDE_BANNER, "");
}

std::string NimbusAdsInstance::NativeRectMessage(float x, float y, float w, float h) {
  auto number = [](float f) { return hoist::FormatShortest(f); };
  return "{\"x\":" + number(x) + ",\"y\":" + number(y) + ",\"w\":" + number(w) + ",\"h\":" + number(h) + "}";
}

void NimbusAdsInstance::SwitchNativeAds(bool isShow, float x, float y, float w, float h) {
  if (!isShow) invokeAds(NA_HIDE_NATIVE, "");
  else invokeAds(NA_SHOW_NATIVE, NativeRectMessage(x, y, w, h));
}

void NimbusAdsInstance::AdsCallback(int type, const std::string& msg) {
  if (mCallBack) {
    InvokeAdsCallback listener = mCallBack;  // the listener may replace itself
    listener(type, msg);
  }
}
