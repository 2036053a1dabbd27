#pragma once
// What the game's glue (the game manager's stage operations, the modes) reaches outside itself, in one
// place: the managers, timed actions and their clock, the pool, the player record and tables, the skin and
// item tables, the current figure's animator and materials, the camera, the adverts and sounds. Each call
// does nothing (or answers a neutral value) when the part of the game it reaches is absent from the scene,
// so a caller can go on or return early instead of crashing.
//
// Timed actions take the duration first, then the key, as the timed-action component itself does: an empty
// key runs unkeyed; a keyed action replaces a running one under the same key.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

class AudioSource;
class Camera;
class Camera_Ctrl;
class GameManager;
class GameObject;
class Public_Ctrl;
class PlayerStorageData_Ctrl;
class Transform;
class ModeFlow;
class UiManager;
struct AllShopData;
struct FigureSkinGroup;
struct FigureSkinTeam;
struct FigureStorageData;
struct PlayerStorageData;

namespace game_links {

// ---- the managers ----
UiManager* Ui();
GameManager* Gm();
Camera_Ctrl* Cam();
Camera* MainCamera();
PlayerStorageData_Ctrl* Store();
Public_Ctrl* Timed();
ModeFlow* Flow();  // the end-of-game flow the game manager owns

// ---- timed actions ----
// Which frame time a timed action counts in.
enum class Clock {
  Scaled = 0,    // the game's time: slows with the time scale, stops at 0
  Pausable = 1,  // the game's time, but the frame's real time while the time scale is 0
  Unscaled = 2,  // the frame's real time
};
constexpr int ClockState(Clock clock) { return static_cast<int>(clock); }  // the timed-action component's code

float RunTime();  // seconds of scaled frame time since start
void Wait(float seconds, const std::string& name, std::function<void()> action, Clock clock = Clock::Scaled);
// `step` receives the remaining seconds, from `seconds` down to exactly 0; `end` runs after the last step.
void Keep(float seconds, const std::string& name, std::function<void(float)> step, std::function<void()> end = {},
          Clock clock = Clock::Scaled);
void Stop(const std::string& name);  // every action under that key, and what is left of a sequence under it
// A sequence of timed steps under one key: each step runs `seconds` after the one before it (at once, in
// the same call, when 0). Stop(key), or a new sequence or action under the same key, stops what is left;
// a step may itself stop or replace its sequence.
struct Step {
  float seconds = 0;
  std::function<void()> action;
};
void Sequence(const std::string& key, std::vector<Step> steps, Clock clock = Clock::Scaled);
float SinFunctionGetY(float X, float intX, float initY, float palstance, float lengthY);

// ---- the pool ----
GameObject* Create(const std::string& className, const std::string& groupName, GameObject* original,
                   Transform* parent);
void HideGroup(const std::string& className, const std::string& groupName);  // every object of the group back

// ---- player record and tables ----
PlayerStorageData* Record();
FigureStorageData* FigureRecord(int index);  // null outside the record's figures
int CurrentFigureIndex();
void SetCurrentFigureIndex(int index);
int CurrentFigureForce();
int CurrentFigureLevelCount();
int ViceExp();
void SetViceExp(int value);
void Save();  // asks for the record's write at the end of the frame
int LevelNeedExp(int level);  // 1 without the table
int GetExpByLevel(int level);
int GetArrowShopPriceByLevel(int level);
int GetExpPriceByLevel(int level);
int MoneyGainByLevel(int level);
bool IsHeaveTeach();
bool IsAutoArrowHaveRivive();
bool IsTossModeBeFinish();
bool HaveVoice();

FigureSkinTeam* SkinTeam();
AllShopData* ItemTeam();
FigureSkinGroup* SkinGroup(int index);
FigureSkinGroup* SkinGroup(const std::string& name);
int SkinCount(int index);

// ---- input ----
bool PointerOverUi();    // a pressed, held or lifting pointer over a UI element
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

// ---- services, camera, sound ----
bool CanShowAds();
void RequestInterstitial();
// A rewarded advert; `reward` runs only when the player earned it. Without an advert service the offer is
// only logged.
// A video closed before its end pays nothing; the player is told why (the failure action handed to
// Interface_Ctrl::ShowAds with a rewarded advert).
void RewardNotEarned();
float CameraOrthographicSize();
void CameraShake(float seconds, float range, float speed);
// Plays a random clip of the game manager's voice group `group` on `source` at volume 1.
void PlayEffect(AudioSource* source, const std::string& group);
void SetEffectVolume(AudioSource* source, float volume);
void StopEffect(AudioSource* source);
std::string LocalizedOr(const char* id, const char* fallback);

}  // namespace game_links
