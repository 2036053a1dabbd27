/*
 * Free functions through which game code reaches the managers, timers, pool, saved record, current
 * figure, camera and sound without keeping pointers to them. Calls that need an instance look it
 * up at the moment of use and, when it is absent, do nothing or return a fallback, so a returned
 * value may be that fallback and not real data. The one state kept here is a counter for each
 * sequence key: Sequence and Stop advance it, and Continue compares it before each step to learn
 * whether its own sequence still stands.
 */
#include "game/GameLinks.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "data/PlayerStorageData.h"
#include "data/PlayerStorageData_Ctrl.h"
#include "data/ShopData.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "data/FigureSkin.h"
#include "data/GameData_Ctrl.h"
#include "game/GameManager.h"
#include "input/Camera_Ctrl.h"
#include "localization/Localization_Ctrl.h"
#include "services/NimbusAdsInstance.h"
#include "ui/UiManager.h"
#include "units/Figure_Ctrl_0.h"
#include "units/Item_Ctrl_0.h"
#include "util/Public_Ctrl.h"

namespace game_links {

// ---- the managers ----

UiManager* Ui() { return UiManager::instance; }
GameManager* Gm() { return GameManager::instance; }
Camera_Ctrl* Cam() { return Camera_Ctrl::instance; }
Camera* MainCamera() { return Camera::main(); }
PlayerStorageData_Ctrl* Store() { return PlayerStorageData_Ctrl::instance; }
Public_Ctrl* Timed() { return Public_Ctrl::Instance(); }
// Points at a member of the game manager, so the result lives no longer than that manager.
ModeFlow* Flow() { return Gm() ? &Gm()->modeFlow : nullptr; }

// ---- timed actions ----

float RunTime() { return Public_Ctrl::runTime; }

// Without the timed-action component the action is dropped, not run at once, so a caller can't
// count on it having run.
void Wait(float seconds, const std::string& name, std::function<void()> action, Clock clock) {
  if (Public_Ctrl* pc = Timed()) pc->WaitTimeToDo(seconds, ClockState(clock), name, VoidEvent(std::move(action)));
}

void Keep(float seconds, const std::string& name, std::function<void(float)> step, std::function<void()> end,
          Clock clock) {
  if (Public_Ctrl* pc = Timed())
    pc->KeepTimeDoing(seconds, ClockState(clock), name, FloatEvent(std::move(step)),
                      end ? VoidEvent(std::move(end)) : VoidEvent());
}

namespace {
// The latest sequence under each key: a step goes on only while its sequence is still the latest.
std::unordered_map<std::string, uint64_t>& SequenceTokens() {
  // Entries are never erased or reset. A counter that started again from 0 could match the token
  // held by an old waiting step and revive it.
  static std::unordered_map<std::string, uint64_t> tokens;
  return tokens;
}

// Runs steps in a loop until one has a delay, then schedules itself for that same index with
// waited set, so the delay is not taken twice. The loop clears waited for the steps after it. With
// delays 0, 0.5 and 0, the first step runs in the caller's own call, and the other two run
// together half a second later.
void Continue(const std::string& key, uint64_t token, const std::shared_ptr<std::vector<Step>>& steps, size_t i,
              bool waited, Clock clock) {
  for (; i < steps->size(); ++i, waited = false) {
    if (SequenceTokens()[key] != token) return;  // stopped or replaced, perhaps by the step before
    Step& step = (*steps)[i];
    if (step.seconds > 0 && !waited) {
      // The closure takes its own share of the step list, which keeps the list alive after
      // Sequence has returned.
      Wait(step.seconds, key, [key, token, steps, i, clock] { Continue(key, token, steps, i, true, clock); }, clock);
      return;
    }
    // A step without an action is allowed and serves as a pure delay.
    if (step.action) step.action();
  }
}
}  // namespace

void Stop(const std::string& name) {
  // Only an existing counter is advanced, so stopping a key used by plain timers adds no entry.
  // The advance is also what ends a sequence whose own step calls Stop: no timer is pending at
  // that moment, and the loop in Continue sees the changed counter.
  if (auto it = SequenceTokens().find(name); it != SequenceTokens().end()) ++it->second;
  if (Public_Ctrl* pc = Timed()) pc->StopIE(name);
}

void Sequence(const std::string& key, std::vector<Step> steps, Clock clock) {
  // Advancing the counter first makes any older sequence under the key stale. The first sequence
  // holds token 1 and the next holds 2; a wait left over from the first wakes with 1, finds 2 and
  // returns.
  const uint64_t token = ++SequenceTokens()[key];
  Continue(key, token, std::make_shared<std::vector<Step>>(std::move(steps)), 0, false, clock);
}

float SinFunctionGetY(float X, float intX, float initY, float palstance, float lengthY) {
  return Public_Ctrl::SinFunctionGetY(X, intX, initY, palstance, lengthY);
}

// ---- the pool ----

GameObject* Create(const std::string& className, const std::string& groupName, GameObject* original,
                   Transform* parent) {
  return Public_Ctrl::Create(className, groupName, original, parent, Vector3::zero(), 0);
}

void HideGroup(const std::string& className, const std::string& groupName) {
  Public_Ctrl::HideGroup(className, groupName);
}

// ---- player record and tables ----

PlayerStorageData* Record() { return Store() ? &Store()->playerData : nullptr; }
// The pointer leads into the record's own list, so don't keep it across a call that may add,
// remove or reorder figures.
FigureStorageData* FigureRecord(int index) {
  PlayerStorageData* r = Record();
  if (!r || index < 0 || index >= static_cast<int>(r->figureDatas.size())) return nullptr;
  return &r->figureDatas[static_cast<size_t>(index)];
}
// 0 is also the index of the first figure, so the answer doesn't show whether a store exists.
int CurrentFigureIndex() { return Store() ? Store()->currentFigureIndex : 0; }
void SetCurrentFigureIndex(int index) {
  if (Store()) Store()->currentFigureIndex = index;
}
int CurrentFigureForce() { return Store() ? Store()->currentFigureForce() : 0; }
int CurrentFigureLevelCount() {
  FigureStorageData* f = Store() ? Store()->currentFigureData() : nullptr;
  return f ? f->levelCount() : 0;
}
int ViceExp() { return Store() ? Store()->viceExp : 0; }
void SetViceExp(int value) {
  if (Store()) Store()->viceExp = value;
}
void Save() {
  if (Store()) Store()->SaveData();
}
// The fallback is 1, where the neighbouring lookups give 0, so dividing by the result stays
// defined without a store.
int LevelNeedExp(int level) { return Store() ? Store()->LevelNeedExp(level) : 1; }
int GetExpByLevel(int level) { return Store() ? Store()->GetExpByLevel(level) : 0; }
int GetArrowShopPriceByLevel(int level) { return Store() ? Store()->GetArrowShopPriceByLevel(level) : 0; }
int GetExpPriceByLevel(int level) { return Store() ? Store()->GetExpPriceByLevel(level) : 0; }
int MoneyGainByLevel(int level) { return Store() ? Store()->GetPlayerMoneyGainByLevel(level) : 0; }
bool IsHeaveTeach() { return Store() && Store()->isHeaveTeach; }
// Without a store this and HaveVoice answer true, while the other flags here answer false.
bool IsAutoArrowHaveRivive() { return !Store() || Store()->isAutoArrowHaveRivive; }
bool IsTossModeBeFinish() { return Store() && Store()->isTossModeBeFinish; }
bool HaveVoice() { return !Store() || Store()->playerData.haveVoice; }

FigureSkinTeam* SkinTeam() { return GameData_Ctrl::instance ? &GameData_Ctrl::instance->figureSkinTeam : nullptr; }
AllShopData* ItemTeam() { return GameData_Ctrl::instance ? &GameData_Ctrl::instance->itemTeam : nullptr; }
FigureSkinGroup* SkinGroup(int index) { return SkinTeam() ? (*SkinTeam())[index] : nullptr; }
FigureSkinGroup* SkinGroup(const std::string& name) { return SkinTeam() ? (*SkinTeam())[name] : nullptr; }
int SkinCount(int index) {
  FigureSkinGroup* g = SkinGroup(index);
  return g ? g->Count() : 0;
}

// ---- input ----

bool PointerOverUi() {
  // Only a pointer that is down (or lifting this frame) can be "on a control"; an idle mouse resting over
  // the advert banner must not freeze the game.
  if (!Input::GetMouseButton(0) && !Input::GetMouseButtonDown(0) && !Input::GetMouseButtonUp(0)) return false;
  return EventSystem::IsPointerOverGameObject();
}

Vector3 ScreenCentre() {
  // Converting before dividing keeps the half pixel: a width of 1081 gives 540.5, not 540.
  return Vector3(static_cast<float>(Screen::width()) / 2, static_cast<float>(Screen::height()) / 2, 0);
}

// ---- the current figure ----

namespace {
Figure_Ctrl_0* Body() { return Gm() ? Gm()->currentBody() : nullptr; }
}  // namespace

bool BodyIsFigure0() {
  Figure_Ctrl_0* body = Body();
  return body && body->unitType() == "Figure_0";
}

ItemKind CurrentItemKind() {
  if (!Gm()) return ItemKind::None;
  Unit_Base* unit = Gm()->currentItem();
  if (!unit || unit->unitType() != "Item_0") return ItemKind::None;
  // The type name alone is not enough: the cast must succeed too before item_Type is read.
  auto* item = dynamic_cast<Item_Ctrl_0*>(unit);
  if (!item) return ItemKind::None;
  switch (item->item_Type) {
    case Item_0_Type::Heavy: return ItemKind::Heavy;
    case Item_0_Type::Middle: return ItemKind::Middle;
    case Item_0_Type::Light: return ItemKind::Light;
    case Item_0_Type::Thing: return ItemKind::Thing;
  }
  // A value without a case above counts as no item.
  return ItemKind::None;
}

int CurrentItemState() {
  if (Gm())
    if (Unit_Base* unit = Gm()->currentItem()) return unit->state;
  // Also the answer when nothing is held, so 0 alone doesn't prove that an item is there.
  return 0;
}

void PlayAnime(int id) {
  if (Figure_Ctrl_0* body = Body()) body->PlayAnime(id);
}

void SetAnimInt(const char* name, int value) {
  if (Figure_Ctrl_0* body = Body()) body->PlayAnime(std::string(name), value);
}

void SetAnimFloat(const char* name, float value) {
  Figure_Ctrl_0* body = Body();
  Animator* anime = body ? body->anime() : nullptr;
  if (anime) anime->SetFloat(name, value);
}

void SetHigh(float value) {
  Figure_Ctrl_0* body = Body();
  if (body && body->headMaterial) body->headMaterial->SetFloat("_High", value);
}

float GetHigh() {
  Figure_Ctrl_0* body = Body();
  // 0 stands for a missing body or head material as well as for a real value of 0.
  return body && body->headMaterial ? body->headMaterial->GetFloat("_High") : 0;
}

void Face(const char* name) {
  if (Figure_Ctrl_0* body = Body()) body->AnimationChangeFace(name);
}

int OneHandPoseCount() {
  FigureSkinPack* skin = Gm() ? Gm()->currentFigureSkinPack() : nullptr;
  // With no skin worn the count is 2, so CarryingPose still has a range to draw from.
  return skin ? skin->oneHandPoseCount : 2;
}
int TwoHandPoseCount() {
  FigureSkinPack* skin = Gm() ? Gm()->currentFigureSkinPack() : nullptr;
  return skin ? skin->twoHandPoseCount : 2;
}

// Draws a new random "list" value on each call for one-hand and two-hand items, so repeated calls
// with the same item can change the pose. With nothing held the animator is left as it is.
void CarryingPose(bool onlyList) {
  switch (CurrentItemKind()) {
    case ItemKind::Middle:
    case ItemKind::Light:
      if (!onlyList) PlayAnime(1);
      SetAnimInt("list", Random::Range(0, OneHandPoseCount()));
      break;
    case ItemKind::Heavy:
      if (!onlyList) PlayAnime(2);
      SetAnimInt("list", Random::Range(0, TwoHandPoseCount()));
      break;
    case ItemKind::Thing:
      if (!onlyList) PlayAnime(2);
      // A Thing shares animation 2 with heavy items but has a fixed pose, so nothing is drawn at
      // random.
      SetAnimInt("list", 3);
      break;
    case ItemKind::None:
      break;
  }
}

// ---- services, camera, sound ----

bool CanShowAds() { return NimbusAdsInstance::canShowAds(); }
void RequestInterstitial() {
  if (NimbusAdsInstance::instance) NimbusAdsInstance::instance->ShowNGS(false);
}

void RewardNotEarned() {
  if (Ui()) Ui()->ShowToast("NeedWholeVideo", "Watch the whole video to get the reward");
}

float CameraOrthographicSize() {
  // The controller's size takes precedence over the main camera's; 5 is used when neither exists.
  if (Cam()) return Cam()->cameraSize();
  Camera* cam = MainCamera();
  return cam ? cam->orthographicSize : 5;
}

void CameraShake(float seconds, float range, float speed) {
  if (Cam()) Cam()->Shake(seconds, range, speed);
}

// All checks come before the source is touched, so when no clip can be chosen, whatever it was
// playing goes on.
void PlayEffect(AudioSource* source, const std::string& group) {
  if (!source || !source->IsValid() || !Gm()) return;
  VoiceGroup* g = Gm()->sundries.voiceTeam.GetGroup(group);
  if (!g || g->Count() == 0) return;
  // The empty group was turned away above, so the index has an entry to hit. There is one draw
  // only: a pack without a clip means silence, not another try.
  VoicePack* pack = (*g)[Random::Range(0, g->Count())];
  if (!pack || !pack->voice) return;
  source->clip = pack->voice;
  // The source may be reused after SetEffectVolume lowered it, so the level is set again for each
  // play.
  source->volume = 1;
  source->Play();
}

void SetEffectVolume(AudioSource* source, float volume) {
  if (source && source->IsValid()) source->volume = volume;
}

void StopEffect(AudioSource* source) {
  if (source && source->IsValid()) source->Stop();
}

std::string LocalizedOr(const char* id, const char* fallback) { return Localization_Ctrl::TextOr(id, "", fallback); }

}  // namespace game_links
