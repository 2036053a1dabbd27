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

}  // namespace com::nimbus
