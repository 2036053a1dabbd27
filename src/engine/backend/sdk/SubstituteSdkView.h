#pragma once
// Draws what the desktop substitute SDK shows a tester: the placeholder rewarded video with its countdown
// and close button, the placeholder interstitial with its close button, the banner strip at the bottom
// while the banner is on, and a toast for store links and the rating dialog. It builds its own top-most
// canvas at creation; put it beside SubstituteSdkHost.
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

class GameObject;
class Text;

class SubstituteSdkView : public Component {
  HOIST_COMPONENT(SubstituteSdkView)
public:
  int sortingOrder = 1000;  // above every game canvas

  template <class V> void Reflect(V& v) { v("sortingOrder", sortingOrder); }

  void Awake() override;
  void LateUpdate() override;

private:
  GameObject* screen_ = nullptr;  // full-screen cover of a video or an interstitial
  Text* title_ = nullptr;
  Text* countdown_ = nullptr;
  GameObject* banner_ = nullptr;
  GameObject* toast_ = nullptr;
  Text* toastText_ = nullptr;
  int shownSeconds_ = -1;  // the countdown's last whole second, so the text changes only when it must
};
