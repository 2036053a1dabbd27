/*
 * Decides whether a control may be used and shows the answer on its graphic. Pointer events,
 * enabling and the per-frame update lead to RefreshLook, which picks a look from IsInteractable
 * and the pressed flag and calls ApplyLook only when it differs from the current one. ApplyLook
 * undoes the previous look before saving and changing the graphic again.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

bool Selectable::IsInteractable() const {
  if (!interactable) return false;
  const GameObject* owner = gameObject();
  if (!owner) return true;
  // The versions first: a freed group bumps the population before its pointer could be read here.
  if (groupsPopulation_ != CanvasGroup::populationVersion() || groupsParenting_ != Transform::parentingVersion() ||
      groupsOwner_ != owner) {
    groups_.clear();
    for (const Transform* t = transform(); t; t = t->parent())
      for (const auto& c : t->gameObject()->components())
        if (auto* g = dynamic_cast<const CanvasGroup*>(c.get())) groups_.push_back(g);
    groupsPopulation_ = CanvasGroup::populationVersion();
    groupsParenting_ = Transform::parentingVersion();
    groupsOwner_ = owner;
  }
  // Nearest group first: an enabled group that is off refuses at once, and one that is on with
  // ignoreParentGroups ends the walk, so groups further up cannot refuse.
  for (const CanvasGroup* g : groups_) {
    if (!g->IsValid() || !g->enabled()) continue;
    if (!g->interactable) return false;
    if (g->ignoreParentGroups) return true;
  }
  return true;
}

Graphic* Selectable::Target() const {
  if (targetGraphic && targetGraphic->IsValid()) return targetGraphic;
  return GetComponent<Graphic>();
}

void Selectable::OnPointerDown(PointerEventData&) {
  if (!IsInteractable()) return;
  pressed_ = true;
  RefreshLook();
}

// Does not ask IsInteractable: a control switched off during a press must still drop the flag.
void Selectable::OnPointerUp(PointerEventData&) {
  pressed_ = false;
  RefreshLook();
}

void Selectable::OnEnable() { RefreshLook(); }

// Bypasses RefreshLook, which would pick Disabled for a non-interactable control and leave its
// tint on the graphic.
void Selectable::OnDisable() {
  pressed_ = false;
  ApplyLook(Look::Normal);
}

// The game may switch `interactable` at any time; the look follows within the frame.
void Selectable::Update() { RefreshLook(); }

void Selectable::RefreshLook() {
  Look want = !IsInteractable() ? Look::Disabled : (pressed_ ? Look::Pressed : Look::Normal);
  if (want != look_) ApplyLook(want);
}

void Selectable::ApplyLook(Look look) {
  // Back to normal first: restore what the previous look changed, unless the game changed it meanwhile.
  if (tinted_ && tinted_->IsValid()) {
    // White tinted to 0.78 grey goes back to white; if the game has since made it red, red stays.
    if (tinted_->color == setColor_) tinted_->color = savedColor_;
    if (auto* img = dynamic_cast<Image*>(tinted_); img && img->sprite == setSprite_ && setSprite_) img->sprite = savedSprite_;
  }
  tinted_ = nullptr;
  setSprite_ = nullptr;
  look_ = look;
  if (look == Look::Normal || transition == SelectableTransition::None) return;
  Graphic* g = Target();
  if (!g) return;
  tinted_ = g;
  savedColor_ = g->color;
  setColor_ = g->color;
  if (transition == SelectableTransition::ColorTint) {
    g->color = savedColor_ * (look == Look::Pressed ? pressedColor : disabledColor);
    setColor_ = g->color;
  } else if (auto* img = dynamic_cast<Image*>(g)) {
    Sprite* s = look == Look::Pressed ? pressedSprite : disabledSprite;
    // Without a sprite for this look setSprite_ stays null, which tells the next restore to leave
    // the image alone.
    if (s) {
      savedSprite_ = img->sprite;
      img->sprite = s;
      setSprite_ = s;
    }
  }
}
