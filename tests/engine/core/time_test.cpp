// The frame clock: scaled and unscaled time, the cap on one frame, fixed steps from the accumulator, and
// the order of the phases inside Engine::Frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"

namespace {

struct StepCase {
  const char* name;
  double frameSeconds;
  float timeScale;
  int frames;
  float wantDelta;       // deltaTime of each frame
  int wantFixedSteps;    // over all frames
};

TEST(EngineTime, ScaleCapAndFixedSteps) {
  const StepCase cases[] = {
      {"80 fps", 0.0125, 1, 8, 0.0125f, 5},          // 0.1 s of game time
      {"half speed", 0.0125, 0.5f, 16, 0.00625f, 5},  // 0.1 s of game time over 0.2 s
      {"paused", 0.0125, 0, 50, 0.0f, 0},
      {"double speed", 0.0125, 2, 4, 0.025f, 5},
      {"60 fps", 1.0 / 60, 1, 60, 1.0f / 60, 50},     // one second
      {"long frame capped", 1.0, 1, 1, 1.0f / 3, 16}, // 0.333 s = 16 steps, the rest waits
      {"long frame capped, scaled", 1.0, 0.5f, 1, 1.0f / 6, 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    hoist::TimeState t;
    t.timeScale = c.timeScale;
    int steps = 0;
    for (int i = 0; i < c.frames; ++i) {
      steps += t.BeginFrame(c.frameSeconds);
      EXPECT_FLOAT_EQ(t.deltaTime, c.wantDelta);
      EXPECT_FLOAT_EQ(t.unscaledDeltaTime, static_cast<float>(c.frameSeconds));
    }
    EXPECT_EQ(steps, c.wantFixedSteps);
    EXPECT_EQ(t.frameCount, c.frames);
    EXPECT_NEAR(t.unscaledTime, c.frameSeconds * c.frames, 1e-9);
    EXPECT_NEAR(t.time, static_cast<double>(c.wantDelta) * c.frames, 1e-5);
  }
}

TEST(EngineTime, FixedStepsStayInStepOverAMinute) {
  // 4800 frames of 12.5 ms are 60 s: exactly 3000 steps of 20 ms, none lost to rounding.
  hoist::TimeState t;
  int steps = 0;
  for (int i = 0; i < 4800; ++i) steps += t.BeginFrame(0.0125);
  EXPECT_EQ(steps, 3000);
}

TEST(EngineTime, NegativeScaleAndBadFrameTimesDoNotRunTimeBackwards) {
  Engine engine;
  Time::SetTimeScale(-3);
  EXPECT_EQ(Time::timeScale(), 0.0f);
  hoist::TimeState t;
  EXPECT_EQ(t.BeginFrame(-1.0), 0);
  EXPECT_EQ(t.time, 0.0);
  EXPECT_EQ(t.unscaledTime, 0.0);
}

// Writes what it sees into a shared list, phase by phase.
std::vector<std::string>& Seen() {
  static std::vector<std::string> v;
  return v;
}

class ClockProbe : public Component {
  HOIST_COMPONENT(ClockProbe)
public:
  template <class V> void Reflect(V&) {}
  void Start() override { Seen().push_back("start " + std::to_string(Time::frameCount())); }
  void FixedUpdate() override {
    EXPECT_TRUE(Time::inFixedTimeStep());
    EXPECT_FLOAT_EQ(Time::deltaTime(), Time::fixedDeltaTime());
    Seen().push_back("fixed");
  }
  void Update() override {
    EXPECT_FALSE(Time::inFixedTimeStep());
    Seen().push_back("update " + std::to_string(Time::frameCount()));
    if (Time::frameCount() == startRoutineAtFrame)
      StartRoutine([n = 0]() mutable {
        Seen().push_back("routine " + std::to_string(Time::frameCount()));
        return ++n < 3;
      });
  }
  int startRoutineAtFrame = 1;
  void LateUpdate() override { Seen().push_back("late"); }
};
HOIST_REGISTER_COMPONENT(ClockProbe)

TEST(EngineTime, FrameRunsThePhasesInOrder) {
  Seen().clear();
  EngineConfig cfg;
  cfg.frameSeconds = 0.02;  // one fixed step a frame
  cfg.logToStderr = false;
  Engine engine(std::move(cfg));
  GameObject::Create("Clock")->AddComponent<ClockProbe>()->startRoutineAtFrame = 0;
  engine.Frame();
  // Frame 1: Start before the first Update, then the routine phase, then LateUpdate.
  std::vector<std::string> first(Seen());
  auto at = [&](const std::string& s) { return std::find(first.begin(), first.end(), s) - first.begin(); };
  EXPECT_LT(at("start 1"), at("update 1"));
  EXPECT_EQ(first.back(), "late");
  Seen().clear();
  engine.Frame();
  EXPECT_EQ(Seen(), (std::vector<std::string>{"fixed", "update 2", "late"}));
  EXPECT_EQ(Time::frameCount(), 2);
  EXPECT_FLOAT_EQ(Time::time(), 0.04f);
}

TEST(EngineTime, RoutineStartedInUpdateTakesItsNextStepNextFrame) {
  // Its first step ran inside the Update that started it; the routine phase of the same frame leaves it be.
  Seen().clear();
  EngineConfig cfg;
  cfg.frameSeconds = 0.02;
  cfg.logToStderr = false;
  Engine engine(std::move(cfg));
  GameObject::Create("Clock")->AddComponent<ClockProbe>()->startRoutineAtFrame = 2;
  engine.Frame();
  Seen().clear();
  engine.Frame();
  EXPECT_EQ(Seen(), (std::vector<std::string>{"fixed", "update 2", "routine 2", "late"}));
  Seen().clear();
  engine.Frame();
  EXPECT_EQ(Seen(), (std::vector<std::string>{"fixed", "update 3", "routine 3", "late"}));
}

TEST(EngineTime, EnginesNestAndTheFacadesFollowTheNewest) {
  EngineConfig a;
  a.frameSeconds = 0.01;
  a.logToStderr = false;
  Engine outer(std::move(a));
  outer.Frame();
  {
    EngineConfig b;
    b.frameSeconds = 0.02;
    b.logToStderr = false;
    Engine inner(std::move(b));
    EXPECT_EQ(Engine::Current(), &inner);
    inner.Frame();
    inner.Frame();
    EXPECT_EQ(Time::frameCount(), 2);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.02f);
  }
  EXPECT_EQ(Engine::Current(), &outer);
  EXPECT_EQ(Time::frameCount(), 1);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.01f);
}

}  // namespace
