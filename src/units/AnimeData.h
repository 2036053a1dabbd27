#pragma once
// A named animation description of a body unit.
#include <string>

struct AnimeData {
  std::string name;
  std::string animeName;
  float speed = 1;
  bool isLoop = false;
  template <class V> void Reflect(V& v) {
    v("name", name);
    v("animeName", animeName);
    v("speed", speed);
    v("isLoop", isLoop);
  }
};
