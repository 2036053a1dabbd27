/*
 * Computes a marker speed and a toss duration from a pack's settings.
 */
#include "modes/tossup/TossUpStageData.h"

#include <algorithm>

#include "engine/core/Math.h"

float TossUpStageRecordDataPack::GetSpeed(float value) const {
  if (type != TossUpStageRecordDataType::Curve) return speed;
  float d = distance();
  float f = d != 0 ? (value - minValue) / d : 0;
  return speed * Mathf::Clamp01(curve.Evaluate(f));
}

float TossUpStageTimeDataPack::TossTime(float progress) const {
  // std::clamp needs ordered limits; with limits 1 and 1.5, progress 0.5 × multiple 4 gives 1.5.
  float lo = std::min(minTime, maxTime), hi = std::max(minTime, maxTime);
  float t = std::clamp(progress * multiple, lo, hi);
  return std::max(t, 0.05f);
}
