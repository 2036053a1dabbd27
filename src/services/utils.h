#pragma once
// Small helpers of the native services bridge.
#include <cstdint>
#include <functional>

namespace com::nimbus {

struct utils {
  // Whole seconds since 1970-01-01 00:00 UTC, truncated. 64-bit so it stays right past 2038.
  static int64_t CurrentSeconds();

  // Replaces the wall clock (tests drive the advert pacing with it); an empty function restores it.
  static void SetClock(std::function<int64_t()> clock);
  static bool HasClock();

  // The pacing clock of a run that must play the same way again (headless runs, replays): a fixed start
  // plus the run's own unscaled seconds, so every interstitial falls on the same frame each time.
  static constexpr int64_t kRunClockStart = 1700000000;  // 2023-11-14 22:13:20 UTC
  static int64_t RunClockSeconds(double unscaledSeconds);
};

}  // namespace com::nimbus
