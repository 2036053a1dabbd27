#pragma once
// What the force-bar modes need from the rest of the game, in one place: timed actions and the run clock,
// the band markers' pool, the current figure's animator and materials, the player record and tables,
// advert availability, the camera and the lock-in sound. Each call does nothing (or answers a neutral
// value) when the part of the game it reaches is absent from the scene.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "modes/arrow/StagePack.h"

struct PlayerStorageData;
class AudioSource;

namespace arrow_support {

// ---- timed actions (scaled game time) ----
float RunTime();  // seconds of scaled frame time since start
// An empty name runs unkeyed; a named action replaces a running one of the same name.
void Wait(const std::string& name, float seconds, std::function<void()> action);
// `step` receives the remaining seconds, from `seconds` down to exactly 0; `end` runs after the last step.
void Keep(const std::string& name, float seconds, std::function<void(float)> step, std::function<void()> end = {});
void Stop(const std::string& name);  // every action under that name
float SinFunctionGetY(float X, float intX, float initY, float palstance, float lengthY);

// ---- bands ----
// Hides the owner's band markers (pool class "Game", group "Stage_0" or "Stage_1"), replaces the bands
// and draws each with SetStage_<family>(band, 0.32).
void ApplyStages(StageGroup& group, const std::vector<StagePack>& stagePacks, int family);

// ---- input ----
bool PointerOverUi();  // a pressed, held or lifting pointer over a UI element
Vector3 ScreenCentre();  // half the screen width and height, depth 0

// ---- the current figure ----
enum class ItemKind { None, Middle, Light, Heavy, Thing };
bool BodyIsFigure0();
ItemKind CurrentItemKind();  // None unless the held item is an "Item_0" unit
int CurrentItemState();
void PlayAnime(int id);
void SetAnimInt(const char* name, int value);
void SetAnimFloat(const char* name, float value);
void SetHigh(float value);  // head material "_High"
float GetHigh();
void Face(const char* name);  // the figure's face event: "Default", "Hard", "Fail"
int OneHandPoseCount();
int TwoHandPoseCount();
// Carrying pose for the held item; with onlyList only the animator int "list" changes.
void CarryingPose(bool onlyList);

// ---- player record and tables ----
PlayerStorageData* Record();
int CurrentFigureIndex();
int CurrentFigureForce();
int CurrentFigureLevelCount();
int CurrentFigureLevelNeedExp();
int ViceExp();
int MoneyGainByLevel(int level);
bool IsHeaveTeach();
bool IsAutoArrowHaveRivive();
bool IsTossModeBeFinish();
void SaveData();
bool HaveVoice();

// ---- services, camera, sound ----
bool CanShowAds();
void RequestInterstitial();
float CameraOrthographicSize();
void CameraShake(float seconds, float range, float speed);
// Plays a random clip of the game manager's voice group `group` on `source` (an AudioSource) at volume 1.
void PlayEffect(AudioSource* source, const std::string& group);
void SetEffectVolume(AudioSource* source, float volume);
void StopEffect(AudioSource* source);
std::string LocalizedOr(const char* id, const char* fallback);

}  // namespace arrow_support
