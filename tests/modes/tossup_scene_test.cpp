// The toss game's sky on its own: the seven stage effects, how the scene pushes a value to them and to
// the camera holder, and the band tables it answers by height.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "modes/tossup/TossUpScene_Base.h"
#include "modes/tossup/TossUpStageEffects.h"
#include "units/units_rig.h"

namespace {

// A stage that only counts the values it was given.
class CountingStage : public TossUpStage_Base {
  HOIST_COMPONENT(CountingStage)
public:
  // Holds the values in order of arrival, Init's own push included, so a test that counts later
  // pushes clears it first.
  std::vector<float> seen;
  void SetValue(float value) override { seen.push_back(value); }
};
HOIST_DEFINE_COMPONENT(CountingStage)

Gradient AlphaRamp() {
  // Red at 0 runs to blue at 1 while alpha equals the fraction, so a test reads the fraction
  // straight from the alpha and sees from the rgb whether the colour was let through.
  Gradient g;
  g.SetKeys({{Color(1, 0, 0, 1), 0}, {Color(0, 0, 1, 1), 1}}, {{0, 0}, {1, 1}});
  return g;
}

// Each key is time, value and two tangents. Both tangents equal the rise over the unit of time,
// which makes the cubic between the keys a straight line: Line(-1, 3) reads 0 at 0.25.
AnimationCurve Line(float v0, float v1) { return AnimationCurve({{0, v0, v1 - v0, v1 - v0}, {1, v1, v1 - v0, v1 - v0}}); }

class TossUpScene : public UnitsRig {};

}  // namespace

TEST_F(TossUpScene, ColourAndMaterialEffectsChangeOnlyTheAlphaWhenTheRgbIsLocked) {
  auto* color = Make<TossUpStageColor_Ctrl>("Sky");
  auto* renderer = color->gameObject()->AddComponent<SpriteRenderer>();
  renderer->color = Color(0.2f, 0.4f, 0.6f, 1);
  color->minValue = 2;
  color->maxValue = 4;
  color->gradient = AlphaRamp();
  // (3 - 2) / (4 - 2) = 0.5, so the ramp answers a half-transparent purple. isLockRgb was not
  // touched, so this also pins the locked state as the default.
  color->SetValue(3);
  EXPECT_FLOAT_EQ(renderer->color.r, 0.2f);
  EXPECT_FLOAT_EQ(renderer->color.b, 0.6f);
  EXPECT_NEAR(renderer->color.a, 0.5f, 1e-4f);
  color->isLockRgb = false;
  color->SetValue(4);
  EXPECT_FLOAT_EQ(renderer->color.b, 1);
  EXPECT_FLOAT_EQ(renderer->color.r, 0);

  Material cloud;
  cloud.SetColor("_Color", Color(0.9f, 0.8f, 0.7f, 1));
  auto* tint = Make<TossUpStageMaterial_Ctrl>("Tint");
  // The null entry checks that an empty slot in the list is passed over.
  tint->materials = {&cloud, nullptr};
  tint->minValue = 0;
  tint->maxValue = 2;
  tint->gradient = AlphaRamp();
  // 0.5 / 2 = 0.25 becomes the alpha; the rgb stays the cloud's own, again without setting a lock.
  tint->SetValue(0.5f);
  Color c = cloud.GetColor("_Color");
  EXPECT_FLOAT_EQ(c.r, 0.9f);
  EXPECT_FLOAT_EQ(c.g, 0.8f);
  EXPECT_NEAR(c.a, 0.25f, 1e-4f);
  // initColor still reads 1 after the material's alpha has gone down to 0.25.
  EXPECT_FLOAT_EQ(tint->initColor.a, 1);
  EXPECT_FLOAT_EQ(cloud.tint().a, c.a) << "the renderer's tint follows the parameter";
}

TEST_F(TossUpScene, ColourEffectWithChildrenPaintsEveryRendererOfItsSubtree) {
  GameObject* root = GameObject::Create("Stars");
  GameObject* a = GameObject::Create("A", root->transform());
  GameObject* b = GameObject::Create("B", a->transform());
  auto* ra = a->AddComponent<SpriteRenderer>();
  auto* rb = b->AddComponent<SpriteRenderer>();
  // B is both a grandchild and inactive, so a search that stops at direct children or skips
  // inactive objects would find one renderer instead of two.
  b->SetActive(false);
  auto* fx = root->AddComponent<TossUpStageColor_Ctrl>();
  fx->isGetChild = true;
  // Called by hand once isGetChild is set and the whole subtree stands.
  fx->Awake();
  fx->gradient = AlphaRamp();
  // The band is left at its defaults, and 0.75 comes out as alpha 0.75, which is what a band of 0
  // to 1 gives.
  fx->SetValue(0.75f);
  EXPECT_EQ(fx->childs.size(), 2u);
  EXPECT_NEAR(ra->color.a, 0.75f, 1e-4f);
  EXPECT_NEAR(rb->color.a, 0.75f, 1e-4f);
}

TEST_F(TossUpScene, PositionRotationAndScaleClampTheirFractionAndFrozenAxesStay) {
  // The object's own place differs from initPos on every axis, so a frozen axis that wrongly took
  // initPos would show.
  auto* pos = Make<TossUpStagePos_Ctrl>("Sun", Vector3(5, 6, 7));
  pos->minValue = 1;
  pos->maxValue = 3;
  pos->initPos = Vector3(0, 0, 0);
  pos->targetPos = Vector3(10, -10, 10);
  struct Case {
    // True means the axis is frozen. All rows run on the same object, so their order matters: the
    // last one expects the place the fourth left behind.
    bool fx, fy, fz;
    float value;
    Vector3 expected;
  } cases[] = {
      {true, false, true, 2, {5, -5, 7}},     // only y is free by default
      {true, false, true, 9, {5, -10, 7}},    // beyond the band: clamped at the target
      {true, false, true, -4, {5, 0, 7}},     // below it: at the start
      {false, false, false, 1.5f, {2.5f, -2.5f, 2.5f}},
      {true, true, true, 2, {2.5f, -2.5f, 2.5f}},  // all frozen: it keeps the last place, whatever the value
  };
  for (const Case& c : cases) {
    pos->freezeX = c.fx;
    pos->freezeY = c.fy;
    pos->freezeZ = c.fz;
    // For value 2 the fraction is (2 - 1) / (3 - 1) = 0.5 and y goes to 0 + 0.5 × -10 = -5. For
    // 1.5 it is 0.25, which gives 2.5 or -2.5.
    pos->SetValue(c.value);
    Vector3 p = pos->transform()->localPosition();
    EXPECT_NEAR(p.x, c.expected.x, 1e-4f) << c.value;
    EXPECT_NEAR(p.y, c.expected.y, 1e-4f) << c.value;
    EXPECT_NEAR(p.z, c.expected.z, 1e-4f) << c.value;
  }

  auto* rot = Make<TossUpStageRotate_Ctrl>("Rays");
  rot->minValue = 0;
  rot->maxValue = 4;
  rot->targetPos = Vector3(0, 0, -120);
  // Folds an angle into 0 to 360, so that -30 and 330 compare equal. fmod keeps the sign of its
  // argument, hence the added turn and the second fmod.
  auto degrees = [](float a) { return std::fmod(std::fmod(a, 360.0f) + 360.0f, 360.0f); };
  // A quarter of -120 is -30, which folds to 330. The later 40 lies far beyond the band and stops
  // at -120, or 240.
  rot->SetValue(1);
  EXPECT_NEAR(degrees(rot->transform()->eulerAngles().z), 330, 1e-2f);
  rot->SetValue(40);
  EXPECT_NEAR(degrees(rot->transform()->eulerAngles().z), 240, 1e-2f);

  auto* scale = Make<TossUpStageScale_Ctrl>("Moon");
  scale->minValue = 0;
  scale->maxValue = 1;
  scale->initSize = 1;
  scale->targetSize = 2;
  scale->SetValue(0.25f);
  EXPECT_NEAR(scale->transform()->localScale().x, 1.25f, 1e-4f);
  scale->isUseCurve = true;
  scale->curve = Line(-1, 3);  // reads outside 0..1 at both ends of the band
  // The curve reads -1 here and 3 at the other end. Unclamped, the size would be 1 - 1 = 0 and 1 +
  // 3 = 4; clamped to 0..1 it stays between initSize and targetSize.
  scale->SetValue(0);
  EXPECT_NEAR(scale->transform()->localScale().x, 1, 1e-4f);
  scale->SetValue(1);
  EXPECT_NEAR(scale->transform()->localScale().y, 2, 1e-4f);
}

TEST_F(TossUpScene, StateEffectShowsItsTargetsOnlyInsideTheHalfOpenBand) {
  auto* state = Make<TossUpStageState_Ctrl>("Stars_State");
  GameObject* moon = GameObject::Create("Moon");
  state->targets = {moon, nullptr};
  state->minValue = 5;
  state->maxValue = 8;
  // Only the first element names std::pair: the list's type is deduced from it and the bare braces
  // convert to that. The bounds themselves are the point, 5 showing the moon and 8 hiding it.
  for (auto [value, on] : {std::pair{4.99f, false}, {5.0f, true}, {7.9f, true}, {8.0f, false}, {100.0f, false}})
    {
      state->SetValue(value);
      EXPECT_EQ(moon->activeSelf(), on) << value;
    }
}

TEST_F(TossUpScene, CyclicScrollKeepsAnEvenlySpacedRowThatMovesOnWithoutJumps) {
  auto* row = Make<TossUpStageCyclicScroll_Ctrl>("Clouds");
  std::vector<Transform*> slots;
  for (int i = 0; i < 4; ++i) slots.push_back(GameObject::Create("Slot", row->transform())->transform());
  row->targets = slots;
  row->distance = 2;
  row->speed = 3;
  row->differMultiple = 1;
  // 7 stands for an axis outside the enum's range; it must give no movement along y.
  EXPECT_EQ(TossUpStageCyclicScroll_Ctrl::AxisUnit(static_cast<AxisType>(7)).y, 0);
  for (bool plus : {false, true}) {
    row->plusOrMinus = plus;
    // Starts empty for each direction, since the jump from the end of one run to the start of the
    // next is no step of the row.
    std::vector<float> prev;
    // A step adds 0.03 to progress, below the 0.05 that tells a glide from a wrap. The run reaches
    // a progress of about 18, more than two lengths of the row.
    for (float v = 0; v < 6; v += 0.01f) {
      row->SetValue(v);
      EXPECT_FLOAT_EQ(row->progress, 3 * v);
      std::vector<float> ys;
      for (Transform* t : slots) {
        EXPECT_EQ(t->localPosition().x, 0);
        ys.push_back(t->localPosition().y);
      }
      if (!prev.empty()) {
        // Each target glides by one small step, except one that wraps from one end of the row to the
        // other (by the row's whole length, 4 × 2).
        int wrapped = 0;
        for (size_t i = 0; i < ys.size(); ++i) {
          float d = std::abs(ys[i] - prev[i]);
          if (d > 0.05f) {
            ++wrapped;
            EXPECT_NEAR(d, 8, 0.05f) << v << " plus " << plus;
          }
        }
        // The slots stand 2 apart and move far less per step, so two of them can't pass the end
        // together.
        EXPECT_LE(wrapped, 1) << v;
      }
      // Copied before the sort: prev must stay in slot order, or the next step would compare
      // different slots with each other.
      prev = ys;
      std::sort(ys.begin(), ys.end());
      for (size_t i = 1; i < ys.size(); ++i) EXPECT_NEAR(ys[i] - ys[i - 1], 2, 1e-3f) << v;  // spacing kept
    }
  }
  // Toward the negative axis without plusOrMinus: the row goes down as the value grows.
  row->plusOrMinus = false;
  // Progress goes from 0.3 to 0.6. The comparison below needs slot 0 not to wrap in between, as a
  // wrap would lift it by 8.
  row->SetValue(0.1f);
  float a = slots[0]->localPosition().y;
  row->SetValue(0.2f);
  EXPECT_LT(slots[0]->localPosition().y, a);
}

TEST_F(TossUpScene, TheScenePushesClosedBandsOnceMoreAfterLeavingAndKeepsRunningStagesGoing) {
  auto* scene = Make<TossUpScene_Base>("TossUp");
  auto* band = Make<CountingStage>("Band");
  band->minValue = 1;
  band->maxValue = 2;
  auto* keep = Make<CountingStage>("Keep");
  keep->minValue = 5;
  keep->maxValue = 6;
  keep->iskeepRun = true;
  // Stages may hold null entries; both Init and SetValue have to pass over them.
  scene->tossUpStages = {band, nullptr, keep};
  scene->Init(0);
  // The length is the highest maxValue among the stages, here 6 from keep and not 2 from band.
  EXPECT_FLOAT_EQ(scene->valueLengh, 6);
  band->seen.clear();
  keep->seen.clear();
  // band gets nothing at 0.5, then 1 and 2, then 2.5 as the single push after leaving, which lets
  // an effect settle at its end. 3 and 0.2 are both outside with no push owed. keep gets all six.
  for (float v : {0.5f, 1.0f, 2.0f, 2.5f, 3.0f, 0.2f}) scene->SetValue(v, false);
  EXPECT_EQ(band->seen, (std::vector<float>{1.0f, 2.0f, 2.5f}));  // both ends inside, one more after leaving
  EXPECT_EQ(keep->seen.size(), 6u);
  EXPECT_FALSE(band->isUsed);
  // With true the value reaches a stage even far outside its band and not in use.
  scene->SetValue(9, true);
  EXPECT_EQ(band->seen.back(), 9);

  // Progress is clamped to 0..1 before it is multiplied by the length: 2 counts as 1 and gives 6.
  // The other direction is plain division, 12 / 6 = 2.
  EXPECT_FLOAT_EQ(scene->GetValueByProgress(2), 6);
  EXPECT_FLOAT_EQ(scene->GetValueByProgress(-1), 0);
  EXPECT_FLOAT_EQ(scene->GetProgressByValue(12), 2);  // not clamped
  scene->isValueOrProgress = false;
  scene->progress = 0.5f;
  // With isValueOrProgress false, Update derives the value from the progress: 0.5 × 6 = 3.
  scene->Update();
  EXPECT_FLOAT_EQ(scene->value, 3);
}

TEST_F(TossUpScene, InitMeasuresTheSkyAndPlacesTheCameraHolderAndThePoints) {
  GameObject* camObject = GameObject::Create("Main Camera");
  camObject->AddComponent<Camera>();
  auto* scene = Make<TossUpScene_Base>("TossUp");
  Transform* holder = GameObject::Create("Camera_Case", scene->transform())->transform();
  Transform* top = GameObject::Create("Top_Point", scene->transform())->transform();
  // Low_Point hangs below Top_Point, so its -13.5 is measured from the top point and not from the
  // scene.
  Transform* low = GameObject::Create("Low_Point", top)->transform();
  scene->cameraCase = holder;
  scene->topPoint = top;
  scene->lowPoint = low;
  // The normal and pad heights are equal, so the result doesn't depend on which pair gets used.
  scene->topPointNormalHeight = scene->topPointPadHeight = 14;
  scene->lowPointNormalHeight = scene->lowPointPadHeight = -13.5f;
  scene->cameraPosMinValue = 1;
  scene->cameraPosMaxValue = 3;
  scene->cameraInitPos = Vector3(0, 2, -10);
  scene->cameraTargetPos = Vector3(0, 12, -10);
  // No stages: a sky of no length answers progress 0 instead of dividing by zero.
  scene->Init(0);
  EXPECT_FLOAT_EQ(scene->valueLengh, 0);
  EXPECT_FLOAT_EQ(scene->GetProgressByValue(3), 0);
  EXPECT_EQ(Camera::main()->transform()->parent(), holder);
  EXPECT_FLOAT_EQ(top->localPosition().y, 14);
  EXPECT_FLOAT_EQ(low->localPosition().y, -13.5f);
  auto* negative = Make<CountingStage>("Below");
  negative->minValue = -5;
  negative->maxValue = -1;
  scene->tossUpStages = {negative};
  // The highest maxValue is -1, yet the length stays at 0 instead of turning negative. Init also
  // pushes its value to a stage whose band doesn't hold it.
  scene->Init(2);
  EXPECT_FLOAT_EQ(scene->valueLengh, 0);
  EXPECT_EQ(negative->seen, (std::vector<float>{2}));
  // (2 - 1) / (3 - 1) = 0.5 of the way from 2 to 12 is 7. The camera band is separate from the
  // stages' bands.
  EXPECT_FLOAT_EQ(holder->localPosition().y, 7);  // half way through the camera band
  scene->SetValue(50, false);
  EXPECT_FLOAT_EQ(holder->localPosition().y, 12);
}

TEST(TossUpBands, LookupsAreHalfOpenCachedAndFallBackToTheDefault) {
  TossUpStageTimeDataGroup group;
  // 99 marks the default, so an answer can be told from the packs' 1, 2 and 3.
  group.defaultStageTimeDataPack.multiple = 99;
  EXPECT_EQ(group.currentStageTimeDataPack(), nullptr);
  EXPECT_EQ(group.Item(0.3f), &group.defaultStageTimeDataPack);  // an empty list answers the default
  // The fields are lower bound, upper bound, multiple, shortest and longest time. The second and
  // third bands overlap from 2 to 3, and the lookups below depend on their order because each one
  // starts from the cached pack.
  group.stageTimePacks = {{0, 1, 1, 1, 2}, {1, 3, 2, 1, 2}, {2, 5, 3, 1, 2}};
  EXPECT_FLOAT_EQ(group.Item(0.5f)->multiple, 1);
  EXPECT_FLOAT_EQ(group.Item(1)->multiple, 2);   // the first band ends before 1
  EXPECT_FLOAT_EQ(group.Item(2.5f)->multiple, 2);  // overlapping bands: the cached one holds
  EXPECT_FLOAT_EQ(group.Item(3)->multiple, 3);
  EXPECT_EQ(group.currentStageTimeDataPack(), &group.stageTimePacks[2]);
  EXPECT_FLOAT_EQ(group.Item(7)->multiple, 99);
  EXPECT_EQ(group.currentStageTimeDataPack(), &group.defaultStageTimeDataPack);

  TossUpStageTimeDataPack time{0, 1, 10, 1.5f, 3};
  // The time is the argument times the multiple, held between the two times: 0.05 × 10 = 0.5 rises
  // to 1.5, 0.2 × 10 = 2 stays, and 90 drops to 3.
  EXPECT_FLOAT_EQ(time.TossTime(0.05f), 1.5f);
  EXPECT_FLOAT_EQ(time.TossTime(0.2f), 2);
  EXPECT_FLOAT_EQ(time.TossTime(9), 3);
  TossUpStageTimeDataPack broken{0, 1, 1, 0, -2};  // zero and reversed times still give a flight that ends
  EXPECT_GT(broken.TossTime(0.5f), 0);

  TossUpStageRecordDataPack record;
  record.minValue = 2;
  record.maxValue = 4;
  record.speed = 100;
  EXPECT_FLOAT_EQ(record.GetSpeed(3), 100);
  EXPECT_FLOAT_EQ(record.distance(), 2);
  record.type = TossUpStageRecordDataType::Curve;
  record.curve = Line(0, 2);
  // (2.5 - 2) / 2 = 0.25, where the curve reads 0.5, so the speed is 50. At 3.9 the curve reads
  // 1.9, which counts as 1.
  EXPECT_NEAR(record.GetSpeed(2.5f), 50, 1e-3f);
  EXPECT_NEAR(record.GetSpeed(3.9f), 100, 1e-3f);  // the curve's factor is clamped to 1
  record.maxValue = record.minValue;                // an empty band reads the curve at its start
  EXPECT_NEAR(record.GetSpeed(3), 0, 1e-3f);
}
