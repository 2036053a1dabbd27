#pragma once
// The game's door to rewarded adverts and to the promotion of the maker's other games.
//   ShowAds        asks for a rewarded video and runs the reward or failure action when the SDK answers
//                  (at once with the reward on the desktop editor, where no SDK exists).
//   SwitchOtherGame / PressOtherGame   the menu's button for one promoted game not yet opened.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

class Interface_Ctrl : public Component {
  HOIST_COMPONENT(Interface_Ctrl)

public:
  static Interface_Ctrl* instance;

  // Scene value: the promoted games by button name (each is also the object name of its button under
  // the menu's "OtherGame"/"Case").
  std::vector<std::string> otherGameNames;
  // Scene values: the store ids of the games PressOtherGame knows, in the order of kKnownGames: the
  // iPhone store ids and the Android package ids. A game without an id sends nothing.
  std::vector<std::string> appStoreIds;
  std::vector<std::string> packageIds;

  static constexpr const char* kKnownGames[] = {"Kelvara", "Mirrowen", "Tosvik"};

  template <class V> void Reflect(V& v) {
    v("otherGameNames", otherGameNames);
    v("appStoreIds", appStoreIds);
    v("packageIds", packageIds);
  }

  void Awake() override;
  void OnDestroy() override;

  // Either action may be empty. The request's listener answers once (the first "true" or "false"); a
  // request that cannot be shown (no service, nothing cached) runs `failEvent` at once.
  static void ShowAds(std::function<void()> rewardEvent, std::function<void()> failEvent);

  void SwitchOtherGame(bool isSwitch);
  void PressOtherGame(const std::string& name);

  // The store id sent for a promoted game ("" for a name the game does not know or has no id for).
  std::string StoreId(const std::string& name, bool iPhone) const;
};
