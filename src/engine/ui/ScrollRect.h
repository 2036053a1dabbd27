#pragma once
// A scroll view: the `content` rectangle moves inside the `viewport` rectangle (the scroll view's own
// rectangle when unset) as the player drags it, along the enabled axes. Let go, it glides on and slows
// (inertia); dragged past an edge it follows the finger less and less and springs back when released
// (Elastic), stops at the edge (Clamped) or goes anywhere (Unrestricted). Every frame the content moved,
// onValueChanged reports the normalised position.
//
// The content is expected to be a direct child of the viewport (positions are the content's anchored
// position, in the viewport's units). Times are unscaled: a paused game still scrolls.
#include "engine/core/Math.h"
#include "engine/ui/PointerHandlers.h"

class RectTransform;

enum class ScrollMovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };
HOIST_ENUM(ScrollMovementType, Unrestricted, Elastic, Clamped)

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
  HOIST_COMPONENT(ScrollRect)
public:
  RectTransform* content = nullptr;
  RectTransform* viewport = nullptr;
  bool horizontal = true;
  bool vertical = true;
  ScrollMovementType movementType = ScrollMovementType::Elastic;
  float elasticity = 0.1f;        // seconds the spring takes to bring the content back, roughly
  bool inertia = true;
  float decelerationRate = 0.135f;  // share of the speed left after one second of gliding
  UiEvent<Vector2> onValueChanged;

  template <class V> void Reflect(V& v) {
    v("content", content);
    v("viewport", viewport);
    v("horizontal", horizontal);
    v("vertical", vertical);
    v("movementType", movementType);
    v("elasticity", elasticity);
    v("inertia", inertia);
    v("decelerationRate", decelerationRate);
    v("onValueChanged", onValueChanged);
  }

  // 0..1 per axis: x 0 shows the content's left edge, 1 its right; y 0 its bottom, 1 its top.
  Vector2 normalizedPosition() const;
  void SetNormalizedPosition(Vector2 p);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void SetHorizontalNormalizedPosition(float x);
  void SetVerticalNormalizedPosition(float y);
  Vector2 velocity() const { return velocity_; }  // viewport units per second
  void SetVelocity(Vector2 v) { velocity_ = v; }
  void StopMovement() { velocity_ = Vector2(); }
  bool isDragging() const { return dragging_; }
  RectTransform* viewRect() const;

  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  // One step of the glide and spring (LateUpdate runs it with the frame's unscaled time).
  void Step(float seconds);

private:
  struct Bounds {
    Vector2 min, max;
    Vector2 size() const { return max - min; }
  };
  Bounds ViewBounds() const;
  Bounds ContentBounds() const;  // in the viewport's space
  // How far the content must move (after moving it by `delta`) to cover the view again; 0 on free axes.
  Vector2 Offset(Vector2 delta) const;
  void SetNormalizedAxis(int axis, float value);
  void MoveContentTo(Vector2 anchored);
  Vector2 PointerInViewport(Vector2 screenPoint) const;
  void Notify();

  Vector2 velocity_;
  Vector2 pointerStart_;
  Vector2 contentStart_;
  Vector2 lastPosition_;   // content position at the last notification
  bool havePosition_ = false;
  bool dragging_ = false;
};
