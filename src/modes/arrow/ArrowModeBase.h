#pragma once
// What the two force-bar modes (Mode_Arrow, Mode_AutoArrow) share: the authored fields, the bar value and
// its bands, the band generators with their presets and the lock-in record. The end of their games is the
// mode flow's (modes/ModeFlow.h). Not a scene component itself.
#include <functional>
#include <string>
#include <vector>

#include "data/CurveGroup.h"
#include "data/VoiceTeam.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/core/Reflect.h"
#include "modes/Mode_Base.h"
#include "data/Sundries.h"
#include "modes/arrow/StageBands.h"
#include "data/StagePack.h"

class AudioSource;

class ArrowModeBase : public Mode_Base {
public:
  // ---- authored ----
  Sundries sundries;                            // colorGroup: band colours "good" and "perfect"
  CurveGroup curveGroup;                        // "FastToSlow" for the bar animations
  AnimationCurve forceProgressAcceleratedCurve; // Arrow charge: elapsed fraction -> bar value
  float forceProgressTime = 1;                  // Arrow charge time, seconds; <= 0 counts as 1
  float itemAcceleratedSpeed = 0.01f;
  float itemLimitAcceleratedVelocity = 0.06f;
  Transform* top_Point = nullptr;
  Transform* eat_Point = nullptr;
  VoiceTeam breakVoices;                        // AutoArrow's break voices by group
  VoiceDataPack commonBreakVoiceData;
  AudioSource* effectAudioSource = nullptr;     // plays the lock-in effect sound

  // ---- run time ----
  float progress = 0;       // bar value 0..1
  StageGroup stageGroup;    // current bands
  float touchTime = 0;      // run clock at the start of the current charge or wave
  float eatTime = 0;
  float ItemAcceleratedVelocity = 0;
  int lastVoiceIndex = -1;
  std::vector<int> voiceIndexs;
  bool figurerRightOrLeft = false;

  // Lock-in record of the latest stop.
  int progressValue = 0;
  float init_Progress = 0;
  float acceleration = 0;

  template <class V> void Reflect(V& v) {
    Mode_Base::Reflect(v);
    v("sundries", sundries);
    v("curveGroup", curveGroup);
    v("forceProgressAcceleratedCurve", forceProgressAcceleratedCurve);
    v("forceProgressTime", forceProgressTime);
    v("itemAcceleratedSpeed", itemAcceleratedSpeed);
    v("itemLimitAcceleratedVelocity", itemLimitAcceleratedVelocity);
    v("top_Point", top_Point);
    v("eat_Point", eat_Point);
    v("breakVoices", breakVoices);
    v("commonBreakVoiceData", commonBreakVoiceData);
    v("effectAudioSource", effectAudioSource);
    v("progress", progress);
    v("stageGroup", stageGroup);
  }

  // ---- presets of RandomRoundData ----
  static constexpr stage_bands::SpacedPreset kDefault{0.5f, 1, 0.2f, 0.24f, 0.2f, 0.74f, 1, 0.024f, 0.064f, 0.04f};
  // The tutorial's bands for its first two rounds (a wide target, then a narrow one), by instrument
  // (hudFamily(): 0 the bar, 1 the gauge).
  static constexpr stage_bands::SpacedPreset kTeach[2][2] = {
      {{0.5f, 1, 0.2f, 0.24f, 0.2f, 0.74f, 1, 0.064f, 0.064f, 0.04f},
       {0.5f, 1, 0.016f, 0.032f, 0.2f, 0.74f, 1, 0.064f, 0.064f, 0.04f}},
      {{0.5f, 1, 0.2f, 0.24f, 0.21f, 0.8f, 1, 0.064f, 0.064f, 0.04f},
       {0.5f, 1, 0.016f, 0.032f, 0.4f, 0.74f, 1, 0.064f, 0.064f, 0.04f}}};

  // ---- bands ----
  // Hides the band markers of `family` (pool class "Game", group "Stage_0" or "Stage_1"), replaces the
  // bands of `group` and draws each with SetStage_<family>(band, 0.32).
  static void ApplyStages(StageGroup& group, const std::vector<StagePack>& stagePacks, int family);
  // Replaces the bands and draws them on this mode's instrument.
  void SetForceStages(const std::vector<StagePack>& stagePacks);
  void MiddleRandomRoundData(float goodMinSzie, float goodMaxSzie, float perfectMinSzie, float perfectMaxSize);
  virtual void RandomRoundData(float goodInit, int goodCount, float goodMinSzie, float goodMaxSzie,
                               float goodEndDistance, float perfectInit, int perfectCount, float perfectMinSzie,
                               float perfectMaxSize, float perfectEndDistance);
  void RandomRoundData(const stage_bands::SpacedPreset& p);

  // The bar value the player would stop at now, and whether a stop there scores (for the autoplay bot).
  const StageGroup& bands() const { return stageGroup; }
  virtual bool AcceptsStop() const = 0;  // a tap (AutoArrow) or a release (Arrow) is taken this frame

  // Which instrument: 0 the vertical bar, 1 the half-circle gauge.
  virtual int hudFamily() const = 0;

  // ---- the force number ----
  // The number shown for a bar value: value × the figure's force, rounded up (the bar) or to the nearest
  // integer, halves to even (the gauge).
  enum class ForceRounding { Up, Nearest };
  static int ForceNumber(float value, ForceRounding rounding);
  virtual ForceRounding forceRounding() const = 0;

protected:
  // The development keys (F2: new bands) work with --dev or on the editor platform.
  static bool DevKeys();
  stage_bands::BandColors BandColors() const;
  float Eased(float fraction);  // curve "FastToSlow" at fraction, or the fraction itself without the curve
  // Shows the force number at `value` on this mode's instrument.
  void ShowForceNumber(float value);
  // In a tutorial game, the bands of its first two rounds (by the manager's roundIndex); true when it set them.
  bool TeachBands();
  // The tutorial game starts by itself while the scene offers it and the player never played a force-bar game.
  void StartTutorialIfDue();
  // The bar animations "SetProgress" and "SetArrow": stopped only while one may be running, since the
  // immediate path runs every frame and a stop by name builds its keys.
  void StopBarRun(bool progressRun, bool arrowRun);
  void StartBarRun(bool progress, float time, std::function<void(float)> step);
  bool progressRun_ = false;
  bool arrowRun_ = false;
  std::vector<StagePack> scratch_;
};
