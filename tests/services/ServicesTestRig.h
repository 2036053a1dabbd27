#pragma once
// A fresh headless engine with the desktop substitute SDK installed as the bridge, a clock the test
// moves by hand, and the advert component created on a scene object.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/sdk/SubstituteSdk.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "services/NimbusAdsInstance.h"
#include "services/NimbusNativeInstance.h"
#include "services/utils.h"

class ServicesTestRig : public ::testing::Test {
protected:
  explicit ServicesTestRig(PlatformKind platform = PlatformKind::DesktopPlayer) {
    EngineConfig config;
    config.platform = platform;
    config.logToStderr = false;
    engine = std::make_unique<Engine>(std::move(config));
    sdk = std::make_unique<SubstituteSdk>();
    sdk->SetLogSink([this](const std::string& line) { sdkLog.push_back(line); });
    NativeBridge::SetCurrent(sdk.get());
    com::nimbus::utils::SetClock([this] { return now; });
    NimbusAdsInstance::ResetStatics();
    NimbusNativeInstance::ResetStatics();
    ads = MakeAds();
  }

  ~ServicesTestRig() override {
    NimbusAdsInstance::ResetStatics();
    NimbusNativeInstance::ResetStatics();
    com::nimbus::utils::SetClock({});
    NativeBridge::SetCurrent(nullptr);
  }

  NimbusAdsInstance* MakeAds() {
    return GameObject::Create("NimbusAds")->AddComponent<NimbusAdsInstance>();
  }

  // SDK calls received whose log line contains `fragment` ("ads 105", "native 129 \"id\"").
  int Calls(const std::string& fragment) const {
    return static_cast<int>(std::count_if(sdkLog.begin(), sdkLog.end(), [&](const std::string& l) {
      return l.rfind("[sdk] call ", 0) == 0 && l.find(fragment) != std::string::npos;
    }));
  }
  bool Logged(const std::string& fragment) const { return engine->log().Contains(fragment); }

  const int64_t start = 1'800'000'000;
  int64_t now = start;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<SubstituteSdk> sdk;
  std::vector<std::string> sdkLog;
  NimbusAdsInstance* ads = nullptr;
};
