#pragma once
// The game's native services component: initialises the SDK once per run and passes native callbacks to
// an optional listener (the game installs none).
#include <functional>
#include <string>

#include "engine/core/Reflect.h"
#include "services/NimbusAds.h"

using InvokeNativeCallback = std::function<void(int type, const std::string& msg)>;

class NimbusNativeInstance : public com::nimbus::NimbusNative {
  HOIST_COMPONENT(NimbusNativeInstance)
public:
  static NimbusNativeInstance* instance;
  static bool alreadyCreate;

  InvokeNativeCallback otherCallBack;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  static void Listen();
  void NativeCallback(int type, const std::string& msg) override;

  static void ResetStatics();

  // The NN_INIT message: three comma-separated fields, the first and last empty.
  static constexpr const char* kInitMessage = ",hoist,";
};
