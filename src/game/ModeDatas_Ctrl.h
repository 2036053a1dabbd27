#pragma once
// A second list of the scene's modes, looked up by type string. The game manager keeps its own list
// (GameManager::modePacks); this one is for scene code that wants a mode by name.
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "modes/Mode_Base.h"

class ModeDatas_Ctrl : public Component {
  HOIST_COMPONENT(ModeDatas_Ctrl)

public:
  static ModeDatas_Ctrl* instance;

  std::vector<Mode_Base*> modes;

  template <class V> void Reflect(V& v) { v("modes", modes); }

  void Awake() override { instance = this; }
  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }

  // The first mode whose modeType equals `name` exactly, or nullptr.
  Mode_Base* operator[](std::string_view name) const {
    for (Mode_Base* m : modes)
      if (m && m->modeType() == name) return m;
    return nullptr;
  }
};
