#pragma once
// The arithmetic behind the HUD's counters, the experience stage row and the flying images, kept apart
// from the scene so each rule can be checked on its own.
//
//   MoneyCountAt(money, start, remaining, time)     number shown while the money box counts to `money`
//   ExpCountAt(start, target, remaining, time)      number shown while the experience text counts up
//   StagePointSpacing(count, caseWidth)             distance between two experience stage points
//   StagePointX(index, count, caseWidth)            x of a stage point, the row centred on 0
//   FlyPathFor(init, target, drawnTime, bend, m, isFirst)
//                                                   duration and Bézier control point of one fly image
//   BezierAt(begin, handle, end, t)                 the quadratic Bézier point (t clamped to [0, 1])
#include <cstdint>

namespace hud {

struct Point3 {
  float x = 0, y = 0, z = 0;
};

// The fly images always take at least this long; the first one takes exactly this, so the caller's
// "first landed" action fires this many seconds after the flight starts.
inline constexpr float kFirstFlyTime = 0.64f;
inline constexpr float kLongestFlyTime = 1.0f;
inline constexpr float kLeastBend = 0.32f;
inline constexpr float kMostBend = 0.5f;
// Margin added to the money text's width for the box around it (canvas units).
inline constexpr float kMoneyCaseMargin = 68.0f;

float Clamp01(float t);

// Lerp(money, start, remaining / time) cut toward zero; `money` itself once nothing remains.
int32_t MoneyCountAt(int32_t money, int32_t start, float remaining, float time);

// Lerp(start, target, 1 - remaining / time) rounded to the nearest integer, halves to even.
int32_t ExpCountAt(int32_t start, int32_t target, float remaining, float time);

// W / 8 for rows of 1 to 5 points, 0.8 W / count for longer rows, 0 when no point is made.
float StagePointSpacing(int count, float caseWidth);
float StagePointX(int index, int count, float caseWidth);

struct FlyPath {
  float time = kFirstFlyTime;  // seconds of scaled time
  Point3 handle;               // Bézier control point, canvas units
};

// `drawnTime` in [0.64, 1], `bend` in [0.32, 0.5] and `m` in [-screen width, screen width) are the three
// random draws, in that order. The bend offset is m × 0.32 along the left-hand normal of the flight.
FlyPath FlyPathFor(Point3 init, Point3 target, float drawnTime, float bend, int m, bool isFirst);

Point3 BezierAt(Point3 begin, Point3 handle, Point3 end, float t);

}  // namespace hud
