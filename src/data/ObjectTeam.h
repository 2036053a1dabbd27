#pragma once
// Scene objects by (class, name): ObjectTeam -> ObjectGroup -> ObjectPack. Look-ups scan in list order,
// compare names exactly and return the first match; a missing name yields nullptr.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Reflect.h"

struct ObjectPack {
  std::string name;
  GameObject* gameObject = nullptr;
  int state = 0;
  float value = 0;

  ObjectPack() = default;
  ObjectPack(std::string name_, GameObject* gameObject_) : name(std::move(name_)), gameObject(gameObject_) {}

  template <class V> void Reflect(V& v) {
    v("name", name);
    v("gameObject", gameObject);
    v("state", state);
    v("value", value);
  }
};

struct ObjectGroup {
  std::string name;
  std::vector<ObjectPack> objectPacks;

  int Count() const { return static_cast<int>(objectPacks.size()); }
  // nullptr when the group is empty; an index outside the list is a data fault (logged, nullptr).
  ObjectPack* operator[](int index);
  ObjectPack* operator[](std::string_view packName) { return GetObjectPack(packName); }
  ObjectPack* GetObjectPack(std::string_view packName);
  // Replaces the object of the pack with that name (keeping its place, state and value), or appends one.
  void Add(std::string_view packName, GameObject* gameObject);
  GameObject* Get(std::string_view packName);
  GameObject* Get(int index);  // nullptr when index >= Count or the slot is empty
  // The component of kind T on the named (or indexed) pack's object, or nullptr.
  template <class T> T* Get(std::string_view packName);
  template <class T> T* Get(int index);
  // Deactivates the object of every pack that has one.
  void HideAll();

  template <class V> void Reflect(V& v) {
    v("name", name);
    v("objectPacks", objectPacks);
  }
};

struct ObjectTeam {
  std::vector<ObjectGroup> objectGroups;

  int Count() const { return static_cast<int>(objectGroups.size()); }
  ObjectGroup* operator[](int index);  // nullptr when index >= Count
  ObjectGroup* operator[](std::string_view className) { return GetObjectGroup(className); }
  ObjectPack* operator()(std::string_view className, std::string_view packName) {
    return GetObjectPack(className, packName);
  }
  ObjectGroup* GetObjectGroup(std::string_view className);
  ObjectPack* GetObjectPack(std::string_view className, std::string_view packName);
  GameObject* Get(std::string_view className, std::string_view packName);
  template <class T> T* Get(std::string_view className, std::string_view packName);

  template <class V> void Reflect(V& v) { v("objectGroups", objectGroups); }
};

// Typed look-ups need the whole object type; they live with it.
#include "data/ObjectTeam.inl"
