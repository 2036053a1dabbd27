#pragma once
// The cartoon figure ("Figure_0"). It owns the animator of the skin model it wears, finds the model's
// attachment points ("body_pos", "Right_Hand_Point", "Left_Hand_Point", "head"), and exposes the animator
// parameters and the face request through which every mode drives it.
//
// Animator parameters: int "id" (0 idle, 1 and 2 carrying, 3 toss, -1 win, -2 fail, -3 big win), int
// "list" (pose variant, cleared by PlayAnime(int)), float "Blend" (lifting phase 0..1).
// Materials: "_High" 0..1 on both (strain glow, 1 = bright silhouette), "_Color" on the head.
//
// The skin models (prefabs/stage/skins/<figure>_<level>.json) share one rig and one animator
// (anim/figure.json): the model root carries the Animator and an AnimeEvent; children "Body" (order 0, with
// "body_pos" in front of the chest), "head" (order 1), "Arm_R" / "Arm_L" (order 4, each with its hand point
// 1.1 below the shoulder). Held items draw at order 2 (at the body), 3 (placed things) and 5 (hand pieces).
// Animator states by "id"/"list": Idle 0; Carry1_0 / Carry1_1 (1, list 1 or any other); Carry2_0 / Carry2_1 /
// Carry2_3 (2, list 1, 3 or any other); Toss 3; Win -1; Fail -2; BigWin -3; Dance0..2 (4, list 0..2). The
// carrying states blend from rest (Blend 0) to the lifted pose (Blend 1) and ask for the "Hard" face; the
// dances blend between their two poses by "Blend" too, so the rhythm game's sway drives them.
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/render/Material.h"
#include "units/Unit_Base.h"
#include "util/Events.h"

class Figure_Ctrl_0 : public Unit_Base {
  HOIST_COMPONENT(Figure_Ctrl_0)
public:
  StringsEvent changeFaceEvent;   // face request (face name, signs); installed with each skin
  Animator* _anime = nullptr;     // the worn skin model's animator
  Material* bodyMaterial = nullptr;
  Material* headMaterial = nullptr;

  template <class V> void Reflect(V& v) {
    Unit_Base::Reflect(v);
    v("bodyMaterial", bodyMaterial);
    v("headMaterial", headMaterial);
  }

  std::string unitType() const override { return "Figure_0"; }
  bool canKeepThis() const override { return false; }
  bool canTouchThis() const override { return false; }

  // The cached animator; when empty, the first animator on the figure or its active descendants.
  Animator* anime();
  // Finds the attachment points in the skin model, picks up its materials and resets them.
  void Init() override;
  // As the unit's, but the search starts at the skin model.
  void GetParts(const std::vector<std::string>& names) override;

  void PlayAnime(const std::string& name);             // plays the animator state `name`
  void PlayAnime(int value);                           // "id" = value, then "list" = 0
  void PlayAnime(const std::string& name, int value);  // int parameter `name` = value
  void PlayAnime(int id, float Blend);                 // "id" = id, "Blend" = Blend
  void PlayAnimefloat(const std::string& name, float rate);
  void AnimationChangeFace(const std::string& name);

  // A part by name ("Right_Hand_Point"), or null.
  Transform* Part(const std::string& name);
};
