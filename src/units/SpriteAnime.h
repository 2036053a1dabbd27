#pragma once
// A named sequence of sprites played frame by frame by Anime_Base.
#include <string>
#include <vector>

#include "engine/render/Sprite.h"

struct SpriteAnime {
  std::string name;
  std::vector<Sprite*> sprites;  // in play order
  float speed = 1;               // pictures per second at a player speed of 1 and a steady frame rate
  bool isLoop = false;           // kept for the scene; every play runs once
  template <class V> void Reflect(V& v) {
    v("name", name);
    v("sprites", sprites);
    v("speed", speed);
    v("isLoop", isLoop);
  }
};
