#pragma once
// The tables of the toss game's sky, read by height (the scene value, 1 = 100 m): one entry per figure
// level for how high a toss goes, and three band tables for how long a toss takes, which curve shapes
// its flight and how the record markers are placed. Plain records, set in the scene.
//
// Each band table holds a default pack, a list of packs with half-open bands [minValue, maxValue), and a
// cache of the pack found last. Item(value) answers the cached pack while the value stays inside it, else
// the first listed pack whose band holds the value, else the default pack.
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Reflect.h"

class Transform;

// How high the tosses of a figure level go: value + increment × n (+ the experience bonus) + a random
// extra in [0, randomIncrementValue], with n the tosses made so far.
struct TossUpStageLevelData {
  int value = 0;                    // base peak, scene value
  float increment = 0;              // added per toss made
  float randomIncrementValue = 0;   // upper bound of the random extra
  template <class V> void Reflect(V& v) {
    v("value", value);
    v("increment", increment);
    v("randomIncrementValue", randomIncrementValue);
  }
};

enum class TossUpStageRecordDataType { Default = 0, Curve = 1, Reference = 2 };
HOIST_ENUM(TossUpStageRecordDataType, Default, Curve, Reference)

// Record markers in one band of heights. Default and Curve place the markers above the top point by the
// height still to climb times `speed` (screen pixels per scene value; Curve shapes it by `curve`);
// Reference points at two world objects that stand at the recorded heights.
struct TossUpStageRecordDataPack {
  float minValue = 0;
  float maxValue = 0;
  TossUpStageRecordDataType type = TossUpStageRecordDataType::Default;
  float initCurveValue = 0;
  float targetCurveValue = 0;  // not read
  float speed = 0;             // screen pixels per scene value
  AnimationCurve curve;        // Curve: speed factor over the band, 0..1
  Transform* lastTarget = nullptr;
  Transform* bestTarget = nullptr;

  template <class V> void Reflect(V& v) {
    v("minValue", minValue);
    v("maxValue", maxValue);
    v("type", type);
    v("initCurveValue", initCurveValue);
    v("targetCurveValue", targetCurveValue);
    v("speed", speed);
    v("curve", curve);
    v("lastTarget", lastTarget);
    v("bestTarget", bestTarget);
  }
  float distance() const { return maxValue - minValue; }
  // `speed`, shaped by the curve over the band for type Curve (an empty band reads the curve at 0).
  float GetSpeed(float value) const;
};

// How long a toss to a height takes: clamp(progress of the height × multiple, minTime, maxTime) seconds.
struct TossUpStageTimeDataPack {
  float minValue = 0;
  float maxValue = 0;
  float multiple = 1;
  float minTime = 1;  // seconds
  float maxTime = 2;  // seconds
  template <class V> void Reflect(V& v) {
    v("minValue", minValue);
    v("maxValue", maxValue);
    v("multiple", multiple);
    v("minTime", minTime);
    v("maxTime", maxTime);
  }
  // The toss time for a height at `progress` (height / the sky's length). Never below 0.05 s, so a table
  // with zero or reversed times still gives a flight that ends.
  float TossTime(float progress) const;
};

// The shape of a flight: the fraction of the peak over the fraction of the toss time (0 → 1 → 0).
struct TossUpStageMoveCurveDataPack {
  float minValue = 0;
  float maxValue = 0;
  AnimationCurve animationCurve;
  template <class V> void Reflect(V& v) {
    v("minValue", minValue);
    v("maxValue", maxValue);
    v("animationCurve", animationCurve);
  }
};

namespace tossup_bands {
// The band lookup shared by the three tables. `cache` is an index into `packs` (-1: the default pack,
// -2: nothing cached yet).
template <class Pack> Pack* Item(Pack& defaultPack, std::vector<Pack>& packs, int& cache, float value) {
  auto inside = [value](const Pack& p) { return p.minValue <= value && value < p.maxValue; };
  if (cache >= 0 && cache < static_cast<int>(packs.size()) && inside(packs[static_cast<size_t>(cache)]))
    return &packs[static_cast<size_t>(cache)];
  cache = -1;
  for (size_t i = 0; i < packs.size(); ++i) {
    if (inside(packs[i])) {
      cache = static_cast<int>(i);
      return &packs[i];
    }
  }
  return &defaultPack;
}
template <class Pack> Pack* Cached(Pack& defaultPack, std::vector<Pack>& packs, int cache) {
  if (cache >= 0 && cache < static_cast<int>(packs.size())) return &packs[static_cast<size_t>(cache)];
  return cache == -1 ? &defaultPack : nullptr;
}
}  // namespace tossup_bands

struct TossUpStageRecordDataGroup {
  TossUpStageRecordDataPack defaultStageRecordDataPack;
  std::vector<TossUpStageRecordDataPack> tossUpStageRecordPacks;
  template <class V> void Reflect(V& v) {
    v("defaultStageRecordDataPack", defaultStageRecordDataPack);
    v("tossUpStageRecordPacks", tossUpStageRecordPacks);
  }
  TossUpStageRecordDataPack* Item(float value) {
    return tossup_bands::Item(defaultStageRecordDataPack, tossUpStageRecordPacks, cache_, value);
  }
  // The pack found last, or nullptr before the first lookup.
  TossUpStageRecordDataPack* currentStageRecordDataPack() {
    return tossup_bands::Cached(defaultStageRecordDataPack, tossUpStageRecordPacks, cache_);
  }

private:
  int cache_ = -2;
};

struct TossUpStageTimeDataGroup {
  TossUpStageTimeDataPack defaultStageTimeDataPack;
  std::vector<TossUpStageTimeDataPack> stageTimePacks;
  template <class V> void Reflect(V& v) {
    v("defaultStageTimeDataPack", defaultStageTimeDataPack);
    v("stageTimePacks", stageTimePacks);
  }
  TossUpStageTimeDataPack* Item(float value) {
    return tossup_bands::Item(defaultStageTimeDataPack, stageTimePacks, cache_, value);
  }
  TossUpStageTimeDataPack* currentStageTimeDataPack() {
    return tossup_bands::Cached(defaultStageTimeDataPack, stageTimePacks, cache_);
  }

private:
  int cache_ = -2;
};

struct TossUpStageMoveCurveDataGroup {
  TossUpStageMoveCurveDataPack defaultStageMoveCurveDataPack;
  std::vector<TossUpStageMoveCurveDataPack> tossUpStageMoveCurveDataPacks;
  template <class V> void Reflect(V& v) {
    v("defaultStageMoveCurveDataPack", defaultStageMoveCurveDataPack);
    v("tossUpStageMoveCurveDataPacks", tossUpStageMoveCurveDataPacks);
  }
  TossUpStageMoveCurveDataPack* Item(float value) {
    return tossup_bands::Item(defaultStageMoveCurveDataPack, tossUpStageMoveCurveDataPacks, cache_, value);
  }
  TossUpStageMoveCurveDataPack* currentStageMoveCurveDataPack() {
    return tossup_bands::Cached(defaultStageMoveCurveDataPack, tossUpStageMoveCurveDataPacks, cache_);
  }

private:
  int cache_ = -2;
};
