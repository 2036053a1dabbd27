#pragma once
// Puts the desktop substitute SDK and the desktop haptics in place for a scene, unless the host already
// installed a bridge. Each frame it moves the SDK's screens on and delivers the SDK's callbacks; put it
// first in the scene so that happens before any game component updates (a frame boundary for the game).
//
// Scene values: `fill` ("fill", "nofill", "close-early"), `rewardedSeconds` (5), and
// `interstitialAutoCloseSeconds` (< 0: the interstitial waits for its close button).
// On the desktop editor platform the game calls no SDK, so nothing is installed there.
#include <memory>
#include <string>

#include "engine/platform/Haptics.h"
#include "engine/backend/sdk/SubstituteSdk.h"
#include "engine/core/Reflect.h"

class SubstituteSdkHost : public Component {
  HOIST_COMPONENT(SubstituteSdkHost)
public:
  std::string fill = "fill";
  float rewardedSeconds = 5;
  float interstitialAutoCloseSeconds = -1;

  template <class V> void Reflect(V& v) {
    v("fill", fill);
    v("rewardedSeconds", rewardedSeconds);
    v("interstitialAutoCloseSeconds", interstitialAutoCloseSeconds);
  }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // The SDK this host installed (nullptr when the host found one in place or runs in the editor).
  SubstituteSdk* sdk() const { return sdk_.get(); }

private:
  std::unique_ptr<SubstituteSdk> sdk_;
  std::unique_ptr<Haptics> haptics_;
};
