// The static helpers: formatting, colours, angles, curves, screen shapes, look-ups by name, text width.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "data/ValuePacks.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/Text.h"
#include "util/Public_Ctrl.h"

namespace {

// The helpers are called statically, so no Public_Ctrl component is added; each test gets only a
// fresh engine.
class Helpers : public ::testing::Test {
protected:
  void SetUp() override {
    EngineConfig config;
    config.logToStderr = false;
    engine = std::make_unique<Engine>(std::move(config));
  }
  std::unique_ptr<Engine> engine;
};

// The largest unit is never wrapped: 3725 s is 62:05 in minutes and seconds but 01:02:05 with
// hours. Two digits are a minimum width, so 360000 s gives 6000:00 and 100:00:00.
TEST_F(Helpers, TimeFormatting) {
  struct Case {
    int seconds;
    const char* symbol;
    const char* ms;
    const char* hms;
  };
  const Case cases[] = {
      {125, ":", "02:05", "00:02:05"},
      {3725, ":", "62:05", "01:02:05"},
      {0, ":", "00:00", "00:00:00"},
      {59, "-", "00-59", "00-00-59"},
      {360000, ":", "6000:00", "100:00:00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Public_Ctrl::IntToMS(c.seconds, c.symbol), c.ms) << c.seconds;
    EXPECT_EQ(Public_Ctrl::IntToHMS(c.seconds, c.symbol), c.hms) << c.seconds;
  }
}

// Stamps are whole seconds since 1970 in UTC, as decimal text. The 2024 case falls on a leap day.
TEST_F(Helpers, TimeStamps) {
  EXPECT_EQ(Public_Ctrl::GetTimeStampByTime(1970, 1, 1, 0, 0, 0), "0");
  EXPECT_EQ(Public_Ctrl::GetTimeStampByTime(2000, 1, 1, 0, 0, 0), "946684800");
  EXPECT_EQ(Public_Ctrl::GetTimeStampByTime(2024, 2, 29, 12, 30, 15), "1709209815");
  const long long now = std::stoll(Public_Ctrl::GetTimeStamp());
  // 1.7 billion seconds is a moment in November 2023, a lower bound for any correctly set clock.
  EXPECT_GT(now, 1'700'000'000LL);
  // The local stamp differs from UTC by the zone offset: whole quarter hours, at most 14 hours.
  const long long local = std::stoll(Public_Ctrl::GetLocalTimeStamp());
  // The 2 extra seconds allow for the clock moving on between the two calls.
  EXPECT_LE(std::llabs(local - now), 14 * 3600 + 2);
}

// The prefix may be "#", "0x" or absent, and letter case does not matter. Six digits mean full
// alpha; text that cannot be read gives white.
TEST_F(Helpers, HexColours) {
  struct Case {
    const char* hex;
    Color color;
  };
  const Case cases[] = {
      {"#FF000080", Color(1, 0, 0, 128 / 255.0f)},
      {"0x00FF00", Color(0, 1, 0, 1)},
      {"0000ff", Color(0, 0, 1, 1)},
      {"#12", Color::white()},        // too short: not a colour
      {"#GG0000", Color::white()},
  };
  for (const Case& c : cases) {
    const Color got = Public_Ctrl::HexToColor(c.hex);
    EXPECT_FLOAT_EQ(got.r, c.color.r) << c.hex;
    EXPECT_FLOAT_EQ(got.g, c.color.g) << c.hex;
    EXPECT_FLOAT_EQ(got.b, c.color.b) << c.hex;
    EXPECT_FLOAT_EQ(got.a, c.color.a) << c.hex;
  }
  EXPECT_EQ(Public_Ctrl::ColorToHex(Color(1, 0, 0, 128 / 255.0f)), "FF000080");
  // Output has no prefix and always includes alpha. 0.5 * 255 is 127.5, which is rounded up to
  // 128, hex 80.
  EXPECT_EQ(Public_Ctrl::ColorToHex(Color(0, 1, 0.5f, 1)), "00FF80FF");
}

// GetAngle_360 counts one way round, so swapping the vectors turns 90 into 270. GetAngle is signed
// around the axis given last, so the same swap gives -90.
TEST_F(Helpers, Angles) {
  EXPECT_FLOAT_EQ(Public_Ctrl::GetAngle_360(Vector3(1, 0, 0), Vector3(2, 0, 0)), 360) << "parallel: 360, not 0";
  EXPECT_NEAR(Public_Ctrl::GetAngle_360(Vector3(1, 0, 0), Vector3(0, 1, 0)), 90, 1e-4);
  EXPECT_NEAR(Public_Ctrl::GetAngle_360(Vector3(0, 1, 0), Vector3(1, 0, 0)), 270, 1e-4);
  EXPECT_NEAR(Public_Ctrl::GetAngle(Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1)), 90, 1e-4);
  EXPECT_NEAR(Public_Ctrl::GetAngle(Vector3(0, 1, 0), Vector3(1, 0, 0), Vector3(0, 0, 1)), -90, 1e-4);
}

TEST_F(Helpers, CurvesAndLines) {
  // A parabola through 0 and XRightValue with its top at the middle.
  EXPECT_FLOAT_EQ(Public_Ctrl::QuadraticFunctionGetY(0, 3, 4), 0);
  EXPECT_FLOAT_EQ(Public_Ctrl::QuadraticFunctionGetY(2, 3, 4), 3);
  EXPECT_FLOAT_EQ(Public_Ctrl::QuadraticFunctionGetY(4, 3, 4), 0);
  // Slope times X plus offset: 3 * 2 + 1 = 7.
  EXPECT_FLOAT_EQ(Public_Ctrl::LinearFunctionGetY(2, 3, 1), 7);
  // The sine starts at its low point: initY - lengthY / 2 at X = 0.
  EXPECT_NEAR(Public_Ctrl::SinFunctionGetY(0, 0, 1, 2, 4), -1, 1e-5);
  // A height of zero gives NaN, so callers must not use the result as a position unchecked.
  EXPECT_TRUE(std::isnan(Public_Ctrl::SinFunctionGetY(0, 0, 1, 0, 4)));
  // At t = 0.5 the weights are 0.25, 0.5 and 0.25: x = 0.5 * 1 + 0.25 * 2 = 1 and y = 0.5 * 2 = 1.
  const Vector3 mid = Bezier::GetTriangleBezierByT(Vector3(0, 0, 0), Vector3(1, 2, 0), Vector3(2, 0, 0), 0.5f);
  EXPECT_FLOAT_EQ(mid.x, 1);
  EXPECT_FLOAT_EQ(mid.y, 1);
  // t is clamped to 1, so 7 gives the end point.
  EXPECT_EQ(Bezier::GetTriangleBezierByT(Vector3(0, 0, 0), Vector3(1, 2, 0), Vector3(2, 0, 0), 7), Vector3(2, 0, 0));
  // The point is projected at a right angle onto the line. A line of zero length has no direction,
  // so the next case expects its start point.
  EXPECT_EQ(Public_Ctrl::GetPoont(Vector3(1, 5, 0), Vector3(0, 0, 0), Vector3(4, 0, 0)), Vector3(1, 0, 0));
  EXPECT_EQ(Public_Ctrl::GetPoont(Vector3(1, 5, 0), Vector3(2, 2, 2), Vector3(2, 2, 2)), Vector3(2, 2, 2));
  EXPECT_EQ(Public_Ctrl::JudgePointNearLineDirection(Vector3(0, 0, 1), Vector3(0, 0, 0), Vector3(1, 0, 0)), -1);
  EXPECT_EQ(Public_Ctrl::JudgePointNearLineDirection(Vector3(0, 0, -1), Vector3(0, 0, 0), Vector3(1, 0, 0)), 1);
  EXPECT_EQ(Public_Ctrl::JudgePointNearLineDirection(Vector3(3, 0, 0), Vector3(0, 0, 0), Vector3(1, 0, 0)), 0);
}

TEST_F(Helpers, ThrowVelocity) {
  // Starts with values that cannot be the answer, so a call that leaves it untouched fails the
  // checks below.
  Vector3 v(9, 9, 9);
  // 45 degrees over 10 units of flat ground under g = -10: speed sqrt(50) forward and up.
  ASSERT_TRUE(Public_Ctrl::PlayPhysicsParabolic(Vector3(), Vector3(), Vector3(0, 0, 10), 45, -10, v));
  EXPECT_NEAR(v.y, std::sqrt(50.0f), 1e-3);
  EXPECT_NEAR(v.z, std::sqrt(50.0f), 1e-3);
  // A target above the line of the throw cannot be reached: nothing changes.
  Vector3 kept(1, 2, 3);
  // At 45 degrees the line of the throw is only 10 high at distance 10, and the target is at 20.
  EXPECT_FALSE(Public_Ctrl::PlayPhysicsParabolic(Vector3(), Vector3(), Vector3(0, 20, 10), 45, -10, kept));
  EXPECT_EQ(kept, Vector3(1, 2, 3));
}

TEST_F(Helpers, RandomPositionsStayInTheRing) {
  for (int i = 0; i < 200; ++i) {
    const Vector3 flat = Public_Ctrl::GetRandomPos(2, 5, false);
    EXPECT_EQ(flat.y, 0);
    const float d = flat.magnitude();
    // A zero vector is accepted as a result, so the inner radius is checked for other results
    // only.
    if (d > 0) {
      EXPECT_GE(d, 2 - 1e-4);
      EXPECT_LE(d, 5 + 1e-4);
    }
    // With the last argument true only the outer radius is checked, with a little room for
    // rounding.
    EXPECT_LE(Public_Ctrl::GetRandomPos(2, 5, true).magnitude(), 5 + 1e-4);
  }
}

// The ratio is width over height, so a longer phone has a smaller one: 9:19.5 is about 0.46, 9:16
// is 0.5625 and 3:4 is 0.75.
TEST_F(Helpers, ScreenShapes) {
  struct Case {
    float w, h;
    ScreenModel model;
  };
  const Case cases[] = {{9, 16, ScreenModel::Normal}, {9, 19.5f, ScreenModel::Long}, {3, 4, ScreenModel::Short},
                        {1080, 1920, ScreenModel::Normal}};
  for (const Case& c : cases) EXPECT_EQ(Public_Ctrl::ScreenModelByRatio(c.w / c.h), c.model) << c.w << ":" << c.h;
  EXPECT_EQ(Public_Ctrl::screenModel(), ScreenModel::Normal) << "the desktop screen is 1080x1920";
}

TEST_F(Helpers, WeightedPickNeverTakesAZeroWeight) {
  StringIntGroup group;
  // The weights are 1, 0 and 3, so of 400 picks about 100 should be "a" and 300 "c".
  group.stringIntPacks = {{"a", 1, 0}, {"b", 0, 0}, {"c", 3, 0}};
  int a = 0, c = 0;
  for (int i = 0; i < 400; ++i) {
    const std::string pick = Public_Ctrl::GetRateInStringIntGroup(group);
    ASSERT_NE(pick, "b");
    (pick == "a" ? a : c)++;
  }
  // The bound is far below the expected 100, so chance practically never fails the test.
  EXPECT_GT(a, 40);
  EXPECT_GT(c, a);
  // With nothing to pick from, the result is an empty string.
  EXPECT_EQ(Public_Ctrl::GetRateInStringIntGroup(StringIntGroup{}), "");
}

TEST_F(Helpers, LookUpsByName) {
  // Panel
  //   Menu
  //     Title (inactive)
  //   Game
  //     Title
  //     Panel
  GameObject* panel = GameObject::Create("Panel");
  GameObject* menu = GameObject::Create("Menu", panel);
  GameObject* menuTitle = GameObject::Create("Title", menu);
  GameObject* game = GameObject::Create("Game", panel);
  GameObject* gameTitle = GameObject::Create("Title", game);
  GameObject* inner = GameObject::Create("Panel", game);
  // The hidden title comes first in the walk, so a search that passed over inactive objects would
  // return the one under Game.
  menuTitle->SetActive(false);

  EXPECT_EQ(Public_Ctrl::GetChild(panel, "Title"), menuTitle) << "depth first, inactive ones too";
  // The third argument names the object the match has to lie under, which gets past the earlier
  // Title.
  EXPECT_EQ(Public_Ctrl::GetChild(panel, "Title", "Game"), gameTitle);
  EXPECT_EQ(Public_Ctrl::GetChild(panel, "Panel"), panel) << "the root itself can match";
  EXPECT_EQ(Public_Ctrl::GetChild(panel, "Panel", "Game"), inner);
  EXPECT_EQ(Public_Ctrl::GetChild(panel, "Nothing"), nullptr);
  EXPECT_EQ(Public_Ctrl::GetChild(nullptr, "Title"), nullptr);

  // With true the siblings of the opened child are hidden; with false, as in the next call, they
  // keep their state.
  EXPECT_EQ(Public_Ctrl::OpenOnceChild(panel, "Game", true), game);
  EXPECT_TRUE(game->activeSelf());
  EXPECT_FALSE(menu->activeSelf());
  EXPECT_EQ(Public_Ctrl::OpenOnceChild(panel, "Menu", false), menu);
  EXPECT_TRUE(game->activeSelf());
  EXPECT_EQ(Public_Ctrl::OpenOnceChild(menuTitle, "Menu", true), nullptr) << "no children";

  // Unlike OpenOnceChild this takes a list: named children are opened and the others closed.
  EXPECT_EQ(Public_Ctrl::OpenOnlyChilds(panel, {"Menu"}), menu);
  EXPECT_TRUE(menu->activeSelf());
  EXPECT_FALSE(game->activeSelf());
  EXPECT_EQ(Public_Ctrl::OpenOnlyChilds(panel, {}), nullptr);
  EXPECT_TRUE(menu->activeSelf()) << "an empty list changes nothing";

  Public_Ctrl::CloseChild(panel, {"Menu", "Game"});
  EXPECT_FALSE(menu->activeSelf());
}

// Every character 10 pixels wide at any size, so widths are plain counts.
class FixedAdvance : public FontMetrics {
public:
  // The advance grows with the pixel size: 10 at size 20 and 20 at size 40, so two characters at
  // 40 measure 40.
  float Advance(const Font*, int pixelSize, char32_t) override { return 10.0f * static_cast<float>(pixelSize) / 20.0f; }
  float LineHeight(const Font*, int) override { return 20; }
  float Ascent(const Font*, int) override { return 16; }
};

// Tags add no width, so "12" and "34" around a colour tag give 4 * 10 = 40.
TEST_F(Helpers, TextWidthSkipsTagsAndSumsAdvances) {
  struct Case {
    const char* text;
    int fontSize;
    float width;
  };
  const Case cases[] = {
      {"1234", 20, 40},
      {"<color=#FFD700>12</color>34", 20, 40},
      {"<b>金币</b>", 40, 40},   // two characters at twice the size
      {"a<b", 20, 30},           // a "<" without a ">" is a character
      {"", 20, 0},
  };
  GameObject* go = GameObject::Create("Money_Text");
  Text* text = go->AddComponent<Text>();
  FixedAdvance metrics;
  for (const Case& c : cases) {
    text->text = c.text;
    text->fontSize = c.fontSize;
    EXPECT_FLOAT_EQ(Public_Ctrl::GetTextWidth(text, metrics), c.width) << c.text;
  }
  // A null text measures 0 instead of failing.
  EXPECT_EQ(Public_Ctrl::GetTextWidth(nullptr, metrics), 0);
}

}  // namespace
