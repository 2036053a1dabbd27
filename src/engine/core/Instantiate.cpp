#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"

GameObject* InstantiateObject(GameObject* original, Transform* parent, const Vector3* worldPosition) {
  if (!original || !original->IsValid() || !original->scene()) {
    Debug::LogError("Instantiate: the original object is missing");
    return nullptr;
  }
  Scene* scene = original->scene();
  if (parent && (!parent->gameObject()->IsValid() || parent->gameObject()->scene() != scene)) {
    Debug::LogError("Instantiate: the parent of the copy of '" + original->name + "' is missing");
    return nullptr;
  }
  // The copy is built inside the inactive template holder, so no Awake runs before its fields are copied
  // and its references remapped; moving it under `parent` then wakes it like a loaded object.
  GameObject* store = scene->PrefabStore();
  hoist::reflect::CopyContext ctx;
  std::vector<std::pair<Component*, Component*>> pairs;
  // Depth first, parents before children, siblings in order: the copy's components get the same relative
  // update order as the original's.
  std::vector<std::pair<GameObject*, Transform*>> todo{{original, store->transform()}};
  while (!todo.empty()) {
    auto [from, under] = todo.back();
    todo.pop_back();
    GameObject* copy = scene->CreateObject(from->name, under);
    ctx.objects[from] = copy;
    Transform* t = copy->transform();
    t->SetLocalPosition(from->transform()->localPosition());
    t->SetLocalEulerAngles(from->transform()->localEulerAngles());
    t->SetLocalScale(from->transform()->localScale());
    copy->activeSelf_ = from->activeSelf();
    Transform::TreeChanged();
    for (const auto& c : from->components()) {
      if (!c->IsValid()) continue;
      Component* nc = copy->Attach(c->CreateSameType());
      ctx.components[c.get()] = nc;
      pairs.emplace_back(c.get(), nc);
    }
    const auto& kids = from->transform()->children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
      if ((*it)->gameObject()->IsValid()) todo.emplace_back((*it)->gameObject(), t);
  }
  for (auto& [from, to] : pairs) {
    to->CopyFieldsFrom(*from, ctx);
    to->SetEnabled(from->enabled());
  }
  GameObject* copy = ctx.objects[original];
  if (worldPosition) {
    Vector3 local = parent ? parent->InverseTransformPoint(*worldPosition) : *worldPosition;
    copy->transform()->SetLocalPosition(local);
  }
  copy->transform()->SetParent(parent, false);
  return copy;
}

GameObject* Instantiate(GameObject* original, Transform* parent) { return InstantiateObject(original, parent, nullptr); }
GameObject* Instantiate(GameObject* original, Transform* parent, Vector3 worldPosition) {
  return InstantiateObject(original, parent, &worldPosition);
}
