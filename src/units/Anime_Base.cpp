/*
 * Plays a sprite sequence by handing a per-step callback to the shared timed-action host. Update()
 * turns the isPlay flag into one Play() call, and the callback returns true until the resting
 * picture is back. Play() and OnDestroy() must use the same playName() key, or the play would
 * outlive its component.
 */
#include "units/Anime_Base.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "util/Public_Ctrl.h"

HOIST_REGISTER_COMPONENT(Anime_Base)

SpriteRenderer* Anime_Base::spriteRenderer() {
  if (!_spriteRenderer) _spriteRenderer = GetComponent<SpriteRenderer>();
  return _spriteRenderer;
}

SpriteAnime* Anime_Base::GetAnime(const std::string& name) {
  for (auto& a : animes)
    if (a.name == name) return &a;
  return nullptr;
}

std::string Anime_Base::playName() const { return std::to_string(gameObject()->GetInstanceID()) + "Anime"; }

void Anime_Base::Play(const std::string& name) {
  SpriteAnime* anime = GetAnime(name);
  if (!anime || !Public_Ctrl::Instance()) return;
  std::vector<Sprite*> frames = anime->sprites;
  const int count = static_cast<int>(frames.size());
  const float step = Time::deltaTime() * speed * anime->speed;  // fixed for the whole play
  float budget = 0;
  int next = 0;
  // The callback owns a copy of the frames, so later edits to `animes` do not reach a running
  // play. With 2 pictures and a step of 0.25, calls 1 and 5 show them, call 9 only raises next to
  // 3, and call 10 restores the resting picture.
  Public_Ctrl::Instance()->KeepTrueDoing(playName(), [this, frames, count, step, budget, next](bool) mutable {
    SpriteRenderer* r = spriteRenderer();
    if (next > count) {
      SpriteAnime* rest = GetAnime(initAnimeName);
      if (r) r->sprite = (rest && !rest->sprites.empty()) ? rest->sprites.front() : nullptr;
      return false;
    }
    if (budget <= 0) {
      if (next <= count - 1 && r) r->sprite = frames[static_cast<size_t>(next)];
      budget = 1;
      ++next;
    }
    budget -= step;
    return true;
  });
}

void Anime_Base::Update() {
  if (!isPlay) return;
  Play(currentAnimeName);
  // Cleared even if Play() found no such sequence, so a request is tried once.
  isPlay = false;
}

void Anime_Base::OnDestroy() {
  // The play runs on the shared timed-action host and calls back into this component.
  if (Public_Ctrl::Instance()) Public_Ctrl::Instance()->StopIE(playName());
}
