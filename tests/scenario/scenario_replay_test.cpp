// A recorded autoplay run replays to the same final state: the bug report of this game is a replay file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <string>

#include "engine/core/Host.h"
#include "engine/core/Json.h"

namespace fs = std::filesystem;

namespace {

fs::path TempDir(const std::string& name) {
  fs::path p = fs::temp_directory_path() / ("hoist_scenario_" + name + "_" + std::to_string(::getpid()));
  fs::remove_all(p);
  fs::create_directories(p);
  return p;
}

Json ReadJson(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return Json::parse(s.str());
}

}  // namespace

TEST(ScenarioReplay, ARecordedAutoplayRunReplaysToTheSameState) {
  fs::path dir = TempDir("replay");
  fs::path replay = dir / "run.replay", first = dir / "first.json", second = dir / "second.json";
  // About 30 s of play: the tutorial's first rounds with their taps and lifting shows.
  ASSERT_EQ(hoist::RunHost({"--headless", "--frames", "2400", "--seed", "17", "--autoplay", "perfect", "--record",
                            replay.string(), "--dump-state", first.string(), "--data-dir", (dir / "a").string()}),
            hoist::kExitOk);
  ASSERT_EQ(hoist::RunHost({"--headless", "--frames", "2400", "--replay", replay.string(), "--dump-state",
                            second.string(), "--data-dir", (dir / "b").string()}),
            hoist::kExitOk);
  Json a = ReadJson(first), b = ReadJson(second);
  for (const char* key : {"frame", "gameState", "currentMode", "roundIndex", "playerData"})
    EXPECT_EQ(a[key], b[key]) << key;
  EXPECT_GT(a["roundIndex"].get<int>(), 0);  // the run scored, so the replay carried the taps
  fs::remove_all(dir);
}

TEST(ScenarioReplay, ARecordedModeRunReplaysToTheSameStateWithoutTheModeOption) {
  // --mode starts a mode from code, as a tap on the menu's mode row would, so no input event of the run
  // starts it: the recording says which mode in its header, and a replay without --mode starts it again.
  fs::path dir = TempDir("replay_mode");
  for (const char* mode : hoist::kHostModeNames) {
    SCOPED_TRACE(mode);
    for (const char* who : {"a", "b"}) {
      fs::remove_all(dir / who);
      fs::create_directories(dir / who);
      // A player past the tutorial, to whom the menu offers its modes.
      std::ofstream(dir / who / "prefs.json") << R"({"playerData": "{\"isBeenPlayAutoArrow\":true}"})";
    }
    fs::path replay = dir / "run.replay", first = dir / "first.json", second = dir / "second.json";
    ASSERT_EQ(hoist::RunHost({"--headless", "--frames", "1600", "--seed", "23", "--mode", mode, "--autoplay", "good",
                              "--record", replay.string(), "--dump-state", first.string(), "--data-dir",
                              (dir / "a").string()}),
              hoist::kExitOk);
    ASSERT_EQ(hoist::RunHost({"--headless", "--replay", replay.string(), "--dump-state", second.string(),
                              "--data-dir", (dir / "b").string()}),
              hoist::kExitOk);
    Json a = ReadJson(first), b = ReadJson(second);
    for (const char* key : {"frame", "gameState", "currentMode", "roundIndex", "playerData"})
      EXPECT_EQ(a[key], b[key]) << key;
    std::string played = a["currentMode"].get<std::string>();
    while (!played.empty() && played.back() == ' ') played.pop_back();  // the wheel's name ends in a blank
    EXPECT_EQ(played, mode) << "the recorded run played the mode it was started in";
    // And got somewhere in it: rounds scored in the force-bar modes, experience paid by the others.
    EXPECT_TRUE(a["roundIndex"].get<int>() > 0 || a["playerData"]["figureDatas"][0]["exp"].get<int>() > 0) << a.dump();
  }
  fs::remove_all(dir);
}
