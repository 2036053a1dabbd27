#include "services/NimbusNativeInstance.h"

#include "engine/platform/NativeBridge.h"
#include "engine/core/Application.h"

using namespace com::nimbus;

NimbusNativeInstance* NimbusNativeInstance::instance = nullptr;
bool NimbusNativeInstance::alreadyCreate = false;

HOIST_REGISTER_COMPONENT(NimbusNativeInstance)

void NimbusNativeInstance::ResetStatics() {
  instance = nullptr;
  alreadyCreate = false;
}

void NimbusNativeInstance::Awake() {
  if (alreadyCreate) return;
  Listen();
  if (!Application::isEditor()) invokeNative(NN_INIT, kInitMessage);
  alreadyCreate = true;
  instance = this;
}

void NimbusNativeInstance::Start() {
  if (instance == this) Listen();
}

void NimbusNativeInstance::Listen() {
  if (NativeBridge* bridge = NativeBridge::Current()) {
    bridge->SetListener(NativeChannel::Native, [](const std::string& msg) {
      if (instance && instance->IsValid()) instance->invokeNativeCallback(msg);
    });
  }
}

void NimbusNativeInstance::OnDestroy() {
  // The services live as long as the game's one scene: when it goes, the app is over, and a later run in
  // the same process (tests, the host's replays) sets them up afresh.
  if (instance == this) ResetStatics();
}

void NimbusNativeInstance::NativeCallback(int type, const std::string& msg) {
  if (otherCallBack) otherCallBack(type, msg);
}
