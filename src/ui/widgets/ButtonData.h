#pragma once
// An on/off button drawn as a two-position slider (a sound toggle, an auto-play switch): the slider slides
// to 1 for on and 0 for off in 0.14 s, the image shows the on or off sprite, and ClickEvent receives the
// new state. SizeAnime gives the press a small squash. Buttons reach it by path:
// {"call": "ButtonData.ChangeSliderOnOff", "arg": "/Canvas/Popup/Option/Auto_Button"}.
#include <string>
#include <vector>

#include "engine/core/Reflect.h"
#include "engine/render/Sprite.h"
#include "engine/ui/PointerHandlers.h"

class Button;
class Image;
class RectTransform;
class Slider;
class Transform;

class ButtonData : public Component {
  HOIST_COMPONENT(ButtonData)
public:
  static constexpr float kSlideTime = 0.14f;  // seconds, scaled (unscaled while the game is paused)
  static constexpr float kSizeTime = 0.16f;

  Button* _button = nullptr;       // the button on the same object, looked up on first use
  Slider* slider = nullptr;        // when unset, the slider on the same object (then kept here)
  std::vector<Transform*> items;   // carried for the scene
  UiEvent<bool> ClickEvent;        // receives the new on/off state
  Image* image = nullptr;          // shows onSprite / offSprite
  Sprite* onSprite = nullptr;
  Sprite* offSprite = nullptr;
  std::string sign;                // carried for the scene
  int32_t value = 0;               // carried for the scene
  bool _OnOff = false;

  template <class V> void Reflect(V& v) {
    v("slider", slider);
    v("items", items);
    v("ClickEvent", ClickEvent);
    v("image", image);
    v("onSprite", onSprite);
    v("offSprite", offSprite);
    v("sign", sign);
    v("value", value);
    v("_OnOff", _OnOff);
  }

  Button* button();
  bool OnOff() const { return _OnOff; }
  RectTransform* rectTransform() const;

  // Sets the state, shows its sprite, slides the slider, and fires ClickEvent unless `isPerformance`.
  // Without a slider nothing changes at all.
  void SliderOnOff(bool OnOff, bool isPerformance);
  void ChangeSliderOnOff() { SliderOnOff(!_OnOff, false); }
  void Click();
  // Scales the button to `size` on all axes in 0.16 s; nothing when the button is not interactable.
  void SizeAnime(float size);
};
