/*
 * Appends coloured bands on a bar that runs from 0 to 1 to the caller's list, without clearing it.
 * MiddleRandom places bands round 0.5, while RandomSpaced runs SpacedKind once per kind. The order
 * of the draws (width, then offset; start, then end) matters to a caller that pins them through
 * `range`.
 */
#include "modes/arrow/StageBands.h"

#include "engine/core/Random.h"

namespace stage_bands {

namespace {
float EngineRange(float min, float max) { return Random::Range(min, max); }
}  // namespace

FloatRange DefaultRange() { return &EngineRange; }

void MiddleRandom(std::vector<StagePack>& out, const BandColors& colors, bool modePlacement, float rangeDiffer,
                  float goodMinSzie,
                  float goodMaxSzie, float perfectMinSzie, float perfectMaxSize, FloatRange range) {
  if (goodMinSzie != 0) {
    float size = range(goodMinSzie, goodMaxSzie);
    float offset;
    if (modePlacement) {
      float r = range(-1, 1);
      // The centre moves by half the width at most, so the band still touches 0.5: size 0.2 with r
      // = 1 gives offset 0.1 and a band from 0.5 to 0.7.
      offset = size * r / 2;
    } else {
      offset = range(-size, size) * rangeDiffer;
    }
    out.emplace_back("good", 0.5f - size / 2 + offset, 0.5f + size / 2 + offset, colors.good);
  }
  if (perfectMinSzie != 0 || perfectMaxSize != 0) {
    float size = range(perfectMinSzie, perfectMaxSize);
    float r = range(-size, size);
    float offset = modePlacement ? r / 2 : r * rangeDiffer;
    out.emplace_back("perfect", 0.5f - size / 2 + offset, 0.5f + size / 2 + offset, colors.perfect);
  }
}

void SpacedKind(std::vector<StagePack>& out, const char* kind, Color color, float init, int count, float minSize,
                float maxSize, float endDistance, FloatRange range) {
  for (int i = 0; i < count; ++i) {
    // Each band gets its own equal slot: init 0.2 with count 4 puts slot 1 at 0.4 to 0.6.
    float start = init + (1 - init) * static_cast<float>(i) / static_cast<float>(count);
    float upper = i < count - 1 ? init + (1 - init) * static_cast<float>(i + 1) / static_cast<float>(count) : 1.0f;
    float s = range(start, upper);
    // Keeps minSize free before the slot's end, so raising the end to s + minSize below stays
    // inside the slot.
    s = Mathf::Clamp(s, start, upper - minSize);
    float e = range(s, upper);
    e = Mathf::Clamp(e, s + minSize, s + maxSize);
    if (e > 1 - endDistance) {
      // Both ends move together to keep the width.
      s -= endDistance;
      e -= endDistance;
    }
    out.emplace_back(kind, s, e, color);
  }
}

void RandomSpaced(std::vector<StagePack>& out, const BandColors& colors, float goodInit, int goodCount,
                  float goodMinSzie, float goodMaxSzie, float goodEndDistance, float perfectInit, int perfectCount,
                  float perfectMinSzie, float perfectMaxSize, float perfectEndDistance, FloatRange range) {
  SpacedKind(out, "good", colors.good, goodInit, goodCount, goodMinSzie, goodMaxSzie, goodEndDistance, range);
  SpacedKind(out, "perfect", colors.perfect, perfectInit, perfectCount, perfectMinSzie, perfectMaxSize,
             perfectEndDistance, range);
}

}  // namespace stage_bands
