#pragma once
// The look of one switch state. A colour of fully transparent black (0, 0, 0, 0) means "keep the colour".
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Reflect.h"
#include "engine/render/Sprite.h"

struct SwitchDataPack {
  Color color{0, 0, 0, 0};

  // Whether this state sets a colour at all.
  bool SetsColor() const { return !(color.r == 0 && color.g == 0 && color.b == 0 && color.a == 0); }
  template <class V> void Reflect(V& v) { v("color", color); }
};

struct SwitchImageDataPack : SwitchDataPack {
  Sprite* sprite = nullptr;  // null clears the picture
  template <class V> void Reflect(V& v) {
    SwitchDataPack::Reflect(v);
    v("sprite", sprite);
  }
};

struct SwitchTextDataPack : SwitchDataPack {
  std::string text;  // empty keeps the text
  template <class V> void Reflect(V& v) {
    SwitchDataPack::Reflect(v);
    v("text", text);
  }
};
