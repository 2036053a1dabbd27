#pragma once
// Holder of the authored figure tables: per figure the skins by level and the held-item ladder.
#include "data/ShopData.h"
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "data/FigureSkin.h"

class GameData_Ctrl : public Component {
  HOIST_COMPONENT(GameData_Ctrl)

public:
  static GameData_Ctrl* instance;

  FigureSkinTeam figureSkinTeam;  // per figure (group name = skinGroupName), the skins by level
  AllShopData itemTeam;           // per figure (shop name = figure name), the held-item ladder

  template <class V> void Reflect(V& v) {
    v("figureSkinTeam", figureSkinTeam);
    v("itemTeam", itemTeam);
  }

  void Awake() override { instance = this; }
  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }
};
