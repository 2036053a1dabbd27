#pragma once
// The bonus game after a won game (mode type "TossUp"): the figure tosses its item into the sky with a
// tap and catches it on the way down with the next tap, each toss going higher. The height is the
// value of the toss scene (TossUpScene_Base), shown in metres (value × 100, one decimal, "M"). A tap
// too early wastes 1.2 s of control; after enough tosses or play time the next tap catches nothing, the
// item falls to the ground and the game pays money that grows with the tosses made. The best height per
// figure is kept in its record (tossUpBestValue) and shown as a marker in the next game.
//
// gameStage: Stage below (0 the item in the hand, 1 a toss requested this frame, 4 the item in flight or
// dropping). The game clock runs from the first toss on.
#include <string>

#include "data/ShopData.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"
#include "engine/particles/ParticleSystem.h"
#include "modes/Mode_Base.h"
#include "modes/arrow/Mode_Arrow.h"
#include "modes/tossup/TossUpScene_Base.h"

class TossItem_Ctrl;
class Unit_Base;

class Mode_TossUp : public Mode_Base {
  HOIST_COMPONENT(Mode_TossUp)
public:
  enum class Stage : int { InHand = 0, TossRequested = 1, InFlight = 4 };
  Stage stage() const { return Mode_Base::stage<Stage>(); }

  // ---- authored ----
  TossUpScene_Base* tossUpScene = nullptr;
  Mode_Arrow* mode_Arrow = nullptr;  // only its band generator and round slot are used
  ShopData itemGroup;                // each entry's gameObject is the template of a toss item
  bool keepAutoToss = false;         // toss by itself every time (a demo or test aid)
  ParticleSystem* groundDust = nullptr;  // puffs where the item hits the ground (optional)

  // ---- run time ----
  Unit_Base* currentItem = nullptr;
  int energy = 0;             // level + 3, shown in the HUD; tossing does not lower it
  int touchCount = 0;         // tosses made in this game
  Vector3 itemInitPos;        // the item's resting place, relative to the top point
  float lastValue = 0;        // scene value of the previous flight frame
  float currentTopValue = 0;  // highest value of this game
  float bestTopValue = 0;     // best value of this figure, this game included
  float targetValue = 0;      // peak of the current toss
  bool isMustFinish = false;  // the next tap will not catch the item
  bool isAutoToss = false;    // toss by itself once the item is low enough
  float gameTime = 0;         // seconds of scaled time since the first toss (0 again after a revive)
  int gainMoney = 0;          // payout of the finished game

  template <class V> void Reflect(V& v) {
    Mode_Base::Reflect(v);
    v("tossUpScene", tossUpScene);
    v("mode_Arrow", mode_Arrow);
    v("itemGroup", itemGroup);
    v("keepAutoToss", keepAutoToss);
    v("groundDust", groundDust);
    v("touchCount", touchCount);
    v("currentTopValue", currentTopValue);
    v("bestTopValue", bestTopValue);
    v("targetValue", targetValue);
    v("isMustFinish", isMustFinish);
    v("gameTime", gameTime);
  }

  std::string modeType() const override { return "TossUp"; }
  void InitGame(int level) override;
  void StartGame() override;
  void RunGame() override;
  void LateRunGame() override;
  void Revive() override;
  void FinishGame(bool result) override;
  void JudgeGame() override {}
  void NextRound() override;

  int energyCount() const;  // the current figure's level + 3
  bool clockRuns() const { return touchCount > 0; }  // the game clock runs from the first toss on
  TossUpStageRecordDataPack* currentTossUpStageRecordDataPack();

  // The peak of the next toss when `tossesMade` tosses were made (the random extra drawn here).
  float NextTarget(int tossesMade);
  // Whether a tap at scene value `value` is caught with `tossesMade` tosses made and the game's top at
  // `top`: the first toss always; with one toss made at most 64 % of the top, with more below 32 %.
  static bool CatchWindowHolds(float value, int tossesMade, float top);
  bool CatchWindowHolds(float value, int tossesMade) const { return CatchWindowHolds(value, tossesMade, currentTopValue); }
  // What the autoplay bot reads: a tap now reaches the catch test (before the window is checked).
  bool AcceptsToss() const {
    return isActive && canControl && energy > 0 && (stage() == Stage::InHand || stage() == Stage::InFlight);
  }
  float sceneValue() const;
  // The payout factor of `touches` tosses: clamp(touches / (energy × 0.4), 0.4, 1.5).
  static float PayoutFactor(int touches, int energyCount);

  // Format "12.3M" into `out` (reusing its storage).
  static void FormatMetres(float value, std::string& out);

private:
  bool CheckScene();
  void TryToss();
  void Launch();
  void FlightStep(float remaining, float total, const TossUpStageMoveCurveDataPack* curve);
  void Landing();
  void GroundHit();
  void RollMustFinish();
  void PlaySound(const char* group, float coolDown);
  void RaiseTops(float value, bool withTargets);
  void ItemToHand();
  void SetItemScale(float value);
  TossItem_Ctrl* tossItem() const;
  Transform* BodyPos() const;

  bool warnedScene_ = false;  // each problem of the scene's toss content is logged once
  bool warnedTable_ = false;
  bool warnedItems_ = false;
  std::string energyText_;
};
