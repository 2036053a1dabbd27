#pragma once
// A name with a list of numbers; kept for scene data that carries it.
#include <string>
#include <vector>

struct GameUnitData {
  std::string name;
  std::vector<int> values;
  template <class V> void Reflect(V& v) {
    v("name", name);
    v("values", values);
  }
};
