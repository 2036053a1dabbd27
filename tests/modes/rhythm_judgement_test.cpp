// The rhythm game's rules that need no scene: the judgement table, a note's distance to the point, the
// experience of a hit and the choice of dances.
#include <gtest/gtest.h>

#include <set>

#include "modes/rhythm/Mode_Rhythm_0.h"

namespace {
constexpr float R = Mode_Rhythm_0::kNoteRange;

RhythmPack_0 NoteAt(float progress) {
  RhythmPack_0 p;
  p.initPos = Vector3(1150, 0, 0);
  p.targetPos = Vector3(170, 0, 0);
  p.range = R;
  p.progress = progress;
  return p;
}
}  // namespace

TEST(RhythmJudgement, TableAtItsBoundaries) {
  struct Case {
    float d;
    int state;
  } cases[] = {
      {R + 0.01f, 0},    {R, 1},          {0.8f * R + 0.01f, 1}, {0.8f * R, 2},   {0.5f * R + 0.01f, 2},
      {0.5f * R, 3},     {0.24f * R + 0.01f, 3}, {0.24f * R, 4},  {0.12f * R + 0.01f, 4}, {0.12f * R, 3},
      {0, 3},            {-0.1f * R, 3},  {-0.32f * R + 0.01f, 3}, {-0.32f * R, 0}, {-R, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(RhythmPack_0::JudgeState(c.d, R), c.state) << "d = " << c.d;
  // The Perfect window in units before the point: more than 19.2, at most 38.4.
  EXPECT_EQ(RhythmPack_0::JudgeState(38.41f, 160), 3);
  EXPECT_EQ(RhythmPack_0::JudgeState(38.39f, 160), 4);
  EXPECT_EQ(RhythmPack_0::JudgeState(19.21f, 160), 4);
  EXPECT_EQ(RhythmPack_0::JudgeState(19.19f, 160), 3);
}

TEST(RhythmJudgement, DistanceSlidesToThePointThenCountsPastItByRange) {
  RhythmPack_0 start = NoteAt(0);
  EXPECT_FLOAT_EQ(start.limitDistance(), 980);
  EXPECT_FLOAT_EQ(start.distance(), 980);
  EXPECT_EQ(start.state(), 0);  // a tap right at the start is far too early
  RhythmPack_0 half = NoteAt(0.5f);
  EXPECT_FLOAT_EQ(half.currentPos().x, 660);
  EXPECT_FLOAT_EQ(half.distance(), 490);
  // Exactly on the point: Good.
  RhythmPack_0 on = NoteAt(1);
  EXPECT_FLOAT_EQ(on.distance(), 0);
  EXPECT_EQ(on.state(), 3);
  // Past the point the note stays on it and every tap before expiry is Good.
  for (float p : {1.01f, 1.16f, 1.3f, 1.3199f}) {
    RhythmPack_0 past = NoteAt(p);
    EXPECT_FLOAT_EQ(past.currentPos().x, 170);
    EXPECT_LT(past.distance(), 0);
    EXPECT_EQ(past.state(), 3) << p;
  }
  EXPECT_EQ(NoteAt(RhythmPack_0::kEnd).state(), 0);
  // 30 units before the point is Perfect.
  EXPECT_EQ(NoteAt(1 - 30.f / 980).state(), 4);
}

TEST(RhythmJudgement, PerfectExperienceRoundsHalvesToEven) {
  struct Case {
    int force;
    int good, perfect;
  } cases[] = {{3, 3, 4}, {5, 5, 8}, {1, 1, 2}, {7, 7, 10}, {4, 4, 6}, {10, 10, 15}, {0, 0, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(Mode_Rhythm_0::HitExp(c.force, false), c.good) << c.force;
    EXPECT_EQ(Mode_Rhythm_0::HitExp(c.force, true), c.perfect) << c.force;
  }
}

TEST(RhythmJudgement, DanceCandidatesLeaveOutThePreviousDance) {
  Mode_Rhythm_0 mode;
  const std::vector<DoubleFloatPack> three = {{4, 0}, {4, 1}, {4, 2}};
  auto names = [](const std::vector<DoubleFloatPack>& v) {
    std::set<std::pair<float, float>> out;
    for (const auto& d : v) out.insert({d.value_0, d.value_1});
    return out;
  };
  // No previous dance: all of them.
  EXPECT_EQ(mode.DanceCandidates(three).size(), 3u);
  mode.lastDoubleFloatPack = DoubleFloatPack(4, 1);
  EXPECT_EQ(names(mode.DanceCandidates(three)), (std::set<std::pair<float, float>>{{4, 0}, {4, 2}}));
  // A skin with a single dance dances it again.
  const std::vector<DoubleFloatPack> one = {{4, 1}};
  ASSERT_EQ(mode.DanceCandidates(one).size(), 1u);
  EXPECT_EQ(mode.DanceCandidates(one)[0].value_1, 1);
  // A skin without dances uses (1, 0) and (1, 1).
  mode.lastDoubleFloatPack.reset();
  EXPECT_EQ(names(mode.DanceCandidates({})), (std::set<std::pair<float, float>>{{1, 0}, {1, 1}}));
  mode.lastDoubleFloatPack = DoubleFloatPack(1, 0);
  EXPECT_EQ(names(mode.DanceCandidates({})), (std::set<std::pair<float, float>>{{1, 1}}));
}
