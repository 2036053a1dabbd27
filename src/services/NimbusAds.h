#pragma once
// The game's two doors to the native services SDK. Each sends (code, message) through the platform's
// bridge and hears back through one callback string; the subclasses (NimbusAdsInstance,
// NimbusNativeInstance) decide what the callbacks mean.
//
// On the desktop editor platform both calls answer "" and reach nothing; on every other platform they go
// through NativeBridge::Current() (the phone's activity bridge, or the desktop substitute SDK).
#include <string>

#include "engine/core/Component.h"
#include "services/NimbusCodes.h"

namespace com::nimbus {

class NimbusAds : public Component {
public:
  // One call into the SDK's ads entry point; the SDK's answer ("" when there is none).
  static std::string invokeAds(int type, const std::string& msg);

  // The SDK's callback string "type,message". A malformed one is logged and dropped.
  void invokeAdsCallback(const std::string& msg);
  virtual void AdsCallback(int type, const std::string& msg) = 0;
};

class NimbusNative : public Component {
public:
  // One call into the SDK's native entry point; logs "invokeNative done! ret : " and the answer.
  static std::string invokeNative(int type, const std::string& msg);

  void invokeNativeCallback(const std::string& msg);
  virtual void NativeCallback(int type, const std::string& msg) = 0;
};

}  // namespace com::nimbus
