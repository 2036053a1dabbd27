/*
 * Finds animation descriptions by name and gives the pose calls empty default bodies.
 */
#include "units/Body_Ctrl.h"

HOIST_REGISTER_COMPONENT(Body_Ctrl)

AnimeData* Body_Ctrl::GetAnime(const std::string& name) {
  // The first match wins; the pointer is valid until `animes` is resized.
  for (auto& a : animes)
    if (a.name == name) return &a;
  return nullptr;
}

void Body_Ctrl::PlayAnime(const std::string&, float) {}
void Body_Ctrl::PlayAnime(const std::string&, bool, VoidEvent, VoidEvent) {}
void Body_Ctrl::LevelUpPerformance() {}
