#pragma once
// Shows one of two pictures (and colours) on an image: the switch look of an icon.
#include "engine/core/Reflect.h"
#include "ui/widgets/SwitchDataPack.h"
#include "ui/widgets/Switch_Base.h"

class Image;

class Switch_Image : public Switch_Base {
  HOIST_COMPONENT(Switch_Image)
public:
  Image* _image = nullptr;  // when unset, the image on the same object (looked up once)
  SwitchImageDataPack onSpriteData;
  SwitchImageDataPack offSpriteData;

  template <class V> void Reflect(V& v) {
    v("_image", _image);
    v("onSpriteData", onSpriteData);
    v("offSpriteData", offSpriteData);
  }

  Image* image();
  void Switch(bool onOff) override;

private:
  bool lookedUp_ = false;
};
