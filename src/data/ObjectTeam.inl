#pragma once
// Typed look-ups of ObjectTeam.h (component of kind T on the found object).
#include "engine/core/GameObject.h"

template <class T> T* ObjectGroup::Get(std::string_view packName) {
  GameObject* go = Get(packName);
  return go ? go->GetComponent<T>() : nullptr;
}

template <class T> T* ObjectGroup::Get(int index) {
  GameObject* go = Get(index);
  return go ? go->GetComponent<T>() : nullptr;
}

template <class T> T* ObjectTeam::Get(std::string_view className, std::string_view packName) {
  GameObject* go = Get(className, packName);
  return go ? go->GetComponent<T>() : nullptr;
}
