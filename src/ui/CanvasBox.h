#pragma once
// Rectangles in canvas units (origin bottom-left, y up) worked out from the anchors, sizes and offsets up to
// the canvas, so elements that are not active yet (and so not laid out) can be placed too. The canvas
// keeps its width (1080) and takes its height from the screen's shape.
#include <cstdint>

#include "engine/core/Math.h"

class GameObject;
class RectTransform;

namespace canvas_box {

struct Box {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  float cx() const { return (x0 + x1) / 2; }
  float cy() const { return (y0 + y1) / 2; }
  float w() const { return x1 - x0; }
  float h() const { return y1 - y0; }
};

Box CanvasBox();              // the whole canvas
Box BoxOf(RectTransform* r);  // where `r` sits on the canvas
RectTransform* RectOf(GameObject* o);
void MoveBy(RectTransform* r, float dx, float dy);  // moves it by canvas units (whatever its parents' scale)
bool Overlap(const Box& a, const Box& b, float gap = 0);  // closer than `gap` on both axes

// The box of one element asked for every frame, worked out again only when something that places it may
// have changed: an element's anchors, pivot or size (RectTransform::layoutVersion), a parent, the screen,
// or the element's placement (Transform::placementStamp: it or a parent moved or scaled).
class KeptBox {
public:
  Box Of(RectTransform* r);

private:
  const RectTransform* r_ = nullptr;
  uint64_t layout_ = 0, parenting_ = 0, stamp_ = 0;  // 0 is never a placement stamp
  int screenW_ = 0, screenH_ = 0;
  Box box_;
};

}  // namespace canvas_box
