#pragma once
// The base of everything the UI canvas draws (Image, Text, RawImage): a colour, whether it catches the
// pointer, and the shape it draws. Graphics draw in hierarchy order (a parent before its children, siblings
// in order), so the last one drawn is the topmost for the pointer.
//
// Positions: a graphic's local space is its RectTransform's (canvas units, y up, origin at the pivot). On an
// overlay canvas the world space of every UI element is the logical screen in pixels (origin bottom-left),
// so a screen point turns into a local one with transform()->InverseTransformPoint.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"
#include "engine/render/FillGeometry.h"

class Camera;
class Canvas;
class RectTransform;
class Sprite;

class Graphic : public Component {
public:
  Color color = Color::white();
  bool raycastTarget = true;  // false: the pointer passes through it

  template <class V> void Reflect(V& v) {
    v("color", color);
    v("raycastTarget", raycastTarget);
  }

  RectTransform* rectTransform() const;  // null when the object has none (then the graphic draws nothing)
  // The nearest Canvas among the object and its ancestors; null when the graphic is not under a canvas.
  Canvas* canvas() const;
  // The colour drawn: `color` times the alpha of the CanvasGroups above it.
  Color drawnColor() const;

  // Whether `screenPoint` (logical screen pixels, origin bottom-left) falls inside the graphic's rectangle.
  bool RectContainsScreenPoint(Vector2 screenPoint, const Camera* eventCamera = nullptr) const;
  // A finer hit test after the rectangle test passed; a graphic with a shape of its own (a ring) overrides it.
  virtual bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const;
  // Whether this graphic catches the pointer at `screenPoint`: active, enabled, raycastTarget, no
  // CanvasGroup above it that blocks raycasts off, inside the rectangle and the shape, and not clipped away
  // by a Mask above it.
  bool Raycast(Vector2 screenPoint, const Camera* eventCamera = nullptr) const;

  // The shape drawn, in local units. The base draws the rectangle with the whole texture. Called by the
  // renderer every frame the graphic is visible; `out` is cleared first and its storage reused.
  virtual void PopulateMesh(FillMesh& out) const;
  // The picture the mesh samples (null: flat colour).
  virtual const Sprite* mainSprite() const { return nullptr; }

  // Every active, enabled graphic of every active canvas, back to front (canvases by sortingOrder, then
  // scene order; inside a canvas, hierarchy order). `out` is cleared first. The EventSystem raycasts this
  // list from the end.
  static void CollectAll(std::vector<Graphic*>& out);

private:
  // The nearest canvas, and the tree and canvas versions it was found under.
  mutable Canvas* canvas_ = nullptr;
  mutable uint64_t canvasParenting_ = ~0ull, canvasPopulation_ = ~0ull;
  // The object's RectTransform, and the components' version it was found under.
  mutable RectTransform* rect_ = nullptr;
  mutable uint64_t rectLives_ = ~0ull;
};
