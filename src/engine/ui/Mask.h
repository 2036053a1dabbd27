#pragma once
// Clips the graphics below it to its rectangle (axis-aligned on the screen; a rotated mask clips to its
// bounding box). Clips nest: an element under two masks shows only where both overlap. The pointer does
// not catch on clipped-away parts. RectMask2D behaves the same and never draws its own graphic.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

class Mask : public Component {
  HOIST_COMPONENT(Mask)
public:
  bool showMaskGraphic = true;  // false: the mask's own Image is not drawn (it still clips)
  template <class V> void Reflect(V& v) { v("showMaskGraphic", showMaskGraphic); }
  // The clip rectangle in logical screen pixels (origin bottom-left).
  Rect screenRect() const;
};

class RectMask2D : public Component {
  HOIST_COMPONENT(RectMask2D)
public:
  Rect screenRect() const;
};

// The clip that applies to an object: the overlap of every enabled Mask / RectMask2D among its ancestors
// (not the object itself). False when there is none.
bool UiClipRect(const Component* element, Rect& clip);
