#pragma once
// Named points: VectorTeam -> VectorGroup -> VectorPack. Unlike the other containers, a group's name
// look-up returns the LAST pack with the name.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

struct VectorPack {
  std::string name;
  Vector3 vector;
  float value = 0;

  VectorPack() = default;
  VectorPack(std::string name_, Vector3 vector_, float value_) : name(std::move(name_)), vector(vector_), value(value_) {}
  template <class V> void Reflect(V& v) {
    v("name", name);
    v("vector", vector);
    v("value", value);
  }
};

struct VectorGroup {
  std::string name;
  std::vector<VectorPack> vectorPacks;

  VectorGroup() = default;
  // One pack per vector, each with the name "" and the value 0.
  VectorGroup(std::string name_, const std::vector<Vector3>& vectors) : name(std::move(name_)) {
    for (const auto& p : vectors) vectorPacks.emplace_back("", p, 0.f);
  }
  int Count() const { return static_cast<int>(vectorPacks.size()); }
  bool Contains(std::string_view packName) const {
    for (const auto& p : vectorPacks)
      if (p.name == packName) return true;
    return false;
  }
  // The index must be valid (a bad one is logged, (0,0,0)).
  Vector3 operator[](int index) const;
  // Vector of the last pack with that name, (0,0,0) when none.
  Vector3 operator[](std::string_view packName) const {
    for (auto it = vectorPacks.rbegin(); it != vectorPacks.rend(); ++it)
      if (it->name == packName) return it->vector;
    return Vector3();
  }
  std::vector<Vector3> vectors() const {
    std::vector<Vector3> out;
    out.reserve(vectorPacks.size());
    for (const auto& p : vectorPacks) out.push_back(p.vector);
    return out;
  }
  template <class V> void Reflect(V& v) {
    v("name", name);
    v("vectorPacks", vectorPacks);
  }
};

struct VectorTeam {
  std::vector<VectorGroup> vectorGroups;

  // The index must be valid (a bad one is logged, nullptr).
  VectorGroup* operator[](int index);
  VectorGroup* operator[](std::string_view groupName) {
    for (auto& g : vectorGroups)
      if (g.name == groupName) return &g;
    return nullptr;
  }
  void Add(std::string groupName, const std::vector<Vector3>& vectors) {
    vectorGroups.emplace_back(std::move(groupName), vectors);
  }
  template <class V> void Reflect(V& v) { v("vectorGroups", vectorGroups); }
};
