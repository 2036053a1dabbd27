#pragma once
// The rectangle of a UI element, placed in its parent's rectangle by anchors (fractions of the parent),
// a pivot (fraction of its own size), an anchored position (offset of the pivot from the anchor point, in
// the parent's units) and a size delta (size beyond the anchors' span). It drives the object's Transform:
// the local position is the anchor point plus the anchored position, so moving the Transform moves the
// anchored position too. Units are canvas units (1080 across the canvas at the game's scale factor).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

class RectTransform : public Component {
  HOIST_COMPONENT(RectTransform)
public:
  enum class Axis { Horizontal = 0, Vertical = 1 };

  // Made or freed, an element changes what its children measure (a parent without one is the screen).
  RectTransform() { ++version_; }
  ~RectTransform() override { ++version_; }

  template <class V> void Reflect(V& v) {
    SyncFromTransform();
    v("anchorMin", anchorMin_);
    v("anchorMax", anchorMax_);
    v("pivot", pivot_);
    v("anchoredPosition", anchoredPosition_);
    v("sizeDelta", sizeDelta_);
    applied_ = false;  // read or copied values take effect at the next use
    ++version_;
  }

  Vector2 anchorMin() const { return anchorMin_; }
  Vector2 anchorMax() const { return anchorMax_; }
  Vector2 pivot() const { return pivot_; }
  Vector2 anchoredPosition() const;
  Vector2 sizeDelta() const { return sizeDelta_; }
  void SetAnchorMin(Vector2 a);
  void SetAnchorMax(Vector2 a);
  void SetPivot(Vector2 p);  // keeps the anchored position (the rectangle moves around the new pivot)
  void SetAnchoredPosition(Vector2 p);
  void SetSizeDelta(Vector2 s);
  // Sets the size along one axis, whatever the anchors (sizeDelta absorbs the anchors' span).
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  // The rectangle in its own local space (x, y: bottom-left corner relative to the pivot).
  Rect rect() const;
  Vector2 size() const { Rect r = rect(); return {r.width, r.height}; }
  // Corners in world space (for an overlay canvas: screen pixels), counter-clockwise from bottom-left.
  void GetWorldCorners(Vector3 out[4]) const;
  Vector3 WorldCentre() const;  // the middle of the world corners (screen pixels on a screen-space canvas), z 0

  // Grows with every change that can move another element: anchors, pivot or size set, fields read or
  // copied, an element made, freed or enabled. Moving an element (its anchored position) does not count: the elements
  // under it are placed in its rectangle, which does not move with it.
  static uint64_t layoutVersion() { return version_; }
  void OnEnable() override { ++version_; }
  void OnDisable() override { ++version_; }  // a destroyed element's children measure another rectangle

  // Re-places this element in its parent's rectangle (after the parent's size changed); the canvas does
  // this for every element before drawing and hit-testing.
  void Relayout() const;
  // Parent's rectangle in the parent's local space (the screen-sized canvas when there is none).
  Rect parentRect() const;
  // The parent's RectTransform, null when the parent has none (or there is no parent); found again only
  // when the measures above are.
  const RectTransform* parentRectTransform() const;
  // The same two, given the parent's rectangle (a layout pass that walks down the tree hands it over
  // instead of each element measuring its way up to the root).
  Rect RectIn(const Rect& parent) const;
  void RelayoutIn(const Rect& parent) const;
  // The rectangle of a parent without a RectTransform: the screen, centred on the origin.
  static Rect ScreenRect();

private:
  friend class Canvas;
  void Apply() const;
  void SyncFromTransform();
  Vector2 AnchorReference() const;
  Vector2 AnchorReferenceIn(const Rect& parent) const;
  // The parent's rectangle and this one, measured once and again only when the layout version, the
  // parenting version or the screen changed, or the parent's rectangle component was destroyed: moving
  // a note or a marker every frame no longer walks up to the canvas each time.
  void Measure() const;

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 anchoredPosition_;
  Vector2 sizeDelta_{100, 100};
  mutable Vector2 lastReference_;
  mutable bool applied_ = false;
  mutable const RectTransform* parentRt_ = nullptr;
  mutable Rect parentRect_, rect_;
  mutable uint64_t measuredLayout_ = ~0ull, measuredParenting_ = ~0ull;
  mutable Vector2Int measuredScreen_;
  static inline uint64_t version_ = 0;
};

// A new UI element under `parent`: anchors (fractions of the parent), an offset and a size in canvas units.
GameObject* CreateUiElement(const char* name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pos,
                            Vector2 size);
