#pragma once
// One live note of the rhythm game, and the component on each note's UI object.
//
// A note slides from `initPos` to the judgement point `targetPos` (UI anchored positions) while its
// `progress` runs from 0 to 1 over time / 1.32 seconds; it stays on the point, red and shrinking, until
// it expires at progress 1.32. The judgement of a tap reads `distance()`: the distance still to go
// (negative once past the point, (1 - progress) × range) against `range`:
//   d > R: 0 (miss, too early)   d > 0.8R: 1   d > 0.5R: 2   d > 0.24R: 3   d > 0.12R: 4 (Perfect)
//   d > -0.32R: 3                otherwise 0
// States 1 to 3 are "Good", 4 is "Perfect", 0 is a miss (RhythmJudge names the three).
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

class Image;
class RectTransform;
class Mode_Rhythm_0;

// What a tap on a note comes to: the mode pays by it and the strip's flash shows it.
enum class RhythmJudge : int { Miss = 0, Good = 1, Perfect = 2 };

class CircleRhythm_0_Ctrl : public Component {
  HOIST_COMPONENT(CircleRhythm_0_Ctrl)
public:
  std::function<void()> pressEvent;  // what a tap on this note does; empty once pressed
  float progress = 0;                // mirrors the pack's progress (for a look in the state dump)
  bool pressed = false;              // set by pressEvent, read by the note's step

  template <class V> void Reflect(V& v) { v("progress", progress); }

  // Scale back to 1 (a pooled note coming back).
  void Init(float range);
};

struct RhythmPack_0 {
  static constexpr float kEnd = 1.32f;  // progress at expiry

  Vector3 initPos;
  Vector3 targetPos;
  float range = 160;
  float progress = 0;
  CircleRhythm_0_Ctrl* circleRhythm_Ctrl = nullptr;
  float time = 1;
  std::function<void(RhythmPack_0&)> runEvent;  // the note's per-frame step

  // Kept by the step.
  float createTime = 0;  // run clock at creation
  RectTransform* rect = nullptr;
  Image* image = nullptr;

  Vector3 currentPos() const { return Vector3::Lerp(initPos, targetPos, Mathf::Clamp01(progress)); }
  float limitDistance() const { return Vector3::Distance(initPos, targetPos); }
  float distance() const {
    return progress < 1 ? Vector3::Distance(currentPos(), targetPos) : (1 - progress) * range;
  }
  int state() const { return JudgeState(distance(), range); }

  static constexpr int kMissState = 0;
  static constexpr int kPerfectState = 4;
  // The judgement of a state: 0 a miss, 1 to 3 Good, 4 Perfect.
  static RhythmJudge JudgeOf(int state) {
    return state == kPerfectState ? RhythmJudge::Perfect : state == kMissState ? RhythmJudge::Miss : RhythmJudge::Good;
  }
  RhythmJudge judge() const { return JudgeOf(state()); }

  static int JudgeState(float d, float R) {
    if (d > R) return 0;
    if (d > 0.8f * R) return 1;
    if (d > 0.5f * R) return 2;
    if (d > 0.24f * R) return 3;
    if (d > 0.12f * R) return 4;
    if (d > -0.32f * R) return 3;
    return 0;
  }
};
