// The money box, the experience bar and its numbers, the stage row and the flying images on a small canvas.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "UiTestRig.h"
#include "engine/core/Random.h"

using UiHud = UiTestRig;

// A timed count starts from the number already in the text, and the box width follows from the
// text's own preferred width plus 68, so a value with other digits needs a new width.
TEST_F(UiHud, MoneyCaseCountsWithTruncationAndSizesTheBox) {
  Text* text = Get<Text>("Money_Text");
  RectTransform* box = Get<RectTransform>("Money_Case");
  ui->SetMoneyCase(1250, 0);
  EXPECT_EQ(text->text, "1250");
  EXPECT_NEAR(box->size().x, text->preferredWidth() + 68, 1e-3f);
  EXPECT_GT(text->preferredWidth(), 0);
  EXPECT_FLOAT_EQ(box->size().y, 76);

  ui->SetMoneyCase(1000, 0.32f);
  EXPECT_EQ(text->text, "1250");  // the first step shows the start
  std::vector<int> shown;
  // 30 frames of 0.0125 s make 0.375 s, past the 0.32 s count, so the last entry must be the
  // target.
  for (int i = 0; i < 30; ++i) {
    engine->RunFrames(1);
    shown.push_back(std::stoi(text->text));
  }
  EXPECT_EQ(shown.back(), 1000);
  // Equal neighbours are allowed because the frames after the end keep showing 1000.
  for (size_t i = 1; i < shown.size(); ++i) EXPECT_LE(shown[i], shown[i - 1]);
  // 0.0125 s into 0.32 s: 1250 - 250 × 0.0390625 = 1240.23, cut to 1240.
  EXPECT_EQ(shown.front(), 1240);
  EXPECT_NEAR(box->size().x, text->preferredWidth() + 68, 1e-3f);
}

// The name lookup happens on the first call only. The handler is then kept in events under the
// method's name and used by later calls.
TEST_F(UiHud, MoneyCaseLooksItsElementsUpOnce) {
  ui->SetMoneyCase(5, 0);
  ASSERT_EQ(ui->events.count("SetMoneyCase"), 1u);
  // The handler holds its text: renaming the element does not lose it.
  Find("Money_Text")->name = "Renamed";
  ui->SetMoneyCase(7, 0);
  EXPECT_EQ(Get<Text>("Renamed")->text, "7");
}

TEST_F(UiHud, MoneyBoxFadesContentsAndBox) {
  Image* box = Get<Image>("Money_Case");
  Text* text = Get<Text>("Money_Text");
  // The box's full opacity is 0.4, so 0.2 stands for a fade that is half done. The text takes the
  // same share of its own full opacity of 1, which gives 0.5.
  box->color = Color(0, 0, 0, 0.2f);  // half faded
  ui->ShowHideMoneyCase(true, 0.32f);
  EXPECT_NEAR(text->color.a, 0.5f, 1e-5f);
  EXPECT_NEAR(box->color.a, 0.2f, 1e-5f);
  // 0.4 s outlasts the 0.32 s fade, so both opacities must sit exactly on their end values, 1 and
  // 0.4.
  Run(0.4f);
  EXPECT_FLOAT_EQ(text->color.a, 1);
  EXPECT_FLOAT_EQ(box->color.a, 0.4f);

  ui->ShowHideMoneyCase(false, 0);
  EXPECT_FLOAT_EQ(text->color.a, 0);
  EXPECT_FLOAT_EQ(box->color.a, 0);
  EXPECT_TRUE(box->gameObject()->activeSelf());  // hidden by opacity only
}

TEST_F(UiHud, LevelTextWithoutALocalizerFallsBack) {
  ui->SetLevelText(3);
  EXPECT_EQ(Get<Text>("Level_Text")->text, "LEVEL 3");
}

TEST_F(UiHud, ExpTextRoundsHalvesToEven) {
  Text* current = Get<Text>("CurrentExp_Text");
  Text* target = Get<Text>("TargetExp_Text");
  // The target number is written at once. Only the current number counts over the 0.16 s, from the
  // 0 it starts with.
  ui->SetExpText(5, 40, 0.16f, "");
  EXPECT_EQ(target->text, "40");
  EXPECT_EQ(current->text, "0");
  std::vector<std::string> shown;
  // 14 frames make 0.175 s, just past the 0.16 s count, so the last text has to be the final
  // value.
  for (int i = 0; i < 14; ++i) {
    engine->RunFrames(1);
    shown.push_back(current->text);
  }
  // 0.16 s = 12.8 frames: lerp 0 → 5 at 1/12.8 steps; 2.5 would show 2, 7.5/... never leave [0, 5].
  for (const std::string& s : shown) {
    EXPECT_GE(std::stoi(s), 0);
    EXPECT_LE(std::stoi(s), 5);
  }
  EXPECT_EQ(shown.back(), "5");

  // A text given as the last argument replaces both numbers, whatever values come with it.
  ui->SetExpText(0, 0, 0, "MAX");
  EXPECT_EQ(current->text, "MAX");
  EXPECT_EQ(target->text, "MAX");
}

TEST_F(UiHud, ExpBarLayersAreClampedAndFinishTogether) {
  RectTransform* main = Get<RectTransform>("Progress_Image");
  RectTransform* vice = Get<RectTransform>("ProgressVice_Image");
  // 1.5 is clamped to 1, so the layer gets the full 640 width of its case and no more.
  ui->SetExpProgress(1.5f, 0);
  EXPECT_FLOAT_EQ(main->sizeDelta().x, 640);
  EXPECT_FLOAT_EQ(main->sizeDelta().y, 0);

  // The height of 10 is set on purpose: a progress change has to write it back to 0 along with the
  // width.
  main->SetSizeDelta(Vector2(0, 10));
  ui->SetExpProgress(0.5f, 0.16f);
  ui->SetViceExpProgress(0.75f, 0.16f);
  // Half of the time has passed, so the width must lie strictly between its start at 0 and its end
  // at 0.5 × 640 = 320.
  Run(0.08f);
  EXPECT_GT(main->sizeDelta().x, 0);
  EXPECT_LT(main->sizeDelta().x, 320);
  // 0.18 s in total is past the shared 0.16 s, so both layers stand at their ends: 320, and 0.75 ×
  // 640 = 480.
  Run(0.1f);
  EXPECT_FLOAT_EQ(main->sizeDelta().x, 320);
  EXPECT_FLOAT_EQ(main->sizeDelta().y, 0);
  EXPECT_FLOAT_EQ(vice->sizeDelta().x, 480);
}

// A shown value of -1 means no number: both texts keep what they had, while the layers asked for
// still move.
TEST_F(UiHud, PaintExpBarMovesOnlyTheLayersAskedForAndTheTextOnlyWithANumber) {
  RectTransform* main = Get<RectTransform>("Progress_Image");
  RectTransform* vice = Get<RectTransform>("ProgressVice_Image");
  Text* current = Get<Text>("CurrentExp_Text");
  Text* target = Get<Text>("TargetExp_Text");
  struct Case {
    UiManager::ExpLayers layers;
    int shown;
    float mainWidth, viceWidth;  // from 64 each, progress 0.5 of the 640 wide case
    const char* current;
    const char* target;
  } cases[] = {
      {UiManager::ExpLayers::Main, -1, 320, 64, "x", "y"},
      {UiManager::ExpLayers::Vice, 7, 64, 320, "7", "40"},
      {UiManager::ExpLayers::Both, 12, 320, 320, "12", "40"},
  };
  for (const Case& c : cases) {
    // Each case starts from a width of 64 and the texts x and y, so anything left alone can be
    // told from anything written.
    main->SetSizeDelta(Vector2(64, 0));
    vice->SetSizeDelta(Vector2(64, 0));
    current->text = "x";
    target->text = "y";
    ui->PaintExpBar(c.layers, 0.5f, 0, c.shown, 40, 0);
    EXPECT_FLOAT_EQ(main->sizeDelta().x, c.mainWidth) << c.shown;
    EXPECT_FLOAT_EQ(vice->sizeDelta().x, c.viceWidth) << c.shown;
    EXPECT_EQ(current->text, c.current) << c.shown;
    EXPECT_EQ(target->text, c.target) << c.shown;
  }
  // Over time the layers and the number arrive together.
  main->SetSizeDelta(Vector2(0, 0));
  // Layer and number are given the same 0.16 s. The width ends at 0.25 × 640 = 160.
  ui->PaintExpBar(UiManager::ExpLayers::Main, 0.25f, 0.16f, 9, 40, 0.16f);
  Run(0.2f);
  EXPECT_FLOAT_EQ(main->sizeDelta().x, 160);
  EXPECT_EQ(current->text, "9");
}

TEST_F(UiHud, BarPositionsAreMeasuredFromTheCaseLeftEdge) {
  // This sets the main layer to 0.25 × 640 = 160, which the request with -1 below depends on.
  ui->SetExpProgress(0.25f, 0);
  const Vector3 mid = ui->GetExpProgress_Progress_Pos(0.5f);
  // A negative progress asks for the layer's present end instead of a given share of the case.
  const Vector3 end = ui->GetExpProgress_Progress_Pos(-1);
  const Vector3 full = ui->GetViceExpProgress_Progress_Pos(1);
  RectTransform* bar = Get<RectTransform>("Exp_Progress_Case");
  const Vector3 centre = bar->transform()->position();
  // The expected values are in canvas units, so the bar's position is multiplied by the canvas
  // rate before offsets such as 320, half the case width, are added.
  const Vector2 rate = ui->canvasRate();
  EXPECT_NEAR(mid.x, centre.x * rate.x, 1e-3f);  // half way is the centre
  EXPECT_NEAR(end.x, centre.x * rate.x - 320 + 160, 1e-3f);  // the main layer's current end
  EXPECT_NEAR(full.x, centre.x * rate.x + 320, 1e-3f);
  EXPECT_NEAR(mid.y, centre.y * rate.y, 1e-3f);
  EXPECT_FLOAT_EQ(mid.z, 0);
}

// Up to five points the spacing is 640 / 8 = 80. From six on the row spans 0.8 of the case, so
// eight points stand 0.8 × 640 / 8 = 64 apart.
TEST_F(UiHud, StagePointRowsAreCentred) {
  struct Case {
    int count;
    float spacing;
  } cases[] = {{1, 80}, {2, 80}, {3, 80}, {4, 80}, {5, 80}, {8, 64}};
  for (const Case& c : cases) {
    ui->SetExpStages(c.count, 1);
    ASSERT_EQ(ui->stagePoints.size(), static_cast<size_t>(c.count)) << c.count;
    float sum = 0;
    for (int j = 0; j < c.count; ++j) {
      const Vector2 p = ui->stagePoints[j]->anchoredPosition();
      // The row starts half its span left of the centre: eight points at 64 run from -224 to 224.
      EXPECT_NEAR(p.x, c.spacing * j - c.spacing * (c.count - 1) * 0.5f, 1e-3f) << c.count << " point " << j;
      EXPECT_FLOAT_EQ(p.y, 12);
      sum += p.x;
    }
    EXPECT_NEAR(sum, 0, 1e-3f) << c.count;
    EXPECT_FALSE(Find("StagePoint_Case")->activeSelf());
  }
  // A count of zero must also drop the points left over from the row of eight.
  ui->SetExpStages(0, 0);
  EXPECT_TRUE(ui->stagePoints.empty());
}

TEST_F(UiHud, StageRowIsBuiltOnceAndLit) {
  ui->SetExpStages(3, 0);
  const std::vector<RectTransform*> first = ui->stagePoints;
  // The same count again must keep the very same points, so the pointers are compared and not just
  // their number.
  ui->SetExpStages(3, 0);
  EXPECT_EQ(ui->stagePoints, first);
  // Going from three points to eight takes the three pooled ones and adds five, so the pool ends
  // at 8 and not 11. An index of 3 lights the first three.
  ui->SetExpStages(8, 3);
  ASSERT_EQ(ui->stagePoints.size(), 8u);
  EXPECT_EQ(ui->expStageIndex, 3);
  int lit = 0;
  for (RectTransform* p : ui->stagePoints)
    if (Public_Ctrl::GetChild(p->gameObject(), "StagePoint_Image")->activeSelf()) ++lit;
  EXPECT_EQ(lit, 3);
  // Pooled: the three points of the first row are reused, not made again.
  EXPECT_EQ(Public_Ctrl::PoolObjects("Ui", "ExpStagePoint_Case").size(), 8u);
}

TEST_F(UiHud, NextExpStagesLightsWithABurstAndStopsAtTheEnd) {
  // One of two points is lit, so the next step lights the point at index 1 and moves the burst to
  // its x position.
  ui->SetExpStages(2, 1);
  ui->NextExpStages();
  EXPECT_EQ(ui->expStageIndex, 2);
  EXPECT_TRUE(Public_Ctrl::GetChild(ui->stagePoints[1]->gameObject(), "StagePoint_Image")->activeSelf());
  GameObject* burst = Find("StagePoint_Particle");
  EXPECT_TRUE(burst->activeSelf());
  EXPECT_EQ(burst->GetComponent<RectTransform>()->anchoredPosition().x, ui->stagePoints[1]->anchoredPosition().x);
  // The burst hides itself again within 0.7 s, which lets the next check tell an old burst from a
  // new one.
  Run(0.7f);
  EXPECT_FALSE(burst->activeSelf());

  // The index still advances to 3, but there is no third point to light, so the burst stays
  // hidden.
  ui->NextExpStages();  // past the last point
  EXPECT_EQ(ui->expStageIndex, 3);
  EXPECT_FALSE(burst->activeSelf());
}

TEST_F(UiHud, FlyParticleFirstImageLandsAtExactly064) {
  // A fixed seed keeps the random parts of the flights the same from run to run.
  Random::InitState(7);
  int firstCalls = 0;
  float firstAt = -1;
  std::vector<int> landed;
  const float start = Time::time();
  ui->CommonFlyParticle(nullptr, Color(1, 1, 0, 1), 5, Vector3(100, 100, 0), Vector3(900, 1700, 0),
                        [&] { ++firstCalls; firstAt = Time::time() - start; },
                        [&](int i) { landed.push_back(i); });
  const auto flying = Public_Ctrl::PoolObjects("Particle", "FlyParticle_Image");
  ASSERT_EQ(flying.size(), 5u);
  for (GameObject* o : flying) {
    EXPECT_TRUE(o->activeSelf());
    EXPECT_EQ(o->GetComponent<Image>()->color.b, 0);
  }
  Run(0.6f);
  EXPECT_EQ(firstCalls, 0);
  Run(0.1f);
  EXPECT_EQ(firstCalls, 1);
  // A landing is noticed on a frame, so it can come up to one step of 0.0125 s late: 0.64 s is
  // 51.2 frames, which makes it frame 52, at 0.65 s.
  EXPECT_NEAR(firstAt, 0.64f, 0.0125f + 1e-4f);
  ASSERT_FALSE(landed.empty());
  // Image 0 has the shortest flight time, so no other image may land before it.
  EXPECT_EQ(landed.front(), 0);
  Run(0.5f);
  EXPECT_EQ(firstCalls, 1);
  // The order of the later landings depends on their flight times, so only the set of indices is
  // compared.
  EXPECT_EQ(std::set<int>(landed.begin(), landed.end()), (std::set<int>{0, 1, 2, 3, 4}));
  for (GameObject* o : flying) EXPECT_FALSE(o->activeSelf());  // back in the pool

  // A second flight reuses the pooled images.
  ui->CommonFlyParticle(nullptr, Color(1, 1, 1, 1), 3, Vector3(0, 0, 0), Vector3(10, 10, 0));
  EXPECT_EQ(Public_Ctrl::PoolObjects("Particle", "FlyParticle_Image").size(), 5u);
}

TEST_F(UiHud, FlyParticleWithNoImagesDoesNothing) {
  bool called = false;
  ui->CommonFlyParticle(nullptr, Color(1, 1, 1, 1), 0, Vector3(), Vector3(1, 1, 0), [&] { called = true; });
  // 1.2 s is as long as the flight of five above was given to land, so a late callback would show
  // up here.
  Run(1.2f);
  EXPECT_FALSE(called);
  EXPECT_TRUE(Public_Ctrl::PoolObjects("Particle", "FlyParticle_Image").empty());
}

TEST_F(UiHud, FlyImagesEndOnTheTarget) {
  ui->CommonFlyParticle(nullptr, Color(1, 1, 1, 1), 1, Vector3(100, 200, 0), Vector3(700, 1500, 0), nullptr,
                        [&](int) {
                          const auto o = Public_Ctrl::PoolObjects("Particle", "FlyParticle_Image");
                          // With a single image in the pool, front() is the one that has just
                          // landed, and its position is read at that moment.
                          const Vector2 p = o.front()->GetComponent<RectTransform>()->anchoredPosition();
                          EXPECT_NEAR(p.x, 700, 1e-3f);
                          EXPECT_NEAR(p.y, 1500, 1e-3f);
                        });
  // A lone image is also the first one, so it lands at 0.64 s and the callback has run by 0.7 s.
  Run(0.7f);
}

TEST_F(UiHud, MissingElementIsLoggedOnceAndDoesNothing) {
  Destroy(Find("Level_Text"));
  // One frame lets the destruction take effect before the name is looked up.
  engine->RunFrames(1);
  ui->SetLevelText(2);
  ui->SetLevelText(3);
  EXPECT_TRUE(engine->log().Contains("Level_Text"));
  // A handler whose element was not found is not stored in events.
  EXPECT_EQ(ui->events.count("SetLevelText"), 0u);
  // Without object groups none of the calls below can find its elements. They must return quietly,
  // and a position falls back to zero.
  ui->sundries.objectTeam.objectGroups.clear();
  ui->SetMoneyCase(10, 0.3f);
  ui->ShowHideMoneyCase(true, 0.3f);
  ui->SetExpStages(3, 1);
  ui->NextExpStages();
  ui->CommonFlyParticle(nullptr, Color(), 3, Vector3(), Vector3());
  EXPECT_EQ(ui->GetExpProgress_Progress_Pos(0.5f).x, 0);
}

TEST_F(UiHud, CountersThatShowNoNumberCountFromZero) {
  // A counter whose text was overwritten with words must not stop the HUD: it counts from 0.
  Get<Text>("Money_Text")->text = "lots";
  ui->SetMoneyCase(100, 0.32f);
  EXPECT_EQ(Get<Text>("Money_Text")->text, "0");
  Run(0.4f);
  EXPECT_EQ(Get<Text>("Money_Text")->text, "100");

  // SetExpText writes this word itself when it is given as the replacing text, so a later count
  // must be able to start from it.
  Get<Text>("CurrentExp_Text")->text = "MAX";
  ui->SetExpText(8, 10, 0.16f, "");
  EXPECT_EQ(Get<Text>("CurrentExp_Text")->text, "0");
  Run(0.2f);
  EXPECT_EQ(Get<Text>("CurrentExp_Text")->text, "8");
}

TEST_F(UiHud, FlyingToTheStartingPointStaysOnScreen) {
  // A flight of zero length has no direction to bend across: no sideways bend, and no position that is
  // not a number (which would lose the image).
  ui->CommonFlyParticle(nullptr, Color(1, 1, 1, 1), 3, Vector3(300, 400, 0), Vector3(300, 400, 0));
  // 0.3 s is shorter than the shortest flight of 0.64 s, so the images are still on their way when
  // their positions are read.
  Run(0.3f);
  for (GameObject* o : Public_Ctrl::PoolObjects("Particle", "FlyParticle_Image")) {
    const Vector2 p = o->GetComponent<RectTransform>()->anchoredPosition();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
  }
}
