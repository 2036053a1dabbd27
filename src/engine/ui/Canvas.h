#pragma once
// The UI canvas: a screen-sized rectangle drawn over the world. A root canvas places itself on the logical
// screen: its Transform sits at the screen centre with the scaler's scale factor as its scale, and its
// RectTransform is the screen divided by that factor (1080 canvas units across at factor 1). Every element
// under it therefore has screen pixels (origin bottom-left) as its world space.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

class RectTransform;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };
HOIST_ENUM(RenderMode, ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace)

class Canvas : public Component {
  HOIST_COMPONENT(Canvas)
public:
  // ScreenSpaceCamera draws like the overlay (over the world, in screen pixels); WorldSpace is not drawn.
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;  // canvases draw in this order (lower first), then in scene order

  template <class V> void Reflect(V& v) {
    v("renderMode", renderMode);
    v("sortingOrder", sortingOrder);
  }

  // The scale factor in use (the CanvasScaler's on the same object; 1 without one).
  float scaleFactor() const;
  // True for a canvas with no canvas above it (it owns its placement on the screen).
  bool isRootCanvas() const;
  RectTransform* rectTransform() const;
  // Canvas size in canvas units (screen pixels / scale factor).
  Vector2 size() const;

  // Places the canvas on the screen and lays out every element under it, parents first. The renderer and
  // the EventSystem call it before drawing and hit-testing; game code may call it after changing the scale.
  void RefreshLayout();
  static void RefreshAll();

  // Enabled canvases in drawing order (sortingOrder, then the order they were enabled). Reused storage.
  static const std::vector<Canvas*>& AllInDrawOrder();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  Canvas() { ++population_; }
  ~Canvas() override;

  // Grows whenever a canvas is made or freed: a graphic's nearest canvas stays right until then (or until
  // an object changes parent, Transform::parentingVersion).
  static uint64_t populationVersion() { return population_; }

private:
  static inline uint64_t population_ = 0;
  mutable const class CanvasScaler* scaler_ = nullptr;
  mutable uint64_t scalerLives_ = ~0ull;
  // What the last full pass saw: a pass with the same tree, rectangles and screen would move nothing.
  uint64_t laidTree_ = ~0ull, laidRects_ = ~0ull;
  Vector2Int laidScreen_;
  float laidFactor_ = 0;
  RenderMode laidMode_ = RenderMode::ScreenSpaceOverlay;
  Vector3 laidPosition_, laidScale_, laidEuler_;
};

// The canvas's scale: canvas units × scaleFactor = screen pixels. The game sets it to screen width / 1080.
class CanvasScaler : public Component {
  HOIST_COMPONENT(CanvasScaler)
public:
  float scaleFactor = 1;
  Vector2 referenceResolution{1080, 1920};  // the layout the canvas was authored for (informational)

  template <class V> void Reflect(V& v) {
    v("scaleFactor", scaleFactor);
    v("referenceResolution", referenceResolution);
  }
  // Sets the factor and re-places the canvas at once (so sizes read right after are current).
  void SetScaleFactor(float factor);
};

// Fades and switches a UI subtree as one: its alpha multiplies the colour of every graphic below it;
// blocksRaycasts false lets the pointer pass through all of them; interactable false is read by widgets.
class CanvasGroup : public Component {
  HOIST_COMPONENT(CanvasGroup)
public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  CanvasGroup() { ++population_; }
  ~CanvasGroup() override { ++population_; }

  // Grows whenever a group is made or freed: a widget's list of the groups above it stays right until then
  // (or until an object changes parent, Transform::parentingVersion).
  static uint64_t populationVersion() { return population_; }

  template <class V> void Reflect(V& v) {
    v("alpha", alpha);
    v("interactable", interactable);
    v("blocksRaycasts", blocksRaycasts);
    v("ignoreParentGroups", ignoreParentGroups);
  }

private:
  static inline uint64_t population_ = 0;
};
