#pragma once
// Tells the player, once per run of failures, that progress cannot be saved: a short localized line near the
// top of the screen for a few seconds when the preference store stops reaching the disk (a full or
// read-only disk, or another copy of the game owning the data folder). It builds its own top-most canvas.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

class GameObject;
class Text;

class SaveNotice_Ctrl : public Component {
  HOIST_COMPONENT(SaveNotice_Ctrl)
public:
  static constexpr const char* kTextId = "SaveFailed";
  static constexpr const char* kFallback = "Progress cannot be saved";

  int sortingOrder = 900;     // above the game's canvases, below the advert stand-in
  float showSeconds = 3;      // real seconds the notice stays up

  template <class V> void Reflect(V& v) {
    v("sortingOrder", sortingOrder);
    v("showSeconds", showSeconds);
  }

  void Awake() override;
  void LateUpdate() override;

  bool showing() const;
  const std::string& shownText() const;
  int timesShown() const { return timesShown_; }

private:
  GameObject* notice_ = nullptr;
  Text* text_ = nullptr;
  bool wasBlocked_ = false;
  float remaining_ = 0;
  int timesShown_ = 0;
};
