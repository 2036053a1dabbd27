#pragma once
// A body unit with named animation descriptions; a plain body plays nothing.
#include <string>
#include <vector>

#include "units/AnimeData.h"
#include "units/Unit_Base.h"

class Body_Ctrl : public Unit_Base {
  HOIST_COMPONENT(Body_Ctrl)
public:
  std::vector<AnimeData> animes;
  AnimeData* currentAnimeData = nullptr;  // run time only
  std::string lockAnimeName;
  VoidEvent levelUpFinishEvent;
  template <class V> void Reflect(V& v) {
    Unit_Base::Reflect(v);
    v("animes", animes);
    v("lockAnimeName", lockAnimeName);
  }
  std::string unitType() const override { return "Body"; }
  bool canKeepThis() const override { return false; }
  bool canTouchThis() const override { return false; }
  void Init() override {}
  AnimeData* GetAnime(const std::string& name);
  // A plain body has no poses: these do nothing.
  virtual void PlayAnime(const std::string& name, float rate);
  virtual void PlayAnime(const std::string& name, bool canStop, VoidEvent animeEvent, VoidEvent finishEvent);
  virtual void LevelUpPerformance();
};
