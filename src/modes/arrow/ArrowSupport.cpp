#include "modes/arrow/ArrowSupport.h"

#include <cmath>

#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "game/GameManager.h"
#include "localization/Localization_Ctrl.h"
#include "services/NimbusAdsInstance.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/UiManager.h"

namespace arrow_support {

// ---- timed actions ----

float RunTime() { return 0; }

void Wait(const std::string& name, float seconds, std::function<void()> action) {
  (void)name;
  (void)seconds;
  (void)action;
}

void Keep(const std::string& name, float seconds, std::function<void(float)> step, std::function<void()> end) {
  (void)name;
  (void)seconds;
  (void)step;
  (void)end;
}

void Stop(const std::string& name) { (void)name; }

float SinFunctionGetY(float X, float intX, float initY, float palstance, float lengthY) {
  float phase = (-2 * Mathf::PI / palstance) * 0.25f * palstance;
  return initY + lengthY * 0.5f * std::sin(X * palstance + intX + phase);
}

// ---- bands ----

static void HideGroup(const char* className, const char* groupName) {
  (void)className;
  (void)groupName;
}

void ApplyStages(StageGroup& group, const std::vector<StagePack>& stagePacks, int family) {
  HideGroup("Game", family == 0 ? "Stage_0" : "Stage_1");
  group.stagePacks.clear();
  for (const auto& band : stagePacks) {
    group.stagePacks.push_back(band);
    if (!UiManager::instance) continue;
    if (family == 0)
      UiManager::instance->SetStage_0(band, 0.32f);
    else
      UiManager::instance->SetStage_1(band, 0.32f);
  }
}

// ---- input ----

bool PointerOverUi() { return false; }

Vector3 ScreenCentre() {
  return Vector3(static_cast<float>(Screen::width()) / 2, static_cast<float>(Screen::height()) / 2, 0);
}

// ---- the current figure ----

bool BodyIsFigure0() { return GameManager::instance && GameManager::instance->currentBody(); }
ItemKind CurrentItemKind() { return ItemKind::None; }
int CurrentItemState() { return 0; }
void PlayAnime(int id) { (void)id; }
void SetAnimInt(const char* name, int value) {
  (void)name;
  (void)value;
}
void SetAnimFloat(const char* name, float value) {
  (void)name;
  (void)value;
}
void SetHigh(float value) { (void)value; }
float GetHigh() { return 0; }
void Face(const char* name) { (void)name; }
int OneHandPoseCount() { return 3; }
int TwoHandPoseCount() { return 2; }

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
      SetAnimInt("list", 3);
      break;
    case ItemKind::None:
      break;
  }
}

// ---- player record and tables ----

PlayerStorageData* Record() { return nullptr; }
int CurrentFigureIndex() { return 0; }
int CurrentFigureForce() { return 0; }
int CurrentFigureLevelCount() { return 0; }
int CurrentFigureLevelNeedExp() { return 0; }
int ViceExp() { return 0; }
int MoneyGainByLevel(int level) {
  (void)level;
  return 0;
}
bool IsHeaveTeach() { return false; }
bool IsAutoArrowHaveRivive() { return true; }
bool IsTossModeBeFinish() { return false; }
void SaveData() {}
bool HaveVoice() { return true; }

// ---- services, camera, sound ----

bool CanShowAds() { return NimbusAdsInstance::canShowAds(); }
void RequestInterstitial() {
  if (NimbusAdsInstance::instance) NimbusAdsInstance::instance->ShowNGS(false);
}
float CameraOrthographicSize() { return 5; }
void CameraShake(float seconds, float range, float speed) {
  (void)seconds;
  (void)range;
  (void)speed;
}
void PlayEffect(AudioSource* source, const std::string& group) {
  (void)source;
  (void)group;
}
void SetEffectVolume(AudioSource* source, float volume) {
  (void)source;
  (void)volume;
}
void StopEffect(AudioSource* source) { (void)source; }

std::string LocalizedOr(const char* id, const char* fallback) {
  return Localization_Ctrl::TextOr(id, "", fallback);
}

}  // namespace arrow_support
