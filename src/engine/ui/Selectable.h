#pragma once
// The base of the UI controls (Button, Toggle, Slider, InputField): whether the player may use it, and
// how it shows being pressed or disabled on its target graphic — a colour tint (the graphic's colour
// times the state's colour, restored afterwards) or a sprite swap on an Image.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"

class CanvasGroup;

enum class SelectableTransition { None = 0, ColorTint = 1, SpriteSwap = 2 };
HOIST_ENUM(SelectableTransition, None, ColorTint, SpriteSwap)

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
  bool interactable = true;
  SelectableTransition transition = SelectableTransition::None;
  Graphic* targetGraphic = nullptr;  // null: the graphic on the same object
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  Sprite* pressedSprite = nullptr;   // sprite swap: null keeps the normal sprite
  Sprite* disabledSprite = nullptr;

  template <class V> void Reflect(V& v) {
    v("interactable", interactable);
    v("transition", transition);
    v("targetGraphic", targetGraphic);
    v("pressedColor", pressedColor);
    v("disabledColor", disabledColor);
    v("pressedSprite", pressedSprite);
    v("disabledSprite", disabledSprite);
  }

  // `interactable`, and no CanvasGroup above with interactable off. The groups on the way up are found
  // once and again only when an object changes parent or a group is made or freed; their flags are read
  // at every call, so switching a group's `interactable` or `enabled` counts at once.
  bool IsInteractable() const;
  bool isPressed() const { return pressed_; }

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

protected:
  enum class Look { Normal, Pressed, Disabled };
  Graphic* Target() const;
  void RefreshLook();

private:
  void ApplyLook(Look look);
  bool pressed_ = false;
  Look look_ = Look::Normal;
  // What the look replaced, put back when it goes back to normal.
  Graphic* tinted_ = nullptr;
  Color savedColor_;
  Color setColor_;
  Sprite* savedSprite_ = nullptr;
  Sprite* setSprite_ = nullptr;
  // The CanvasGroups on this object and its ancestors, nearest first, and the versions they were found at.
  mutable std::vector<const CanvasGroup*> groups_;
  mutable uint64_t groupsParenting_ = ~0ull, groupsPopulation_ = ~0ull;
  mutable const GameObject* groupsOwner_ = nullptr;
};
