#pragma once
// World sprites and how they sort.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"

enum class SpriteMaskInteraction { None = 0, VisibleInsideMask = 1, VisibleOutsideMask = 2 };
HOIST_ENUM(SpriteMaskInteraction, None, VisibleInsideMask, VisibleOutsideMask)

// Draws `sprite` centred on its pivot at the object's position, rotated by its z angle and scaled by its
// world scale; world size = sprite pixels / pixelsPerUnit.
class SpriteRenderer : public Component {
  HOIST_COMPONENT(SpriteRenderer)
public:
  Sprite* sprite = nullptr;
  Color color = Color::white();
  bool flipX = false;
  bool flipY = false;
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;
  Material* sharedMaterial = nullptr;  // the shared material ("material" in scene files); null: default
  SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;

  template <class V> void Reflect(V& v) {
    v("sprite", sprite);
    v("color", color);
    v("flipX", flipX);
    v("flipY", flipY);
    v("sortingLayerName", sortingLayerName);
    v("sortingOrder", sortingOrder);
    v("material", sharedMaterial);
    v("maskInteraction", maskInteraction);
  }

  // This renderer's own copy of its material, made on first use (changing it changes only this sprite).
  Material* material();
  // The material drawn: the own copy when one was made, else the shared one, else the default.
  const Material* drawnMaterial() const;
  int sortingLayerID() const;  // draw position of the layer
  // World-space bounds of the drawn sprite (axis-aligned around the rotated quad).
  Rect worldBounds() const;

private:
  std::unique_ptr<Material> ownMaterial_;
};

// Sorts a subtree as one unit: everything under it draws at the group's layer and order, sorted inside
// the group by its own layers and orders.
class SortingGroup : public Component {
  HOIST_COMPONENT(SortingGroup)
public:
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;
  template <class V> void Reflect(V& v) {
    v("sortingLayerName", sortingLayerName);
    v("sortingOrder", sortingOrder);
  }
};

// A rectangular clip: sprite renderers with maskInteraction VisibleInsideMask draw only inside it (the
// nearest mask among their ancestors, else the first active mask of the scene); VisibleOutsideMask the
// reverse is not drawn exactly: those sprites draw unclipped. The rectangle is `size` world units
// centred on the object (scaled by it; rotation is ignored).
class SpriteMask : public Component {
  HOIST_COMPONENT(SpriteMask)
public:
  Vector2 size{1, 1};
  Sprite* sprite = nullptr;  // when set and size is not, the sprite's world size
  template <class V> void Reflect(V& v) {
    v("size", size);
    v("sprite", sprite);
  }
  Rect worldRect() const;
};
