// Every screen a player meets, on every phone shape, in every language, checked by the game's own layout
// check (the state dump's "layoutProblems"): no two controls overlap, none sits under the banner, no text
// leaves the screen, spills out of its control or is drawn below the readable size.
//
// One game is loaded per shape and language and walked through the screens in the order a player meets
// them: the menu, the settings and rating popups, each mode's game screen, the revive offer, the lost
// game's settlement, a won game's TossUp (its flags low and high), the won settlement with its advert
// button, the prize wheel and the level-up show. Each shape is its own test case, so they run side by side;
// one of them has a notch and a home bar (safe-area insets), which the check keeps controls and texts out of.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "autoplay/Autoplay.h"
#include "scenario/scenario_rig.h"
#include "ui/LayoutCheck.h"
#include "ui/ModeRow_Ctrl.h"

using scenario::Game;

namespace {

struct Shape {
  int w, h;
  int safeTop = 0, safeBottom = 0;  // safe-area insets, screen pixels
};

std::string Name(SystemLanguage l) {
  return l == SystemLanguage::Chinese ? "zh" : l == SystemLanguage::Thai ? "th" : "en";
}

class LayoutTable : public ::testing::TestWithParam<Shape> {
protected:
  // The problems of the screen shown now, under the screen's name.
  void Check(Game& game, const std::string& screen) {
    std::vector<LayoutProblem> problems = game.ui()->LayoutProblems();
    counts_.push_back({screen, problems.size()});
    std::ostringstream all;
    for (const LayoutProblem& p : problems)
      all << "\n  " << p.kind << " " << p.path << (p.with.empty() ? "" : " / " + p.with) << " (" << p.detail << ")";
    EXPECT_TRUE(problems.empty()) << screen << ":" << all.str();
  }

  bool InMenu(Game& game) { return game.gm()->gameState == GameState::Idle && game.PanelUp("Menu"); }

  // Back to the idle menu the way the settlement's return control goes.
  void BackToMenu(Game& game) {
    game.gm()->GameBackToMenu();
    EXPECT_TRUE(game.RunUntil([&] { return InMenu(game); }, 800));
    game.Run(20);
  }

  void Walk(Shape shape, SystemLanguage lang) {
    // The insets arrive after the scene is loaded, as a platform tells them.
    auto insets = [shape] { Engine::Current()->SetSafeArea(shape.safeTop, shape.safeBottom); };
    Game game("", 7, scenario::RecordAfterTutorial(), "", insets, {shape.w, shape.h}, lang);
    ASSERT_TRUE(game.loaded());
    ASSERT_TRUE(game.RunUntil([&] { return InMenu(game); }, 600));
    game.Run(60);
    Check(game, "menu");

    for (const char* popup : {"Option", "Score"}) {
      game.ui()->OpenPopup(popup);
      game.Run(60);
      Check(game, std::string(popup) == "Option" ? "settings" : "rating");
      game.ui()->ClosePopup();
      game.Run(60);
    }

    for (const char* mode : {"Arrow", "Rhythm_0", "WheelSurf"}) {
      ASSERT_TRUE(ModeRow_Ctrl::StartMode(mode == std::string("WheelSurf") ? "WheelSurf " : mode)) << mode;
      game.Run(120);
      Check(game, mode == std::string("WheelSurf") ? "wheel" : std::string("game ") + mode);
      BackToMenu(game);
    }

    // A lost game: the game screen, the revive offer once its give-up control shows, the settlement.
    Autoplay* bot = game.bot();
    ASSERT_NE(bot, nullptr);
    ASSERT_TRUE(ModeRow_Ctrl::StartMode("AutoArrow"));
    game.Run(60);
    Check(game, "game AutoArrow");
    bot->Enable(Autoplay::Aim::Miss);
    ASSERT_TRUE(game.RunUntil([&] { return game.PanelUp("Revive"); }, 1200));
    bot->Enable(Autoplay::Aim::None);
    game.Run(320);
    Check(game, "revive");
    game.Tap(game.Element("Revive", "Continue_Button"));  // "No Thanks"
    ASSERT_TRUE(game.RunUntil([&] { return game.PanelUp("Settlement"); }, 400));
    game.Run(80);
    Check(game, "settlement lost");
    BackToMenu(game);

    // A won game: TossUp with its flags low and high, then the won settlement.
    ASSERT_TRUE(ModeRow_Ctrl::StartMode("AutoArrow"));
    bot->Enable(Autoplay::Aim::Perfect);
    ASSERT_TRUE(game.RunUntil([&] { return game.gm()->currentMode && game.gm()->currentMode->modeType() == "TossUp"; },
                              4000));
    bot->Enable(Autoplay::Aim::None);
    game.Run(120);
    const float h = static_cast<float>(Screen::height());
    game.ui()->SetTossUpLastRecord(h * 0.12f, 1888.8f);
    game.ui()->SetTossUpBestRecord(h * 0.2f, 2134.5f);
    game.ui()->SetTossUpCurrentRecord(h * 0.16f, 2001.7f);
    game.Run(2);
    Check(game, "tossup low");
    game.ui()->SetTossUpLastRecord(h * 0.88f, 1888.8f);
    game.ui()->SetTossUpBestRecord(h * 0.97f, 2134.5f);
    game.ui()->SetTossUpCurrentRecord(h * 0.93f, 2001.7f);
    game.Run(2);
    Check(game, "tossup high");
    bot->Enable(Autoplay::Aim::Perfect);
    ASSERT_TRUE(game.RunUntil([&] { return game.PanelUp("Settlement"); }, 6000));
    bot->Enable(Autoplay::Aim::None);
    game.Run(120);
    Check(game, "settlement won");
    BackToMenu(game);

    // The level-up show.
    game.gm()->FigureUpLevelPerformanceWithUi();
    game.Run(60);
    Check(game, "level-up");
  }

  void TearDown() override {
    std::ostringstream line;
    for (const auto& [screen, n] : counts_) line << screen << "=" << n << " ";
    std::cout << "[layout table] " << line.str() << "\n";
  }

  std::vector<std::pair<std::string, size_t>> counts_;
};

TEST_P(LayoutTable, NoScreenHasALayoutProblemInAnyLanguage) {
  for (SystemLanguage lang : {SystemLanguage::English, SystemLanguage::Chinese, SystemLanguage::Thai}) {
    SCOPED_TRACE(Name(lang));
    counts_.push_back({"[" + Name(lang) + "]", 0});
    Walk(GetParam(), lang);
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, LayoutTable,
                         ::testing::Values(Shape{1080, 1920}, Shape{1080, 2340}, Shape{1080, 2400}, Shape{1170, 2532},
                                           Shape{1080, 1440}, Shape{1536, 2048}, Shape{1170, 2532, 141, 102}),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                           const Shape& s = info.param;
                           return std::to_string(s.w) + "x" + std::to_string(s.h) +
                                  (s.safeTop || s.safeBottom
                                       ? "_safe" + std::to_string(s.safeTop) + "_" + std::to_string(s.safeBottom)
                                       : "");
                         });

}  // namespace
