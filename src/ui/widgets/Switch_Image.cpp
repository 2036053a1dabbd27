/*
 * Applies the "on" or "off" pack to an image that is resolved on first use.
 */
#include "ui/widgets/Switch_Image.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

HOIST_REGISTER_COMPONENT(Switch_Image)

Image* Switch_Image::image() {
  if (!_image && !lookedUp_) {
    lookedUp_ = true;
    _image = GetComponent<Image>();
  }
  return _image;
}

void Switch_Image::Switch(bool onOff) {
  const SwitchImageDataPack& d = onOff ? onSpriteData : offSpriteData;
  Image* target = image();
  if (!target) return;
  // Assigned even when null, unlike the colour, which changes only if the pack sets one.
  target->sprite = d.sprite;
  if (d.SetsColor()) target->color = d.color;
}
