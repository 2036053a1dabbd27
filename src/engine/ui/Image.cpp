/*
 * Turns a picture's rectangle into a mesh, either whole or partly filled, and tests pointer hits
 * against the same shape. Image sends both drawing and the filled hit test through drawRect and
 * the same fill settings, so what is seen and what catches the pointer stay in step. RawImage
 * always uses its full rectangle and varies the texture coordinates instead.
 */
#include "engine/ui/Image.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/MediaLog.h"
#include "engine/ui/RectTransform.h"

Rect Image::drawRect() const {
  const RectTransform* rt = rectTransform();
  if (!rt) return Rect();
  Rect r = rt->rect();
  // The comparisons are negated so that NaN sizes, like zero and negative ones, return the plain
  // rectangle before any division.
  if (!preserveAspect || !sprite || !(sprite->width > 0) || !(sprite->height > 0) || !(r.width > 0) || !(r.height > 0))
    return r;
  float aspect = sprite->width / sprite->height;
  float w = r.width, h = r.height;
  // A square sprite in a 200 by 100 rectangle has aspect 1 against 2, so the width shrinks to 100.
  // With a centred pivot r.x is -100 and px 0.5, which puts the left edge at -50.
  if (w / h > aspect) w = h * aspect;
  else h = w / aspect;
  // Keep the picture where the pivot sits inside the rectangle.
  float px = r.width > 0 ? -r.x / r.width : 0.5f, py = r.height > 0 ? -r.y / r.height : 0.5f;
  return Rect(r.x + (r.width - w) * px, r.y + (r.height - h) * py, w, h);
}

void Image::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!rt || !sprite) return;
  rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, sprite->width);
  rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, sprite->height);
}

void Image::PopulateMesh(FillMesh& out) const {
  out.Clear();
  Rect r = drawRect();
  FillRect fr{r.x, r.y, r.width, r.height};
  if (type != Type::Filled) {
    BuildSimpleMesh(fr, FillUv{}, out);
    return;
  }
  // NaN fails both comparisons and is reported too. The instance id in the key separates the
  // reports of different objects.
  if (!(fillAmount >= 0 && fillAmount <= 1) && gameObject()) {
    hoist::media::LogErrorOnce("fill:" + std::to_string(gameObject()->GetInstanceID()),
                               "image " + transform()->GetPath() + ": fill amount " + std::to_string(fillAmount) +
                                   " is outside 0..1, drawn clamped");
  }
  BuildFilledMesh(fr, FillUv{}, fillMethod, fillOrigin, fillClockwise, fillAmount, out);
}

bool Image::IsRaycastLocationValid(Vector2 screenPoint, const Camera* /*eventCamera*/) const {
  if (!catchOnFilledPartOnly || type != Type::Filled) return true;
  Vector3 local = transform()->InverseTransformPoint(Vector3(screenPoint.x, screenPoint.y, 0));
  Rect r = drawRect();
  return FilledShapeContains(FillRect{r.x, r.y, r.width, r.height}, fillMethod, fillOrigin, fillClockwise, fillAmount,
                             local.x, local.y);
}

void RawImage::PopulateMesh(FillMesh& out) const {
  out.Clear();
  const RectTransform* rt = rectTransform();
  if (!rt) return;
  Rect r = rt->rect();
  // uvRect measures y upwards and v is flipped here: y 0.25 with height 0.5 gives v 0.75 and 0.25.
  FillUv uv{uvRect.x, 1 - uvRect.y, uvRect.x + uvRect.width, 1 - (uvRect.y + uvRect.height)};
  BuildSimpleMesh(FillRect{r.x, r.y, r.width, r.height}, uv, out);
}

HOIST_REGISTER_COMPONENT(Image)
HOIST_REGISTER_COMPONENT(RawImage)
