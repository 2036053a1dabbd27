/*
 * Publishes a desktop bridge and haptics as the current instances wherever none is set, and owns
 * the ones it made. Awake works out the settings from the scene values and the host options before
 * the bridge goes live. Update then drives whichever bridge is current, and OnDestroy withdraws
 * what was installed here.
 */
#include "engine/backend/sdk/SubstituteSdkHost.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Host.h"
#include "engine/core/Time.h"

HOIST_REGISTER_COMPONENT(SubstituteSdkHost)

void SubstituteSdkHost::Awake() {
  // Done ahead of the early return below, so the editor and a scene with an existing bridge get
  // haptics too.
  if (!Haptics::Current()) {
    haptics_ = Haptics::CreateDesktop(false, [](const std::string& line) { Debug::Log(line); });
    Haptics::SetCurrent(haptics_.get());
  }
  if (Application::isEditor() || NativeBridge::Current()) return;
  SubstituteSdk::Settings settings;
  // The host's --ads wins over the scene value, so a tester can switch it without editing the scene.
  if (const hoist::HostOptions* host = Engine::Current()->hostOptions(); host && !host->ads.empty()) fill = host->ads;
  if (auto mode = ParseSdkFillMode(fill)) {
    settings.fill = *mode;
  } else {
    Debug::LogWarning("SubstituteSdkHost: unknown fill \"" + fill + "\", using \"fill\"");
  }
  // Zero or less keeps the default of 5 s, while the interstitial value below is copied as it is
  // because a negative one has a meaning.
  if (rewardedSeconds > 0) settings.rewardedSeconds = rewardedSeconds;
  settings.interstitialAutoCloseSeconds = interstitialAutoCloseSeconds;
  // Nobody presses a close button in a headless run: let interstitials close themselves.
  if (const hoist::HostOptions* host = Engine::Current()->hostOptions();
      host && host->headless && settings.interstitialAutoCloseSeconds < 0)
    settings.interstitialAutoCloseSeconds = 2;
  sdk_ = std::make_unique<SubstituteSdk>(settings);
  sdk_->SetLogSink([](const std::string& line) { Debug::Log(line); });
  NativeBridge::SetCurrent(sdk_.get());
  Debug::Log(std::string("[sdk] desktop substitute SDK, fill mode ") + SdkFillModeName(settings.fill));
}

void SubstituteSdkHost::Update() {
  NativeBridge* bridge = NativeBridge::Current();
  if (!bridge) return;
  bridge->DeliverPending();
  bridge->Advance(Time::unscaledDeltaTime());
}

void SubstituteSdkHost::OnDestroy() {
  // Another bridge may have become current since Awake, so only our own pointer is cleared, before
  // the member that owns it is freed.
  if (sdk_ && NativeBridge::Current() == sdk_.get()) NativeBridge::SetCurrent(nullptr);
  if (haptics_ && Haptics::Current() == haptics_.get()) Haptics::SetCurrent(nullptr);
}
