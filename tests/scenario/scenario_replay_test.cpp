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
