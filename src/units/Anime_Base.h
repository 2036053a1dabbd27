#pragma once
// A frame-by-frame sprite player: plays one named sequence once on the object's sprite renderer, then
// shows the first picture of the resting sequence (`initAnimeName`) again.
//
// Timing: each picture stays until a budget of 1 is used up at a fixed step per frame, the step being
// the frame time at the start of the play × `speed` × the sequence's speed. A new play on the same object
// replaces the running one.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/render/SpriteRenderer.h"
#include "units/SpriteAnime.h"

class Anime_Base : public Component {
  HOIST_COMPONENT(Anime_Base)
public:
  SpriteRenderer* _spriteRenderer = nullptr;
  std::vector<SpriteAnime> animes;
  std::string initAnimeName;        // sequence whose first picture is the resting one
  int32_t animeIndex = 0;           // not read
  float speed = 1;                  // speed factor of this player
  std::string currentAnimeName;     // started on the next frame when isPlay is set
  bool isPlay = false;

  template <class V> void Reflect(V& v) {
    v("animes", animes);
    v("initAnimeName", initAnimeName);
    v("animeIndex", animeIndex);
    v("speed", speed);
    v("currentAnimeName", currentAnimeName);
    v("isPlay", isPlay);
  }

  SpriteRenderer* spriteRenderer();
  SpriteAnime* GetAnime(const std::string& name);
  // Plays the sequence once; a name not in `animes` leaves a running play untouched.
  void Play(const std::string& name);
  void Update() override;
  void OnDestroy() override;

  // Key of this player's running play among the timed actions.
  std::string playName() const;
};
