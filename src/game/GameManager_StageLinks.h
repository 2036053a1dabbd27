#pragma once
// What the stage operations of the game manager (figures, economy, levelling up) reach outside it: the
// player record and tables, the skin and item tables, the timed actions and the pool, the screens, the
// camera and the adverts. Each look-up answers null (or a neutral value) when that part of the game is
// absent from the scene, so the operations can return early instead of crashing.
#include <functional>
#include <string>
#include <vector>

#include "data/PlayerStorageData.h"
#include "data/PlayerStorageData_Ctrl.h"
#include "data/ShopData.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/FigureSkin.h"
#include "game/GameData_Ctrl.h"
#include "services/Interface_Ctrl.h"
#include "engine/core/Debug.h"
#include "input/Camera_Ctrl.h"
#include "services/NimbusAdsInstance.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/UiManager.h"
#include "util/Public_Ctrl.h"

namespace stage_links {

inline PlayerStorageData_Ctrl* Store() { return PlayerStorageData_Ctrl::instance; }
inline PlayerStorageData* Record() { return Store() ? &Store()->playerData : nullptr; }
inline FigureStorageData* FigureRecord(int index) {
  PlayerStorageData* r = Record();
  if (!r || index < 0 || index >= static_cast<int>(r->figureDatas.size())) return nullptr;
  return &r->figureDatas[static_cast<size_t>(index)];
}
inline int CurrentIndex() { return Store() ? Store()->currentFigureIndex : 0; }
inline void SetCurrentIndex(int index) {
  if (Store()) Store()->currentFigureIndex = index;
}
inline int ViceExp() { return Store() ? Store()->viceExp : 0; }
inline void SetViceExp(int value) {
  if (Store()) Store()->viceExp = value;
}
inline void Save() {
  if (Store()) Store()->SaveData();
}
inline int LevelNeedExp(int level) { return Store() ? Store()->LevelNeedExp(level) : 1; }
inline int GetExpByLevel(int level) { return Store() ? Store()->GetExpByLevel(level) : 0; }
inline int GetArrowShopPriceByLevel(int level) { return Store() ? Store()->GetArrowShopPriceByLevel(level) : 0; }
inline int GetExpPriceByLevel(int level) { return Store() ? Store()->GetExpPriceByLevel(level) : 0; }

inline FigureSkinTeam* SkinTeam() { return GameData_Ctrl::instance ? &GameData_Ctrl::instance->figureSkinTeam : nullptr; }
inline AllShopData* ItemTeam() { return GameData_Ctrl::instance ? &GameData_Ctrl::instance->itemTeam : nullptr; }
inline FigureSkinGroup* SkinGroup(int index) { return SkinTeam() ? (*SkinTeam())[index] : nullptr; }
inline FigureSkinGroup* SkinGroup(const std::string& name) { return SkinTeam() ? (*SkinTeam())[name] : nullptr; }
inline int SkinCount(int index) {
  FigureSkinGroup* g = SkinGroup(index);
  return g ? g->Count() : 0;
}

inline Public_Ctrl* Timed() { return Public_Ctrl::Instance(); }
inline void Wait(float seconds, std::function<void()> action) {
  if (Timed()) Timed()->WaitTimeToDo(seconds, 0, "", std::move(action));
}
inline void Keep(float seconds, const std::string& name, std::function<void(float)> step, std::function<void()> end) {
  if (Timed()) Timed()->KeepTimeDoing(seconds, 0, name, std::move(step), std::move(end));
}
inline GameObject* Create(const std::string& className, const std::string& groupName, GameObject* original,
                          Transform* parent) {
  return Public_Ctrl::Create(className, groupName, original, parent, Vector3::zero(), 0);
}

inline UiManager* Ui() { return UiManager::instance; }
inline Camera_Ctrl* Cam() { return Camera_Ctrl::instance; }
inline Camera* MainCamera() { return Camera::main(); }

inline bool CanShowAds() { return NimbusAdsInstance::canShowAds(); }
// A video closed before its end pays nothing; the player is told why.
inline void RewardNotEarned() {
  if (UiManager::instance) UiManager::instance->ShowToast("NeedWholeVideo", "Watch the whole video to get the reward");
}
// A rewarded advert through the advert service; `reward` runs only when the player earned it.
inline void ShowRewarded(std::function<void()> reward) {
  Interface_Ctrl::ShowAds(std::move(reward), RewardNotEarned);
}

}  // namespace stage_links

// Coins AddMoney flies for an amount: a fifth, rounded up, between 0 and limitCount.
int AddMoneyCoinCount(int differValue, int limitCount);

// One flight of experience dots to the bar: after `delay` seconds, `dots` dots fly; when the first lands the
// bar shows `shown` experience at `value` (the unrounded amount; progress = value / need).
struct ExpFlyStep {
  float delay = 0;
  int shown = 0;
  float value = 0;
  int dots = 1;
};
// Real experience: e0 before, `exp` added over `time` seconds, for a figure of `level`.
std::vector<ExpFlyStep> AddExpSteps(int e0, int exp, float time, int level);
// Shadow experience: `before`, `exp` added over `time`; the dots are never more than 0.12 s apart.
std::vector<ExpFlyStep> AddViceExpSteps(int before, int exp, float time);
