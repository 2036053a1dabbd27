#pragma once
// A UI picture: a sprite (or flat colour) in the element's rectangle, drawn whole or filled part way
// (bars and clock wipes, see FillGeometry.h). The pointer catches on its rectangle unless a derived shape
// overrides IsRaycastLocationValid; a filled image catches only on its drawn part when
// `catchOnFilledPartOnly` is set.
#include "engine/core/Reflect.h"
#include "engine/render/FillGeometry.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

HOIST_ENUM(FillMethod, Horizontal, Vertical, Radial90, Radial180, Radial360)

class Image : public Graphic {
  HOIST_COMPONENT(Image)
public:
  // Sliced and Tiled draw like Simple (the game's art is drawn at its final size).
  enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };

  Sprite* sprite = nullptr;        // null: a flat rectangle in `color`
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;              // per method, see FillGeometry.h
  bool fillClockwise = true;
  float fillAmount = 1;            // 0..1; values outside are clamped when drawn (NaN draws nothing)
  bool preserveAspect = false;     // draw the sprite at its own aspect, centred in the rectangle
  bool catchOnFilledPartOnly = false;

  template <class V> void Reflect(V& v) {
    Graphic::Reflect(v);
    v("sprite", sprite);
    v("imageType", type);  // "type" names the component in scene files
    v("fillMethod", fillMethod);
    v("fillOrigin", fillOrigin);
    v("fillClockwise", fillClockwise);
    v("fillAmount", fillAmount);
    v("preserveAspect", preserveAspect);
    v("catchOnFilledPartOnly", catchOnFilledPartOnly);
  }

  // Sets the rectangle to the sprite's natural pixel size.
  void SetNativeSize();
  // The rectangle the picture occupies in local units (the whole rectangle, or the centred part of it that
  // keeps the sprite's aspect when preserveAspect is set).
  Rect drawRect() const;

  void PopulateMesh(FillMesh& out) const override;
  const Sprite* mainSprite() const override { return sprite; }
  bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const override;
};
HOIST_ENUM(Image::Type, Simple, Sliced, Tiled, Filled)

// A UI picture without the fill options, with a texture rectangle (uvRect: x, y, width, height in 0..1 of
// the sprite, y up) for scrolling or cropping.
class RawImage : public Graphic {
  HOIST_COMPONENT(RawImage)
public:
  Sprite* texture = nullptr;
  Rect uvRect{0, 0, 1, 1};

  template <class V> void Reflect(V& v) {
    Graphic::Reflect(v);
    v("texture", texture);
    v("uvRect", uvRect);
  }
  void PopulateMesh(FillMesh& out) const override;
  const Sprite* mainSprite() const override { return texture; }
};
