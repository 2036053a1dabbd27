// Desktop haptics without a controller: a run of one impact is one log line plus a count of its repeats.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Haptics.h"

TEST(DesktopHaptics, ARunOfOneImpactIsLoggedOnceWithItsCount) {
  EngineConfig config;
  config.logToStderr = false;
  Engine engine(std::move(config));
  std::vector<std::string> lines;
  auto haptics = Haptics::CreateDesktop(true, [&](const std::string& l) { lines.push_back(l); });
  engine.Frame();
  for (int i = 0; i < 5; ++i) {
    haptics->Play(HapticImpact::Light);
    engine.Frame();
  }
  haptics->Play(HapticImpact::Heavy);  // another impact ends the run
  engine.RunFrames(200);               // 2.5 s of quiet
  haptics->Play(HapticImpact::Heavy);  // after a pause: logged again
  const std::vector<std::string> expected = {"[haptic] light impact", "[haptic] light impact x4 more",
                                             "[haptic] heavy impact", "[haptic] heavy impact"};
  EXPECT_EQ(lines, expected);
}
