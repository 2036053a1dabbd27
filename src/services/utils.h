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
};

}  // namespace com::nimbus
