#pragma once
// A stand-alone force bar: a raw position that runs back and forth between 0 and 1 and is reported
// through a response curve. Its owner calls Init() once and Run() once per frame; it does not run by
// itself. It carries its own bands and band generators like the force-bar modes.
#include <vector>

#include "data/ColorGroup.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "data/StagePack.h"
#include "util/Events.h"

class ForceProgress_Ctrl : public Component {
  HOIST_COMPONENT(ForceProgress_Ctrl)
public:
  ColorGroup colorDatas;       // band colours by the names "good" and "perfect"
  AnimationCurve curve;        // raw position (0..1) to the reported rate
  float speed = 1;             // raw position change per second of scaled time
  bool isAddOrSubtract = true; // true: rising, false: falling
  float progress = 0;          // raw position, kept in [0, 1] by Run
  float _rate = 0;             // last curve output
  float limitValue = 100;      // scale of value()
  FloatEvent runEvent;         // the new rate after every step
  BoolEvent finishEvent;       // the raw position reached an end: true at 1, false at 0
  StageGroup stageGroup;       // the current bands

  template <class V> void Reflect(V& v) {
    v("colorDatas", colorDatas);
    v("curve", curve);
    v("speed", speed);
    v("isAddOrSubtract", isAddOrSubtract);
    v("progress", progress);
    v("limitValue", limitValue);
    v("stageGroup", stageGroup);
  }

  float rate() const { return _rate; }
  float value() const { return _rate * limitValue; }

  void Init();  // position 0, rate 0, rising; calls no event
  void Run();   // one step of frame time × speed; never overshoots an end

  // Replaces the bands (no HUD call) / appends one (no HUD call).
  void SetData(const std::vector<StagePack>& stagePacks);
  void AddData(const StagePack& stagePack);

  // Replaces the bands and draws them on the vertical bar (pool group "Stage_0").
  void SetForceStages(const std::vector<StagePack>& stagePacks);
  // Centred bands offset by r·rangeDiffer (r drawn in [-size, size]).
  void MiddleRandomRoundData(float rangeDiffer, float goodMinSzie, float goodMaxSzie, float perfectMinSzie,
                             float perfectMaxSize);
  virtual void RandomRoundData(float goodInit, int goodCount, float goodMinSzie, float goodMaxSzie,
                               float goodEndDistance, float perfectInit, int perfectCount, float perfectMinSzie,
                               float perfectMaxSize, float perfectEndDistance);

  // One step of `deltaTime` seconds (Run uses the frame's scaled time).
  void Step(float deltaTime);

private:
  std::vector<StagePack> scratch_;
};
