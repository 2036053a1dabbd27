/*
 * Picks the material a sprite renderer draws with and computes world rectangles for sprites and
 * masks.
 */
#include "engine/render/SpriteRenderer.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/SortingLayer.h"

Material* SpriteRenderer::material() {
  // The copy is taken once, so later changes to sharedMaterial no longer show on this renderer.
  if (!ownMaterial_) {
    const Material* base = sharedMaterial ? sharedMaterial : Material::Default();
    ownMaterial_ = base->Clone();
    ownMaterial_->name = base->name + " (Instance)";
  }
  return ownMaterial_.get();
}

const Material* SpriteRenderer::drawnMaterial() const {
  if (ownMaterial_) return ownMaterial_.get();
  return sharedMaterial ? sharedMaterial : Material::Default();
}

int SpriteRenderer::sortingLayerID() const { return SortingLayer::GetLayerValueFromName(sortingLayerName); }

Rect SpriteRenderer::worldBounds() const {
  if (!sprite) return Rect(transform()->position().x, transform()->position().y, 0, 0);
  const Matrix4x4& m = transform()->localToWorldMatrix();
  float w = sprite->worldWidth(), h = sprite->worldHeight();
  // The pivot is the local origin: with pivotX 0.5 and width 2 the quad runs from -1 to 1.
  float x0 = -sprite->pivotX * w, y0 = -sprite->pivotY * h;
  float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
  for (int i = 0; i < 4; ++i) {
    // Bit 0 of i picks right and bit 1 picks top, so 0 to 3 visit all four corners.
    Vector3 p = m.MultiplyPoint(Vector3(x0 + ((i & 1) ? w : 0), y0 + ((i & 2) ? h : 0), 0));
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  return Rect(minX, minY, maxX - minX, maxY - minY);
}

Rect SpriteMask::worldRect() const {
  Vector2 s = size;
  // A size of exactly 1 x 1 counts as not set, even when a scene file spells it out.
  if (sprite && size == Vector2(1, 1)) s = Vector2(sprite->worldWidth(), sprite->worldHeight());
  Vector3 scale = transform()->lossyScale();
  Vector3 c = transform()->position();
  // A mirrored object has a negative scale, which would otherwise give a negative width or height.
  float w = std::fabs(s.x * scale.x), h = std::fabs(s.y * scale.y);
  return Rect(c.x - w / 2, c.y - h / 2, w, h);
}

HOIST_REGISTER_COMPONENT(SpriteRenderer)
HOIST_REGISTER_COMPONENT(SortingGroup)
HOIST_REGISTER_COMPONENT(SpriteMask)
