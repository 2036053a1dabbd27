#pragma once
// The two band generators shared by the force-bar owners (Arrow, AutoArrow, ForceProgress_Ctrl). Each
// owner keeps its own MiddleRandomRoundData / RandomRoundData with the game's argument names and hands the
// work to these, then applies the bands with its own SetForceStages.
//
// Random draws go through `range` (an inclusive float range that accepts min > max), Random::Range by
// default; tests pass their own to pin the draws.
#include <vector>

#include "engine/core/Math.h"
#include "data/StagePack.h"

namespace stage_bands {

using FloatRange = float (*)(float min, float max);
FloatRange DefaultRange();

struct BandColors {
  Color good = Color::white();
  Color perfect = Color::white();
};

// Up to two centred bands. A "good" band when goodMinSzie is not 0, a "perfect" band when either perfect
// size is not 0. Each band's width is drawn between its two sizes (in either order) and its centre lies
// within half its width of the bar's middle.
//   modePlacement: the modes' placement (good offset size·r/2 with r in [-1, 1]; perfect offset r/2 with
//                  r in [-size, size]); rangeDiffer is not used;
//   otherwise:     both bands offset by r·rangeDiffer with r in [-size, size].
void MiddleRandom(std::vector<StagePack>& out, const BandColors& colors, bool modePlacement, float rangeDiffer,
                  float goodMinSzie,
                  float goodMaxSzie, float perfectMinSzie, float perfectMaxSize, FloatRange range = DefaultRange());

// One kind of spaced bands: `count` start points from `init` towards 1, a band drawn after each, moved
// down by `endDistance` when its end would pass 1 − endDistance. A count of 0 or less adds nothing.
void SpacedKind(std::vector<StagePack>& out, const char* kind, Color color, float init, int count, float minSize,
                float maxSize, float endDistance, FloatRange range = DefaultRange());

// "good" bands then "perfect" bands with the arguments of RandomRoundData.
void RandomSpaced(std::vector<StagePack>& out, const BandColors& colors, float goodInit, int goodCount,
                  float goodMinSzie, float goodMaxSzie, float goodEndDistance, float perfectInit, int perfectCount,
                  float perfectMinSzie, float perfectMaxSize, float perfectEndDistance,
                  FloatRange range = DefaultRange());

// Argument sets of RandomRoundData the modes use.
struct SpacedPreset {
  float goodInit;
  int goodCount;
  float goodMinSzie, goodMaxSzie, goodEndDistance;
  float perfectInit;
  int perfectCount;
  float perfectMinSzie, perfectMaxSize, perfectEndDistance;
};

}  // namespace stage_bands
