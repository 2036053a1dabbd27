#pragma once
// A switch with a list of objects; the sound player uses OnOff as a per-sound cool-down flag.
#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"

struct BoolObjectList {
  bool OnOff = true;
  std::vector<GameObject*> gameObjects;

  // Appends unless already present.
  void Add(GameObject* gameObject) {
    if (std::find(gameObjects.begin(), gameObjects.end(), gameObject) == gameObjects.end())
      gameObjects.push_back(gameObject);
  }
  // First inactive object, or nullptr.
  GameObject* GetUnacticeObject() const {
    for (GameObject* go : gameObjects)
      if (go && go->IsValid() && !go->activeSelf()) return go;
    return nullptr;
  }
  template <class T> T* GetUnacticeObject() const {
    GameObject* go = GetUnacticeObject();
    return go ? go->GetComponent<T>() : nullptr;
  }
  template <class V> void Reflect(V& v) {
    v("OnOff", OnOff);
    v("gameObjects", gameObjects);
  }
};
