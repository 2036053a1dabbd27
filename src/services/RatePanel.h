#pragma once
// The rating popup ("Score"): one to five stars, asked at most once per run of the app and never again
// once the player record says it was shown. A top rating opens the store's rating dialog.
// Animator integer "AnimState": 0 shown, 1 closing, 2 rated. The end of the closing animation calls
// AfterRate (an animation event "AfterRate"); without an animator the popup closes at once.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

class Animator;
class Image;
class Sprite;

class RatePanel : public Component {
  HOIST_COMPONENT(RatePanel)

public:
  static RatePanel* instance;
  static bool isBeenShow;  // shown in this run of the app

  Sprite* yellowStar = nullptr;     // scene: the lit star
  std::vector<Image*> starList;     // scene: the five star buttons, in order
  bool canSelect = true;            // a star or the close button may still be used
  Animator* switchAnim = nullptr;   // scene: the popup's animation

  template <class V> void Reflect(V& v) {
    v("yellowStar", yellowStar);
    v("starList", starList);
    v("switchAnim", switchAnim);
  }

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

  void OnStar(Image* img);
  void OnClose();
  void AfterRate();
  // The popup may open: not shown in this run and not recorded as shown.
  static bool CanShow();

private:
  void SetAnimState(int state);
};
