#pragma once
// Rectangles in canvas units (origin bottom-left, y up) worked out from the anchors, sizes and offsets up to
// the canvas, so elements that are not active yet (and so not laid out) can be placed too. The canvas
// keeps its width (1080) and takes its height from the screen's shape.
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

}  // namespace canvas_box
