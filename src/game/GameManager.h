#pragma once
// The game controller: owns the flow of the game (state, the modes and the current one, the per-frame
// drive of the current mode), the figures on the stage with their skins and held items, money and
// experience, levelling up, and the sound, haptics and option switches.
//
// The operations are implemented by area:
//   GameManager.cpp          creation, first frame, per-frame dispatch, flow, mode registry, debug keys
//   GameManager_Figures.cpp  figures, skins and held items
//   GameManager_Economy.cpp  money, experience and the upgrade buttons
//   GameManager_LevelUp.cpp  levelling up
//   GameManager_Voice.cpp    sounds, figure voices, haptics and the option switches
//   GameManager_Pause.cpp    pausing a running game, resuming it, leaving it for the menu
//
// Creation order: PlayerStorageData_Ctrl must be created before the manager (the manager loads the player
// record through it in Awake). Every FigureDataPack has `name` equal to its `figureStorage.name`.
#include <string>
#include <vector>

#include "data/CurveGroup.h"
#include "data/VoiceTeam.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"
#include "game/FigureDataPack.h"
#include "data/GameState.h"
#include "modes/ModeFlow.h"
#include "modes/Mode_Base.h"
#include "data/Sundries.h"
#include "util/Events.h"

class AudioClip;
class Figure_Ctrl_0;
class Unit_Base;
class Transform;

class GameManager : public Component {
  HOIST_COMPONENT(GameManager)

public:
  static GameManager* instance;

  // ---- fields (scene-set ones are authored; the others start at the value given) ----
  Sundries sundries;                       // objectTeam, spriteTeam, voiceTeam, colorGroup
  GameState gameState = GameState::None;
  CurveGroup curveGroup;                   // easing curves; the level-up camera move reads "FastToSlow"
  std::vector<Mode_Base*> modePacks;       // every game mode in the scene
  Mode_Base* currentMode = nullptr;        // receives the per-frame calls while Run
  Transform* table_Case = nullptr;         // parent of the items no figure holds
  float limitBottomHeight = 0;             // lowest height a falling item may reach
  std::vector<FigureDataPack> figureDataPacks;  // one per figure on the stage, in roster order
  VoidEvent figureUpLevelFinishEvent;      // invoked once the level-up show has finished
  int roundIndex = 0;                      // round counter of the running game
  bool roundToMenuFirst = true;            // an interstitial is due at the next return to the menu with progress
  int canReviveCount = 1;                  // revives still allowed in this game
  bool isTeach = false;                    // tutorial play is on
  VoiceTeam figureVoice;                   // figure voice groups
  bool isFirstHideAds = true;              // true only through the first frame
  std::vector<std::string> beenShowAdsList;  // advert rewards taken since the last GameBackToMenu
  int currentFigureItemButtonState = 0;    // 2 when the item button offers an advert, else 0
  int currentFigureBodyButtonState = 0;    // 2 when the experience button offers an advert, else 1
  int multipleMoney = 0;                   // payout a rewarded advert on the settlement screen grants
  VoidEvent moneyChangeEvent;              // set on the first frame: save, then refresh the upgrade buttons
  ModeFlow modeFlow;                       // the end of every game: pose, revive, level-ups, hand-over, settlement

  template <class V> void Reflect(V& v) {
    v("sundries", sundries);
    v("curveGroup", curveGroup);
    v("modePacks", modePacks);
    v("currentMode", currentMode);
    v("table_Case", table_Case);
    v("limitBottomHeight", limitBottomHeight);
    v("figureDataPacks", figureDataPacks);
    v("figureVoice", figureVoice);
  }

  // ---- engine hooks ----
  void Awake() override;
  void Start() override;  // the first frame
  void Update() override;
  void FixedUpdate() override;
  void LateUpdate() override;
  void OnDestroy() override;

  // ---- flow ----
  void SetGameState(GameState state);
  // Selects the first mode whose modeType equals `name` exactly; logs "找不到模式" and returns false when
  // none does. With isInit the mode's InitGame(0) runs.
  bool SwitchGameMode(const std::string& name, bool isInit);
  void GameBackToMenu();
  void BackToMenu();
  void InitGame();
  void StartGame();
  void NextRound();
  void FinishGame();
  // The revive panel's advert: the countdown waits for the video; a reward goes on with the game, a video
  // closed early leaves the offer running, a video that cannot be shown gives up at once (both with a toast).
  void AdsRevive();
  void AdsGetMultipleMoney();
  void ShowHideRainbowParticle(bool isSwitch, float size);

  // ---- the current figure (read-only) ----
  Figure_Ctrl_0* currentBody();
  Unit_Base* currentItem();
  FigureSkinPack* currentFigureSkinPack();  // skin `level` of the group at the current index, or nullptr

  // ---- figures, skins and held items ----
  Figure_Ctrl_0* SetFigureSkin(int figureIndex, int skinIndex);
  Figure_Ctrl_0* SetSkin(int index);
  void SwitchFigure(int figureIndex, bool isReal);
  void SetFigureUiData(int figureIndex);
  void JudgeItemSwitchMode(bool isInit);
  void FigureSwitchItem(int figureIndex, int itemIndex);
  void FigurePickItemUp(int figureIndex);
  void FigurePutItemDown(int figureIndex);
  void FigureShowHideItem(int figureIndex, bool isSwitch);

  // ---- money, experience and upgrades ----
  void AddMoney(int differValue, Vector3 screenPos, int limitCount);
  bool PayMoney(int differValue);
  void AddExp(int exp, float time, Vector3 screenPos);
  void AddViceExp(int exp, float time, Vector3 screenPos);
  void RealExpEqualViceExp();
  void ViceExpEqualRealExp();
  // Repaints the bar's second layer and the text with the current figure's shadow experience (the layer
  // over `barTime` seconds, the text over 0.16 s): what a mode asks for when play resumes.
  void RepaintViceExp(float barTime);
  void RefreshFigureUiButton(int figureIndex);
  void PayMoneyUpFigureItemLevel(int figureIndex);
  void PayMoneyUpCurrentFigureItemLevel();
  void PayMoneyAddFigureExp(int figureIndex);
  void PayMoneyAddCurrentFigureExp();

  // ---- pause (GameManager_Pause.cpp) ----
  // A running game (state Run) freezes: time scale 0, the mode gets no calls, its sounds wait, the music
  // is lowered, and the "Paused" screen offers to resume or to go back to the menu. Does nothing outside
  // Run or when already paused. The window losing focus (a call, a switched tab) pauses the same way.
  void PauseGame();
  void ResumeGame();  // play goes on from where it stopped, at the time scale it had
  // Leaves the paused game for the menu: nothing of the game is paid (its provisional experience is
  // dropped, no settlement, no advert), its timed actions and sounds stop.
  void QuitPausedGame();
  bool isPaused() const { return paused_; }

  // ---- voice, haptics and options ----
  void PlayVoice(const std::string& groupName, const std::string& clipName, float coolDown, float volume, float pitch);
  void PlayVoice(AudioClip* clip, float coolDown, float volume, float pitch);
  void PlayButtonVoice(const std::string& name);
  void PlayFigureVoice(const VoiceDataPack& voiceDataPack, float volumeMultiple, float pitchMultiple);
  void PlayFigureVoice(const std::string& name, float volume, float pitch);
  void DeviceShake(int index);
  void SetVoice(bool isSwitch);
  void ChangeVoice();
  void SetShake(bool isSwitch);
  void ChangeShake();

  // ---- levelling up ----
  bool JudgeFigureCanUpLevel();
  bool JudgeFigureCanUpLevelAndUpLevel();
  void FigureUpLevelPerformanceWithUi();
  void FigureUpLevelPerformance();
  void AddExpPerformance(int figureIndex, int exp);

private:
  // Takes the item unit into the figure's hands (the public variant builds it from the ladder).
  void FigureSwitchItem(int figureIndex, Unit_Base* itemUnit);
  // The first frame's reconciliation of the saved figure records with figureDataPacks.
  void ReconcileFigureRecords();
  // The development keys (only with --dev or on the editor platform).
  void DebugKeys();

  bool paused_ = false;
  float pausedTimeScale_ = 1;      // the time scale to bring back on resume
  std::vector<int> pausedSounds_;  // instance ids of the objects whose sound waits for the resume
  int lastVoiceIndex = -1;         // last figure voice clip played
  std::vector<int> voiceIndexs;    // scratch list of candidate clip indexes
  bool firstFrameDone_ = false;    // isFirstHideAds is lowered after the first frame's LateUpdate
};

// ---- the economy's flights (GameManager_Economy.cpp) ----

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
