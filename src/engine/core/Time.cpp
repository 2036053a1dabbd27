#include "engine/core/Time.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace hoist {

int TimeState::BeginFrame(double frameSeconds) {
  if (frameSeconds < 0) frameSeconds = 0;
  ++frameCount;
  unscaledDeltaTime = static_cast<float>(frameSeconds);
  // Summed in double so the clock reads 1.5 after 120 frames of 12.5 ms, not 1.5000000223.
  const double scaled = std::min(frameSeconds, static_cast<double>(maximumDeltaTime)) * timeScale;
  deltaTime = static_cast<float>(scaled);
  unscaledTime += frameSeconds;
  time += scaled;
  fixedAccumulator += scaled;
  int steps = 0;
  if (fixedDeltaTime > 0) {
    // A small tolerance keeps 0.02 s steps from slipping a frame through float rounding.
    const double eps = 1e-7;
    while (fixedAccumulator + eps >= fixedDeltaTime) {
      fixedAccumulator -= fixedDeltaTime;
      ++steps;
    }
    if (fixedAccumulator < 0) fixedAccumulator = 0;
  }
  return steps;
}

}  // namespace hoist

static hoist::TimeState& T() { return Engine::Current()->time(); }

// Inside a fixed step the step's own length is the frame's time, so FixedUpdate code can use deltaTime.
float Time::deltaTime() { return T().inFixedStep ? T().fixedDeltaTime : T().deltaTime; }
float Time::unscaledDeltaTime() { return T().unscaledDeltaTime; }
float Time::timeScale() { return T().timeScale; }
void Time::SetTimeScale(float scale) { T().timeScale = scale > 0 ? scale : 0; }
float Time::fixedDeltaTime() { return T().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float seconds) { T().fixedDeltaTime = seconds > 0.0001f ? seconds : 0.0001f; }
float Time::maximumDeltaTime() { return T().maximumDeltaTime; }
float Time::time() { return static_cast<float>(T().time); }
float Time::unscaledTime() { return static_cast<float>(T().unscaledTime); }
double Time::timeAsDouble() { return T().time; }
double Time::unscaledTimeAsDouble() { return T().unscaledTime; }
int Time::frameCount() { return T().frameCount; }
bool Time::inFixedTimeStep() { return T().inFixedStep; }
