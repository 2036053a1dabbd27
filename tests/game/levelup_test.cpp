// Levelling up on the real stage: who may level, the 2 + 0.64 + 1.6 + 0.32 s show with its skin change,
// a chain of two levels, the show on its own, and levelling from bought experience.
#include "stage_rig.h"

namespace {
// One frame of 0.0125 s, the step by which Seconds converts time into whole frames, so adding or
// subtracting a few of these moves a check clear of a phase's edge.
constexpr float kFrame = 0.0125f;
}

// The stage rig, for the level-up cases.
class LevelUpStage : public StageRig {};

TEST_F(LevelUpStage, AFigureLevelsWhenItsExperienceReachesTheNeedAndNeverPastItsLastSkin) {
  Load();
  const int need0 = store->LevelNeedExp(0);
  struct Case { int level, exp; bool can; };
  // The bar counts as full at exactly the need, and one point less is refused. Level 4 wears the
  // last of the five skins, so even a huge amount is refused there, while level 3 may still rise.
  for (const Case& c : {Case{0, need0, true}, Case{0, need0 - 1, false}, Case{4, 1 << 30, false},
                        Case{3, store->LevelNeedExp(3), true}}) {
    Record(0).level = c.level;
    Record(0).exp = c.exp;
    EXPECT_EQ(gm->JudgeFigureCanUpLevel(), c.can) << "level " << c.level << " exp " << c.exp;
  }
  // A refused attempt must not take any experience, so the amount has to come back untouched.
  Record(0).level = 4;
  Record(0).exp = 1 << 30;
  EXPECT_FALSE(gm->JudgeFigureCanUpLevelAndUpLevel());
  EXPECT_EQ(Record(0).exp, 1 << 30);
}

TEST_F(LevelUpStage, TheLevelUpShowDrainsPausesGrowsAndThenWearsTheNextSkin) {
  Load();
  const int need = store->LevelNeedExp(0);
  Record(0).exp = need;  // exactly the need: levels and keeps 0
  int finished = 0;
  gm->figureUpLevelFinishEvent = VoidEvent([&]() { ++finished; });
  Figure_Ctrl_0* f = Figure(0);
  Transform* model = f->anime()->transform();
  ASSERT_TRUE(gm->JudgeFigureCanUpLevelAndUpLevel());
  EXPECT_EQ(Record(0).exp, 0);
  EXPECT_EQ(store->viceExp, 0);
  EXPECT_EQ(Record(0).level, 0) << "the level rises only at the end of the show";
  EXPECT_FLOAT_EQ(f->bodyMaterial->GetFloat("_High"), 1);
  EXPECT_EQ(f->headMaterial->GetColor("_Color"), Color::black());

  // 2.615 s rounds to 209 frames, or 2.6125 s, just short of the 2.64 s at which the growth
  // starts.
  Seconds(2.0f + 0.64f - 2 * kFrame);  // drain and pause: no growth yet
  EXPECT_NEAR(model->localScale().x, 1.f, 1e-4f);
  // 64 more frames make 3.4125 s, about 0.77 s into the 1.6 s growth, so the scale must lie
  // strictly between the two skins' values.
  Seconds(0.8f);  // half-way through the growth
  EXPECT_GT(model->localScale().x, 1.02f);
  EXPECT_LT(model->localScale().x, Skins(0)[1]->value);
  EXPECT_FALSE(Item(0)->gameObject()->activeSelf()) << "the item is hidden while the figure grows";
  EXPECT_EQ(Record(0).level, 0);
  EXPECT_EQ(finished, 0);

  // 67 more frames make 4.25 s, just past the show's 4.24 s; the new level, the skin and the
  // finish event must all be there by then.
  Seconds(0.8f + 3 * kFrame);
  EXPECT_EQ(Record(0).level, 1);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(gm->figureDataPacks[0].figureSkinPack, Skins(0)[1]);
  EXPECT_FLOAT_EQ(f->bodyMaterial->GetFloat("_High"), 0);
  EXPECT_EQ(f->headMaterial->GetColor("_Color"), Color::white());
  EXPECT_TRUE(Item(0)->gameObject()->activeSelf()) << "the item is back";

  Seconds(0.32f + 2 * kFrame);  // the camera glides into place
  const Vector3 fp = f->transform()->position();
  EXPECT_NEAR(Cam()->transform()->position().y, fp.y + 0.8f * Skins(0)[1]->value, 1e-3f);
  EXPECT_NEAR(Cam()->orthographicSize, Skins(0)[1]->cameraSize, 1e-3f);
  EXPECT_NEAR(f->anime()->transform()->localScale().x, Skins(0)[1]->value, 1e-4f);
}

TEST_F(LevelUpStage, TwoLevelsOfExperienceRunTwoShowsInARow) {
  Load();
  // Both needs plus 2: the 2 left at the end shows that each level took its own need, the second
  // one priced at level 1.
  Record(0).exp = store->LevelNeedExp(0) + store->LevelNeedExp(1) + 2;
  int shows = 0;
  gm->figureUpLevelFinishEvent = VoidEvent([&]() {
    ++shows;
    // This runs inside the finish event, so the next show starts from the end of the one before it
    // and needs the level to have risen already.
    gm->JudgeFigureCanUpLevelAndUpLevel();  // what a won game does again after each level
  });
  ASSERT_TRUE(gm->JudgeFigureCanUpLevelAndUpLevel());
  Seconds(4.6f);
  EXPECT_EQ(Record(0).level, 1);
  Seconds(4.6f);
  EXPECT_EQ(Record(0).level, 2);
  EXPECT_EQ(Record(0).exp, 2);
  Seconds(1);
  EXPECT_EQ(Record(0).level, 2) << "not enough left for a third";
}

TEST_F(LevelUpStage, TheGrowthShowAloneChangesTheSkinWithoutTakingExperience) {
  Load(R"({"figureDatas":[{"name":"Muscle","level":1,"exp":9}]})");
  // Called directly, the growth skips the drain and the pause, so 1.6 s and two frames are enough.
  gm->FigureUpLevelPerformance();
  Seconds(1.6f + 2 * kFrame);
  EXPECT_EQ(Record(0).level, 2);
  EXPECT_EQ(Record(0).exp, 9);
}

TEST_F(LevelUpStage, BoughtExperienceThatFillsTheBarLevelsUpAndReturnsToTheMenu) {
  Load();
  gm->AddExpPerformance(0, store->LevelNeedExp(0));
  // The bought amount is in the record at once, before any of the show has run.
  EXPECT_EQ(Record(0).exp, store->LevelNeedExp(0));
  Seconds(1.6f + 0.1f);
  EXPECT_EQ(Figure(0)->anime()->GetInteger("id"), -3) << "the big-win pose before the show";
  Seconds(2 + 0.64f + 1.6f + 0.1f);
  EXPECT_EQ(Record(0).level, 1);
  Seconds(1.3f);
  EXPECT_EQ(gm->gameState, GameState::Idle);
}
