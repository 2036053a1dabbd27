// The mode instruments on the real canvas: the gauge's pointer and bands, the bar's bands, the speed
// lines, the rainbow and the show/hide fades.
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "data/StagePack.h"
#include "scenario/scenario_rig.h"
#include "util/Public_Ctrl.h"

using scenario::Game;

namespace {

// Starts a fresh game for each test, calls the UiManager setters directly and reads the resulting
// angles, fills, positions and opacities from the canvas objects. A duration of 0 takes effect
// within the call, while a longer one advances only as game->Run steps frames. Bands are pooled
// objects, so tests reach them through Public_Ctrl by group and name.
struct Hud : ::testing::Test {
  void SetUp() override {
    game = std::make_unique<Game>("", 2, scenario::RecordAfterTutorial());
    ASSERT_TRUE(game->loaded());
    game->Run(3);
    ui = game->ui();
    ASSERT_NE(ui, nullptr);
  }
  GameObject* Find(const char* name) { return ui->GetElement("Panel", "Game", name, "test"); }
  std::unique_ptr<Game> game;
  UiManager* ui = nullptr;
};

}  // namespace

TEST_F(Hud, GaugePointerTurnsFromPlusToMinusSixtyAndStaysAtTheEnds) {
  GameObject* arrow = Find("Arrow_Case");
  ASSERT_NE(arrow, nullptr);
  struct Case {
    // The angle is 60 - 120 × progress, with progress held to 0..1, so -1 gives 60 and 2 gives
    // -60.
    float progress, degrees;
  } cases[] = {{0, 60}, {1, -60}, {0.5f, 0}, {-1, 60}, {2, -60}};
  for (const auto& c : cases) {
    ui->SetForceArrow_1(c.progress);
    float z = arrow->transform()->eulerAngles().z;
    // Angles can come back as 0..360; 300 is folded to -60 before comparing.
    if (z > 180) z -= 360;
    EXPECT_NEAR(z, c.degrees, 1e-3f) << c.progress;
  }
}

TEST_F(Hud, BandsAtOnceTakeTheirPlaceOnBarAndGauge) {
  ui->SetStage_1(StagePack("good", 0.25f, 0.5f, Color(0, 1, 0, 1)), 0);
  std::vector<GameObject*> gaugeBands = Public_Ctrl::PoolObjects("Game", "Stage_1");
  ASSERT_EQ(gaugeBands.size(), 1u);
  Image* band = gaugeBands[0]->GetComponent<Image>();
  float z = band->transform()->localEulerAngles().z;
  if (z > 180) z -= 360;
  // A band turns by its start times -120, here 0.25 × -120 = -30, in local angles. This is not the
  // pointer's scale, which gives 30 at 0.25.
  EXPECT_NEAR(z, -30, 1e-3f);
  // A band as long as the whole gauge would fill 0.666 of its image, so the fill is the band's
  // length times that.
  EXPECT_NEAR(band->fillAmount, 0.25f * 0.666f, 1e-5f);
  EXPECT_EQ(band->color.g, 1);

  ui->SetStage_0(StagePack("good", 0.6f, 0.8f, Color(0, 1, 0, 1)), 0);
  std::vector<GameObject*> barBands = Public_Ctrl::PoolObjects("Game", "Stage_0");
  ASSERT_EQ(barBands.size(), 1u);
  RectTransform* strip = Find("Force_Progress_Strip_Case")->GetComponent<RectTransform>();
  RectTransform* rt = barBands[0]->GetComponent<RectTransform>();
  float h = strip->size().y;
  // Bar bands are placed in fractions of the strip's height: the start sets the position, and the
  // length, 0.8 - 0.6, sets the height.
  EXPECT_NEAR(rt->anchoredPosition().y, 0.6f * h, 1e-3f);
  EXPECT_NEAR(rt->size().y, 0.2f * h, 1e-3f);
}

TEST_F(Hud, AGaugeBandHiddenWhileGrowingStopsAndItsImageRestartsFresh) {
  ui->SetStage_1(StagePack("good", 0.5f, 1.0f, Color::white()), 0.32f);
  std::vector<GameObject*> bands = Public_Ctrl::PoolObjects("Game", "Stage_1");
  ASSERT_EQ(bands.size(), 1u);
  Image* band = bands[0]->GetComponent<Image>();
  game->Run(5);
  float grown = band->fillAmount;
  EXPECT_GT(grown, 0);
  // The full fill would be 0.5 × 0.666 = 0.333, so the band is caught while still growing.
  EXPECT_LT(grown, 0.333f);
  Public_Ctrl::HideGroup("Game", "Stage_1");
  game->Run(5);
  EXPECT_FLOAT_EQ(band->fillAmount, grown);  // the run stopped at its next step
  ui->SetStage_1(StagePack("perfect", 0, 0.5f, Color::white()), 0.32f);
  EXPECT_EQ(Public_Ctrl::PoolObjects("Game", "Stage_1").size(), 1u);  // the same image, recycled
  game->Run(60);
  // The recycled image must end at the new band's fill, undisturbed by the run that was cut short.
  EXPECT_NEAR(band->fillAmount, 0.5f * 0.666f, 1e-4f);
}

TEST_F(Hud, SpeedLinesStayActiveWhenHiddenAndTheRainbowClamps) {
  Image* lines = ui->GetElement<Image>("Panel", "Public", "SpeedLine_Anime", "test");
  ASSERT_NE(lines, nullptr);
  ui->SetSpeedLine(true, 0);
  EXPECT_EQ(lines->color.a, 1);
  ui->SetSpeedLine(false, 0);
  // Hiding works through opacity alone, so the object must not be switched off.
  EXPECT_TRUE(lines->gameObject()->activeSelf());
  EXPECT_EQ(lines->color.a, 0);

  RectTransform* rainbow = ui->GetElement<RectTransform>("SceneObject", "BackUi", "Rainbow_Image", "test");
  ASSERT_NE(rainbow, nullptr);
  ui->RunRainbow(1);
  float atOne = rainbow->anchoredPosition().y;
  EXPECT_NEAR(atOne, -2 * rainbow->size().y, 1e-3f);
  ui->RunRainbow(2);
  // Exact equality holds because 2 is clamped to 1 and gives the same position.
  EXPECT_EQ(rainbow->anchoredPosition().y, atOne);
}

TEST_F(Hud, ShowAndHideAtOnceLeaveOpacitiesAndAFadeStartsTransparent) {
  GameObject* strip = Find("Force_Progress_Strip_Case");
  Image* back = ui->GetElement<Image>("Panel", "Game", "Bar_Back", "test");
  ASSERT_NE(back, nullptr);
  ui->AppendPanel({"Game"});
  // A value that neither showing nor hiding would set, so an untouched opacity can be told from a
  // written one.
  back->color.a = 0.5f;
  ui->ShowHideForceProgress_0(false, 0);
  EXPECT_FALSE(strip->activeSelf());
  EXPECT_EQ(back->color.a, 0.5f);
  ui->ShowHideForceProgress_0(true, 0.32f);
  EXPECT_TRUE(strip->activeSelf());
  // The fade starts from 0 whatever the opacity was, here 0.5.
  EXPECT_EQ(back->color.a, 0);
  game->Run(40);
  EXPECT_EQ(back->color.a, 1);

  GameObject* wheel = Find("WheelSurf_Case");
  // Unlike the strip, which showing switches on, an inactive wheel stays inactive when its show is
  // asked for.
  wheel->SetActive(false);
  ui->ShowHideWheelSurfCase(true, 0.32f);
  EXPECT_FALSE(wheel->activeSelf());
}
