#pragma once
// The game's advert component: paces interstitials by time and count, shows rewarded videos, switches the
// banner and the native advert, and hands SDK callbacks to the one installed listener.
//
// Pacing: every shown advert (interstitial or rewarded video) starts a cycle (ngsTim = now, ngsCount =
// adData.ngsCount = 2). A request always counts down first. It shows only when 30 s have passed since the
// cycle began, the SDK has an interstitial ready, and (unless forced) the countdown has reached 0, or 40 s
// have passed and it is not the first request of a cycle. The first cycle starts at set-up with a
// countdown of 3. A refused request still counts down, so the countdown may go negative.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Reflect.h"
#include "services/AdData.h"
#include "services/NimbusAds.h"

using InvokeAdsCallback = std::function<void(int type, const std::string& msg)>;

class NimbusAdsInstance : public com::nimbus::NimbusAds {
  HOIST_COMPONENT(NimbusAdsInstance)
public:
  static NimbusAdsInstance* instance;
  static bool alreadyCreate;  // the first component has been set up
  static bool isRun;          // adverts are enabled; nothing clears it

  InvokeAdsCallback mCallBack;  // listener of SDK callbacks; empty: callbacks are dropped
  int64_t ngsTim = 0;           // Unix seconds: start of the current pacing cycle
  int ngsCount = 3;             // interstitial requests left in this cycle before one may show
  bool needBanner = true;       // the last banner wish
  AdData adData;
  bool isTestAds = false;       // scene value: rewarded videos count as available

  template <class V> void Reflect(V& v) { v("isTestAds", isTestAds); }

  // The internet is reachable by some means (the desktop always says yes).
  static bool isConnected();
  // An instance exists and a rewarded video is ready (or isTestAds).
  static bool canShowAds();

  bool ShowNGS(bool isForce);
  void ResetNgsCount();
  bool ShowAV();
  void SwitchBanner(bool isShow);
  void SwitchNativeAds(bool isShow, float x, float y, float w, float h);
  void AdsCallback(int type, const std::string& msg) override;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Hands the bridge's ads callbacks to the current instance.
  static void Listen();

  // Forgets every static, as at a fresh start of the app (tests run several "apps" in one process).
  static void ResetStatics();

  // The message of NA_SHOW_NATIVE: {"x":..,"y":..,"w":..,"h":..}, shortest decimals, no spaces.
  static std::string NativeRectMessage(float x, float y, float w, float h);
};
