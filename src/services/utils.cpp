/*
 * Gives the time in seconds from a replaceable clock, or from the system clock while none is set.
 */
#include "services/utils.h"

#include <chrono>

namespace com::nimbus {
namespace {
std::function<int64_t()>& Clock() {
  static std::function<int64_t()> clock;
  return clock;
}
}  // namespace

int64_t utils::CurrentSeconds() {
  if (auto& clock = Clock()) return clock();
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

void utils::SetClock(std::function<int64_t()> clock) { Clock() = std::move(clock); }

bool utils::HasClock() { return static_cast<bool>(Clock()); }

int64_t utils::RunClockSeconds(double unscaledSeconds) {
  // A negative time counts as zero and fractions are cut: 2.9 gives kRunClockStart + 2.
  return kRunClockStart + static_cast<int64_t>(unscaledSeconds > 0 ? unscaledSeconds : 0);
}

}  // namespace com::nimbus
