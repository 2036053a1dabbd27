#pragma once
// An object of the scene: a name, an active flag, a Transform and a list of components. The scene owns
// every object; everyone else holds plain pointers, which stay valid until the end of the frame in which
// the object was destroyed. Test `IsValid()` on pointers kept across frames where the object may go.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

class GameObject {
public:
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  std::string name;

  // A new active object with no components, created in the current engine's scene under `parent`
  // (a scene root when null).
  static GameObject* Create(std::string_view name, Transform* parent = nullptr);
  static GameObject* Create(std::string_view name, GameObject* parent) {
    return Create(name, parent ? parent->transform() : nullptr);
  }
  // "/Canvas/Panel" is an absolute path from the scene root; a bare name is the first active object of
  // that name in scene order. Null when not found (destroyed objects are never found).
  static GameObject* Find(std::string_view path);
  // The first object named `name` in this object's subtree, itself included (Transform::FindDescendant).
  GameObject* FindDescendant(std::string_view name, bool activeOnly = false);

  Transform* transform() { return &transform_; }
  const Transform* transform() const { return &transform_; }
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  // Fires OnEnable/OnDisable on the affected components of this subtree (Awake first for those that never
  // had it).
  void SetActive(bool active);
  int GetInstanceID() const { return instanceId_; }
  // Grows whenever an object is freed: a pointer to an object kept under an unchanged number still points
  // at that object (which may be destroyed and waiting to be freed: test IsValid()).
  static uint64_t freedVersion() { return freed_; }
  bool IsValid() const { return !destroyed_; }
  Scene* scene() const { return scene_; }

  template <class T> T* AddComponent();
  Component* AddComponentByName(std::string_view typeName);  // null for an unknown type
  template <class T> T* GetComponent() const;
  template <class T> std::vector<T*> GetComponents() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T> T* GetComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Sends to every component of this object (used for trigger callbacks).
  void SendTriggerEnter(Collider2D* other);
  void SendTriggerExit(Collider2D* other);

private:
  friend class Scene;
  friend class Transform;
  friend class SceneLoader;
  friend GameObject* InstantiateObject(GameObject*, Transform*, const Vector3*);
  GameObject(Scene* scene, std::string_view name, int instanceId);
  // Unique for the whole process and never reused, across engines and scenes.
  static int NextInstanceId();
  Component* Attach(std::unique_ptr<Component> component);
  template <class T, class Fn> void VisitChildren(bool includeInactive, Fn&& fn) const;

  Scene* scene_;
  Transform transform_{this};
  std::vector<std::unique_ptr<Component>> components_;
  int instanceId_;
  static inline uint64_t freed_ = 0;
  bool activeSelf_ = true;
  // activeInHierarchy as worked out under Transform::treeVersion() `activeTree_` (which grows with every
  // activation and every new parent).
  mutable bool activeInTree_ = false;
  mutable uint64_t activeTree_ = ~0ull;
  bool destroyed_ = false;
  bool freeing_ = false;  // set at the end of the frame just before the object is freed
};

// Instantiate's work (in Instantiate.cpp); `worldPosition` may be null.
GameObject* InstantiateObject(GameObject* original, Transform* parent, const Vector3* worldPosition);

// Deep copy of a live subtree with its components (through their reflected fields). References inside the
// copied subtree are remapped to the copy; references to outside objects and assets are shared. The copy
// keeps the original's activeSelf and goes under `parent` (a scene root when null) with the original's
// local placement.
GameObject* Instantiate(GameObject* original, Transform* parent = nullptr);
// The same, placed at `worldPosition`.
GameObject* Instantiate(GameObject* original, Transform* parent, Vector3 worldPosition);
template <class T>
  requires std::is_base_of_v<Component, T>
T* Instantiate(T* original, Transform* parent = nullptr) {
  if (!original) return nullptr;
  GameObject* copy = Instantiate(original->gameObject(), parent);
  return copy ? copy->template GetComponent<T>() : nullptr;
}
// Marks the object and its subtree destroyed now (IsValid() false, never found again) and frees it at the
// end of the frame.
void Destroy(GameObject* object);

// ---- templates ----

template <class T> T* GameObject::AddComponent() {
  static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
  return static_cast<T*>(Attach(std::make_unique<T>()));
}

template <class T> T* GameObject::GetComponent() const {
  for (const auto& c : components_) {
    if (c->destroyed_) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  }
  return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_) {
    if (c->destroyed_) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  return out;
}

template <class T, class Fn> void GameObject::VisitChildren(bool includeInactive, Fn&& fn) const {
  // Depth first, this object first, children in sibling order. Returns early when fn returns true.
  struct Walker {
    static bool Walk(const GameObject* go, bool includeInactive, Fn& fn) {
      if (go->destroyed_ || (!includeInactive && !go->activeSelf_)) return false;
      for (const auto& c : go->components_) {
        if (c->destroyed_) continue;
        if (auto* t = dynamic_cast<T*>(c.get()))
          if (fn(t)) return true;
      }
      for (Transform* child : go->transform_.children())
        if (Walk(child->gameObject(), includeInactive, fn)) return true;
      return false;
    }
  };
  if (!includeInactive && !activeInHierarchy()) return;
  Walker::Walk(this, includeInactive, fn);
}

template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
  T* found = nullptr;
  VisitChildren<T>(includeInactive, [&](T* t) { found = t; return true; });
  return found;
}

template <class T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  VisitChildren<T>(includeInactive, [&](T* t) { out.push_back(t); return false; });
  return out;
}

template <class T> T* GameObject::GetComponentInParent() const {
  for (const Transform* t = &transform_; t; t = t->parent())
    if (T* c = t->gameObject()->GetComponent<T>()) return c;
  return nullptr;
}

template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return gameObject_->GetComponentsInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const { return gameObject_->GetComponentInParent<T>(); }
