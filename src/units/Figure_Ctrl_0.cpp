/*
 * Connects the figure to the skin model it wears. Init() collects the parts first, because the
 * head part decides which sprites give the head material and which the body material. The
 * PlayAnime() overloads then only set animator states or parameters, and do nothing without an
 * animator.
 */
#include "units/Figure_Ctrl_0.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

HOIST_REGISTER_COMPONENT(Figure_Ctrl_0)

Animator* Figure_Ctrl_0::anime() {
  // Kept until _anime is cleared or replaced, so a new skin's animator must be in place before
  // Init() runs.
  if (!_anime) _anime = GetComponentInChildren<Animator>(false);
  return _anime;
}

void Figure_Ctrl_0::GetParts(const std::vector<std::string>& names) {
  Animator* a = anime();
  CollectParts(a ? a->transform() : transform(), names);
}

Transform* Figure_Ctrl_0::Part(const std::string& name) {
  GameObject* go = parts.Get(name);
  // A part destroyed since the last collection counts as missing.
  return go && go->IsValid() ? go->transform() : nullptr;
}

void Figure_Ctrl_0::Init() {
  GetParts({"body_pos", "Right_Hand_Point", "Left_Hand_Point", "head"});
  GameObject* model = anime() ? anime()->gameObject() : gameObject();
  Transform* head = Part("head");
  // The model is drawn with sprites: the head part's sprites carry the head material, every other sprite
  // of the model the body material.
  bodyMaterial = nullptr;
  // Both start at null because the loop keeps the first match; otherwise a previous skin's
  // materials would remain.
  headMaterial = nullptr;
  SpriteRenderer* headSprite = head ? head->gameObject()->GetComponentInChildren<SpriteRenderer>(true) : nullptr;
  for (SpriteRenderer* r : model->GetComponentsInChildren<SpriteRenderer>(true)) {
    bool inHead = head && r->transform()->IsChildOf(head);
    if (!inHead && !bodyMaterial) bodyMaterial = r->sharedMaterial;
    if (!headMaterial && inHead) headMaterial = r->sharedMaterial;
  }
  // Falls back to the head's first sprite when the loop gave no head material.
  if (!headMaterial && headSprite) headMaterial = headSprite->sharedMaterial;
  if (headMaterial) {
    // These writes change the shared material itself, so other renderers using it change too.
    headMaterial->SetColor("_Color", Color::white());
    headMaterial->SetFloat("_High", 0);
  }
  if (bodyMaterial) bodyMaterial->SetFloat("_High", 0);
  if (headSprite) headSprite->sortingOrder = 1;
  for (const char* name : {"body_pos", "Right_Hand_Point", "Left_Hand_Point", "head"})
    if (!Part(name)) Debug::LogWarning("Figure_Ctrl_0: " + gameObject()->name + " has no part \"" + name + "\"");
}

void Figure_Ctrl_0::PlayAnime(const std::string& name) {
  if (Animator* a = anime()) a->Play(name);
}

void Figure_Ctrl_0::PlayAnime(int value) {
  if (Animator* a = anime()) {
    a->SetInteger("id", value);
    // Set a variant after this call, not before: PlayAnime(2) then PlayAnime("list", 3) selects
    // Carry2_3.
    a->SetInteger("list", 0);
  }
}

void Figure_Ctrl_0::PlayAnime(const std::string& name, int value) {
  if (Animator* a = anime()) a->SetInteger(name, value);
}

void Figure_Ctrl_0::PlayAnime(int id, float Blend) {
  if (Animator* a = anime()) {
    // Leaves "list" alone, so the current variant stays while the blend moves.
    a->SetInteger("id", id);
    a->SetFloat("Blend", Blend);
  }
}

void Figure_Ctrl_0::PlayAnimefloat(const std::string& name, float rate) {
  if (Animator* a = anime()) a->SetFloat(name, rate);
}

void Figure_Ctrl_0::AnimationChangeFace(const std::string& name) {
  if (changeFaceEvent) changeFaceEvent.Invoke(name, {});
}
