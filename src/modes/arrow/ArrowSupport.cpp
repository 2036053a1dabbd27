/*
 * Free functions that reach the game's singletons for the force-bar code, so a caller needs no
 * null checks for the parts it touches. No pointer is kept between calls, so a replaced singleton
 * is picked up at the next one. Timed actions go through Public_Ctrl, figure calls through Body(),
 * record and table calls through Store(). An absent object turns an action into nothing and a
 * query into a default: mostly 0, false or None, but true for the voice and AutoArrow revive
 * flags.
 */
#include "modes/arrow/ArrowSupport.h"

#include <cmath>

#include "data/PlayerStorageData_Ctrl.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "input/Camera_Ctrl.h"
#include "util/Public_Ctrl.h"
#include "engine/core/Random.h"
#include "game/GameManager.h"
#include "localization/Localization_Ctrl.h"
#include "services/NimbusAdsInstance.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/UiManager.h"
#include "units/Figure_Ctrl_0.h"
#include "units/Item_Ctrl_0.h"

namespace arrow_support {

// ---- timed actions ----

namespace {
// Clock choice handed to both timed calls: scaled game time, so a lowered time scale stretches
// these actions too.
constexpr int kScaled = 0;
PlayerStorageData_Ctrl* Store() { return PlayerStorageData_Ctrl::instance; }
}  // namespace

float RunTime() { return Public_Ctrl::runTime; }

// Without a Public_Ctrl the action is dropped, not run at once, so a caller cannot count on it
// having happened.
void Wait(const std::string& name, float seconds, std::function<void()> action) {
  if (Public_Ctrl* pc = Public_Ctrl::Instance())
    pc->WaitTimeToDo(seconds, kScaled, name, VoidEvent(std::move(action)));
}

// An absent end becomes a default VoidEvent instead of being wrapped, since an empty std::function
// throws when it is called.
void Keep(const std::string& name, float seconds, std::function<void(float)> step, std::function<void()> end) {
  if (Public_Ctrl* pc = Public_Ctrl::Instance())
    pc->KeepTimeDoing(seconds, kScaled, name, FloatEvent(std::move(step)), end ? VoidEvent(std::move(end)) : VoidEvent());
}

void Stop(const std::string& name) {
  if (Public_Ctrl* pc = Public_Ctrl::Instance()) pc->StopIE(name);
}

// A sine that starts at its lowest point. palstance cancels out of phase and leaves -π/2, a
// quarter turn back; as a divisor it must not be 0. lengthY is the full height from trough to
// crest. With intX 0, initY 0.05, palstance 4 and lengthY 0.1, X = 0 gives 0.05 - 0.05 = 0 and X =
// π/4 gives 0.05 + 0.05 = 0.1.
float SinFunctionGetY(float X, float intX, float initY, float palstance, float lengthY) {
  float phase = (-2 * Mathf::PI / palstance) * 0.25f * palstance;
  return initY + lengthY * 0.5f * std::sin(X * palstance + intX + phase);
}

// ---- bands ----

static void HideGroup(const char* className, const char* groupName) { Public_Ctrl::HideGroup(className, groupName); }

// stagePacks must not be the group's own vector: clear() runs before the loop reads it and would
// leave nothing to copy or draw.
void ApplyStages(StageGroup& group, const std::vector<StagePack>& stagePacks, int family) {
  HideGroup("Game", family == 0 ? "Stage_0" : "Stage_1");
  group.stagePacks.clear();
  for (const auto& band : stagePacks) {
    group.stagePacks.push_back(band);
    // The band is stored before this check, so the group is complete even where there is no HUD to
    // draw on.
    if (!UiManager::instance) continue;
    if (family == 0)
      UiManager::instance->SetStage_0(band, 0.32f);
    else
      UiManager::instance->SetStage_1(band, 0.32f);
  }
}

// ---- input ----

bool PointerOverUi() {
  // Only a pointer that is down (or lifting this frame) can be "on a control"; an idle mouse resting over
  // the advert banner must not freeze the game.
  if (!Input::GetMouseButton(0) && !Input::GetMouseButtonDown(0) && !Input::GetMouseButtonUp(0)) return false;
  return EventSystem::IsPointerOverGameObject();
}

Vector3 ScreenCentre() {
  return Vector3(static_cast<float>(Screen::width()) / 2, static_cast<float>(Screen::height()) / 2, 0);
}

// ---- the current figure ----

namespace {
Figure_Ctrl_0* Body() { return GameManager::instance ? GameManager::instance->currentBody() : nullptr; }
}  // namespace

bool BodyIsFigure0() {
  Figure_Ctrl_0* body = Body();
  return body && body->unitType() == "Figure_0";
}

// The unit's type name and the dynamic_cast must both agree. An item_Type outside the four cases
// leaves the switch and also answers None.
ItemKind CurrentItemKind() {
  if (!GameManager::instance) return ItemKind::None;
  Unit_Base* unit = GameManager::instance->currentItem();
  if (!unit || unit->unitType() != "Item_0") return ItemKind::None;
  auto* item = dynamic_cast<Item_Ctrl_0*>(unit);
  if (!item) return ItemKind::None;
  switch (item->item_Type) {
    case Item_0_Type::Heavy: return ItemKind::Heavy;
    case Item_0_Type::Middle: return ItemKind::Middle;
    case Item_0_Type::Light: return ItemKind::Light;
    case Item_0_Type::Thing: return ItemKind::Thing;
  }
  return ItemKind::None;
}

int CurrentItemState() {
  if (GameManager::instance)
    if (Unit_Base* unit = GameManager::instance->currentItem()) return unit->state;
  // Empty hands also answer 0, so a 0 does not prove that an item is held.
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
  return body && body->headMaterial ? body->headMaterial->GetFloat("_High") : 0;
}

void Face(const char* name) {
  if (Figure_Ctrl_0* body = Body()) body->AnimationChangeFace(name);
}

// Without a skin pack the count falls back to 2, which still gives CarryingPose a range to draw
// from.
int OneHandPoseCount() {
  FigureSkinPack* skin = GameManager::instance ? GameManager::instance->currentFigureSkinPack() : nullptr;
  return skin ? skin->oneHandPoseCount : 2;
}
int TwoHandPoseCount() {
  FigureSkinPack* skin = GameManager::instance ? GameManager::instance->currentFigureSkinPack() : nullptr;
  return skin ? skin->twoHandPoseCount : 2;
}

// PlayAnime picks the pose family, 1 for Middle and Light or 2 for Heavy and Thing, and the int
// "list" picks the variant within it. With onlyList the family stays as it was, so a full call for
// the same kind of item has to come first.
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
      // Thing takes the fixed variant 3 instead of a random two-hand pose.
      SetAnimInt("list", 3);
      break;
    case ItemKind::None:
      break;
  }
}

// ---- player record and tables ----

PlayerStorageData* Record() { return Store() ? &Store()->playerData : nullptr; }
int CurrentFigureIndex() { return Store() ? Store()->currentFigureIndex : 0; }
int CurrentFigureForce() { return Store() ? Store()->currentFigureForce() : 0; }
int CurrentFigureLevelCount() {
  FigureStorageData* f = Store() ? Store()->currentFigureData() : nullptr;
  return f ? f->levelCount() : 0;
}
// A missing figure record counts as level count 0 and is still looked up in the table; only a
// missing store answers 0 directly.
int CurrentFigureLevelNeedExp() { return Store() ? Store()->LevelNeedExp(CurrentFigureLevelCount()) : 0; }
int ViceExp() { return Store() ? Store()->viceExp : 0; }
int MoneyGainByLevel(int level) { return Store() ? Store()->GetPlayerMoneyGainByLevel(level) : 0; }
bool IsHeaveTeach() { return Store() && Store()->isHeaveTeach; }
// Without a store this answers true, unlike the two flags beside it.
bool IsAutoArrowHaveRivive() { return !Store() || Store()->isAutoArrowHaveRivive; }
bool IsTossModeBeFinish() { return Store() && Store()->isTossModeBeFinish; }
void SaveData() {
  if (Store()) Store()->SaveData();
}
bool HaveVoice() { return !Store() || Store()->playerData.haveVoice; }

// ---- services, camera, sound ----

bool CanShowAds() { return NimbusAdsInstance::canShowAds(); }
void RequestInterstitial() {
  if (NimbusAdsInstance::instance) NimbusAdsInstance::instance->ShowNGS(false);
}
// Camera_Ctrl's size takes precedence over the main camera's; with neither, 5 gives callers a
// usable nonzero size.
float CameraOrthographicSize() {
  if (Camera_Ctrl::instance) return Camera_Ctrl::instance->cameraSize();
  Camera* cam = Camera::main();
  return cam ? cam->orthographicSize : 5;
}

void CameraShake(float seconds, float range, float speed) {
  if (Camera_Ctrl::instance) Camera_Ctrl::instance->Shake(seconds, range, speed);
}

// Every check comes before the source is touched, so a call that finds no clip leaves a sound
// already playing on it alone.
void PlayEffect(AudioSource* source, const std::string& group) {
  if (!source || !source->IsValid() || !GameManager::instance) return;
  VoiceGroup* g = GameManager::instance->sundries.voiceTeam.GetGroup(group);
  // An empty group has to stop here, because the draw below would index into nothing.
  if (!g || g->Count() == 0) return;
  VoicePack* pack = (*g)[Random::Range(0, g->Count())];
  if (!pack || !pack->voice) return;
  source->clip = pack->voice;
  // Set again for each sound, because SetEffectVolume may have left the source quieter.
  source->volume = 1;
  source->Play();
}

void SetEffectVolume(AudioSource* source, float volume) {
  if (source && source->IsValid()) source->volume = volume;
}

void StopEffect(AudioSource* source) {
  if (source && source->IsValid()) source->Stop();
}

std::string LocalizedOr(const char* id, const char* fallback) {
  return Localization_Ctrl::TextOr(id, "", fallback);
}

}  // namespace arrow_support
