// The prize wheel through the real game scene: entered from the menu's mode row, a session of several
// spins paying 30 experience each, the figure's dance and fail pose, spin requests ignored while the wheel
// turns, the back control returning to the menu, and the touch input working again in the next mode; and
// the host's --mode WheelSurf with the autoplay bot spinning.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Host.h"
#include "engine/core/Json.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "input/Touch_Ctrl.h"
#include "modes/wheelsurf/Mode_WheelSurf.h"
#include "scenario/scenario_rig.h"
#include "units/Figure_Ctrl_0.h"

using scenario::Game;

namespace {

constexpr int kFramesPerSpin = 1200;  // 15 s: the spin (2 s), the dance (8 s) and the pose (1.6 s) take 11.6

// Counts what reaches the touch callback that the game had before the wheel.
struct TouchCounter {
  int begins = 0, finishes = 0;
  void Install() {
    ASSERT_NE(Touch_Ctrl::instance, nullptr);
    Touch_Ctrl::instance->touchEvent = [this](int, Touch_Ctrl::TouchBaseType type, Vector3, Vector3) {
      if (type == Touch_Ctrl::TouchBaseType::BegaTouch) ++begins;
      if (type == Touch_Ctrl::TouchBaseType::FinishedTouch) ++finishes;
    };
  }
};

// A point of the screen with no UI under it (screen pixels, y up).
Vector2 FreeSpot() {
  for (float y = 1500; y >= 300; y -= 50)
    for (float x = 540; x >= 100; x -= 110)
      if (!EventSystem::RaycastTopmost(Vector2(x, y))) return Vector2(x, y);
  ADD_FAILURE() << "no spot without UI on this screen";
  return Vector2(540, 960);
}

// A finger on a touch screen taps there: down, then up two frames later.
void TouchTap(Game& game, Vector2 p) {
  hoist::InputEvent e;
  e.type = hoist::InputEvent::Type::Down;
  e.x = p.x;
  e.y = static_cast<float>(Screen::height()) - p.y;
  e.touch = true;
  game.engine().InjectEvent(e);
  game.Run(2);
  e.type = hoist::InputEvent::Type::Up;
  game.engine().InjectEvent(e);
  game.Run(2);
}

Mode_WheelSurf* Wheel(Game& game) { return dynamic_cast<Mode_WheelSurf*>(game.gm()->currentMode); }

int ActiveWedges(Game& game) {
  GameObject* image = game.Element("Game", "WheelSurf_Image");
  int n = 0;
  for (int i = 0; image && i < image->transform()->childCount(); ++i) {
    GameObject* c = image->transform()->GetChild(i)->gameObject();
    if (c->name.rfind("Stage_Image", 0) == 0 && c->activeSelf()) ++n;
  }
  return n;
}

bool Interactable(Game& game, const char* name) {
  GameObject* o = game.Element("Game", name);
  Button* b = o ? o->GetComponent<Button>() : nullptr;
  return b && b->interactable;
}

// Enters the wheel from the menu: a tap on the wheel's control in the mode row.
Mode_WheelSurf* EnterWheel(Game& game) {
  GameObject* control = game.Element("Menu", "Mode_WheelSurf_Button");
  EXPECT_TRUE(control && control->activeInHierarchy()) << "the row offers the wheel";
  game.Tap(control);
  game.Run(2);
  return Wheel(game);
}

}  // namespace

TEST(ScenarioWheelSurf, SpinsPayThirtyEachAndTheBackControlLeavesAWorkingMenu) {
  Game game("", 31, scenario::RecordAfterTutorial());
  ASSERT_TRUE(game.loaded());
  ASSERT_TRUE(game.RunUntil([&] { return game.OnMenu(); }, 1200));
  game.Run(200);  // the menu's fades end
  TouchCounter counter;
  counter.Install();
  TouchTap(game, FreeSpot());
  ASSERT_EQ(counter.begins, 1) << "a touch-screen finger reaches the touch input in the menu";

  Mode_WheelSurf* wheel = EnterWheel(game);
  ASSERT_NE(wheel, nullptr);
  EXPECT_TRUE(game.PanelUp("Game"));
  EXPECT_TRUE(game.Element("Game", "WheelSurf_Case")->activeInHierarchy());
  EXPECT_EQ(ActiveWedges(game), 4);
  EXPECT_TRUE(wheel->touchReplaced());
  TouchTap(game, FreeSpot());
  EXPECT_EQ(counter.begins, 1) << "touches have no other effect while the wheel runs";

  FigureStorageData& figure = game.record()->figureDatas.at(0);
  const int expBefore = figure.exp;
  Figure_Ctrl_0* body = game.gm()->currentBody();
  ASSERT_NE(body, nullptr);
  for (int spin = 1; spin <= 3; ++spin) {
    SCOPED_TRACE("spin " + std::to_string(spin));
    ASSERT_TRUE(wheel->idle());
    EXPECT_TRUE(Interactable(game, "WheelSpin_Button"));
    game.Tap(game.Element("Game", "WheelSpin_Button"));
    game.Run(3);  // the click lands with the release, in the second frame; the spin starts in the next
    ASSERT_EQ(wheel->gameStage, 2) << "spinning; state " << static_cast<int>(game.gm()->gameState) << " mode "
                                   << (game.gm()->currentMode ? game.gm()->currentMode->modeType() : "none");
    EXPECT_FALSE(Interactable(game, "WheelSpin_Button"));
    EXPECT_FALSE(Interactable(game, "WheelBack_Button")) << "no way out while the wheel turns";
    const float target = wheel->targetProgress;
    Transform* turning = game.Element("Game", "WheelSurf_Main_Case")->transform();
    float angle = turning->eulerAngles().z;
    game.Run(20);
    EXPECT_NE(turning->eulerAngles().z, angle) << "the wheel turns";
    // Requests while it turns are ignored: the control is greyed out, and a call from code is dropped.
    game.Tap(game.Element("Game", "WheelSpin_Button"));
    wheel->RunProgress();
    game.Run(2);
    EXPECT_EQ(wheel->gameStage, 2);
    EXPECT_EQ(wheel->targetProgress, target);

    ASSERT_TRUE(game.RunUntil([&] { return wheel->gameStage == 5; }, 400));
    game.Run(200);
    EXPECT_EQ(body->anime()->GetInteger("id"), 1) << "dancing";
    ASSERT_TRUE(game.RunUntil([&] { return body->anime()->GetInteger("id") == -2; }, 800)) << "the fail pose";
    EXPECT_EQ(figure.exp, expBefore + 30 * (spin - 1)) << "paid only after the pose";
    ASSERT_TRUE(game.RunUntil([&] { return wheel->idle(); }, kFramesPerSpin));
    EXPECT_EQ(figure.exp, expBefore + 30 * spin);
    game.Run(1);
    PlayerStorageData stored;
    ASSERT_EQ(PlayerStorageData::FromJson(PlayerPrefs::GetString(PlayerStorageData_Ctrl::kPlayerDataKey), stored),
              PlayerStorageData::ReadResult::Ok);
    EXPECT_EQ(stored.figureDatas.at(0).exp, figure.exp) << "each spin's experience is stored at once";
    game.Run(60);
  }
  EXPECT_EQ(game.gm()->gameState, GameState::Run) << "the wheel has no settlement";

  // The back control: the same way back as the settlement's return control.
  ASSERT_TRUE(Interactable(game, "WheelBack_Button"));
  game.Tap(game.Element("Game", "WheelBack_Button"));
  ASSERT_TRUE(game.RunUntil([&] { return game.OnMenu(); }, 200));
  EXPECT_FALSE(game.Element("Game", "WheelSurf_Case")->activeSelf());
  EXPECT_FALSE(wheel->touchReplaced());
  ASSERT_NE(game.mode(), nullptr) << "the held item chose its own mode again";
  EXPECT_EQ(game.mode()->modeType(), "AutoArrow");
  game.Run(200);
  TouchTap(game, FreeSpot());
  EXPECT_EQ(counter.begins, 2) << "the touch callback is the game's own again";
  EXPECT_EQ(counter.finishes, 2);

  // And the next game takes its taps.
  game.Tap(game.Element("Menu", "Start_Button"));
  ASSERT_TRUE(game.RunUntil([&] { return game.mode()->AcceptsStop(); }, 400));
  TouchTap(game, FreeSpot());
  EXPECT_EQ(counter.begins, 3);
  EXPECT_FALSE(game.mode()->AcceptsStop()) << "the tap stopped the gauge";
  game.Run(2);
  PlayerStorageData saved;
  ASSERT_EQ(PlayerStorageData::FromJson(PlayerPrefs::GetString(PlayerStorageData_Ctrl::kPlayerDataKey), saved),
            PlayerStorageData::ReadResult::Ok);
  EXPECT_EQ(saved.figureDatas.at(0).exp, game.record()->figureDatas.at(0).exp) << "the wheel's experience is stored";
}

TEST(ScenarioWheelSurf, AutoplaySpinsWheneverTheWheelIsIdle) {
  Game game("good", 8, scenario::RecordAfterTutorial(), "WheelSurf");  // --autoplay good --mode WheelSurf
  ASSERT_TRUE(game.loaded());
  ASSERT_TRUE(game.RunUntil([&] { return game.gm()->gameState == GameState::Run; }, 1200));
  Mode_WheelSurf* wheel = Wheel(game);
  ASSERT_NE(wheel, nullptr);
  const int expBefore = game.record()->figureDatas.at(0).exp;
  ASSERT_TRUE(game.RunUntil([&] { return game.record()->figureDatas.at(0).exp >= expBefore + 60; }, 2 * kFramesPerSpin));
  EXPECT_EQ(game.record()->figureDatas.at(0).exp, expBefore + 60);
  ASSERT_TRUE(game.RunUntil([&] { return wheel->gameStage == 2; }, 400)) << "and spins again";
}

TEST(ScenarioWheelSurf, ARecordedWheelRunReplaysToTheSameState) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("hoist_scenario_wheel_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  // Two players who have both finished the tutorial.
  for (const char* who : {"a", "b"}) {
    fs::create_directories(dir / who);
    std::ofstream(dir / who / "prefs.json") << R"({"playerData": "{\"isBeenPlayAutoArrow\":true}"})";
  }
  fs::path replay = dir / "run.replay", first = dir / "first.json", second = dir / "second.json";
  ASSERT_EQ(hoist::RunHost({"--headless", "--frames", "2000", "--seed", "23", "--mode", "WheelSurf", "--autoplay",
                            "good", "--record", replay.string(), "--dump-state", first.string(), "--data-dir",
                            (dir / "a").string()}),
            hoist::kExitOk);
  ASSERT_EQ(hoist::RunHost({"--headless", "--frames", "2000", "--mode", "WheelSurf", "--replay", replay.string(),
                            "--dump-state", second.string(), "--data-dir", (dir / "b").string()}),
            hoist::kExitOk);
  auto read = [](const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return Json::parse(s.str());
  };
  Json a = read(first), b = read(second);
  for (const char* key : {"frame", "gameState", "currentMode", "playerData"}) EXPECT_EQ(a[key], b[key]) << key;
  EXPECT_EQ(a["currentMode"], "WheelSurf ");
  const int exp = a["playerData"]["figureDatas"][0]["exp"].get<int>();
  EXPECT_GE(exp, 30) << "the run paid for its spins";
  EXPECT_EQ(exp % 30, 0);
  fs::remove_all(dir);
}
