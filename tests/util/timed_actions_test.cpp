// Timed actions: the stepping contract (first step inside the starting call, remaining time from exactly
// d down to exactly 0, the end action in the last step), replacement and stopping by name, the clock
// choices, and where in the frame the steps happen.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "util/Public_Ctrl.h"

namespace {

// Writes "U" in Update and "L" in LateUpdate into a shared trace.
class PhaseProbe : public Component {
  HOIST_COMPONENT(PhaseProbe)
public:
  // The pointer is shared by every probe, and null turns recording off. Start adds a probe to each
  // engine it builds, so only a test that sets this pointer gets a trace.
  static std::vector<std::string>* trace;
  void Update() override {
    if (trace) trace->push_back("U");
  }
  void LateUpdate() override {
    if (trace) trace->push_back("L");
  }
};
std::vector<std::string>* PhaseProbe::trace = nullptr;
HOIST_REGISTER_COMPONENT(PhaseProbe)

class TimedActions : public ::testing::Test {
protected:
  void SetUp() override { Start(1.0 / 60.0); }

  // Builds a fresh engine with a fixed frame time. Tests call it again in mid-run to change the
  // step, after which any pointer or component taken from the earlier engine is dead.
  void Start(double frameSeconds) {
    pc = nullptr;
    // The old engine goes first. Assigning over it would construct the new one while the old one
    // was still alive.
    engine.reset();
    EngineConfig config;
    config.frameSeconds = frameSeconds;
    config.logToStderr = false;
    engine = std::make_unique<Engine>(std::move(config));
    GameObject* go = GameObject::Create("GameManager");
    pc = go->AddComponent<Public_Ctrl>();
    probe = go->AddComponent<PhaseProbe>();
    // One frame first, so a step taken inside a starting call sees a frame time like one in play.
    engine->Frame();
  }

  std::unique_ptr<Engine> engine;
  // Not owned: the object lives in the engine, so this holds only until the next Start.
  Public_Ctrl* pc = nullptr;
  PhaseProbe* probe = nullptr;
};

// One call of the timed function: the argument it got and the frame counter at that moment.
struct KeepCall {
  float remaining;
  int frame;
};

TEST_F(TimedActions, KeepTimeDoingHandsOutRemainingTimeFromDurationDownToZero) {
  struct Case {
    float time;
    double frameSeconds;
    // The range leaves room for rounding in the summed frame times. For example, 1.6 s at 0.0125 s
    // is 128 steps, plus the one inside the starting call makes 129, and 130 is still accepted.
    int minCalls, maxCalls;  // calls of the function, the one inside the starting call included
  };
  const Case cases[] = {
      {0.32f, 1.0 / 60.0, 20, 22},   // the camera move: about 20 further calls after the first
      {0.16f, 1.0 / 60.0, 10, 12},
      {1.6f, 0.0125, 129, 130},
      {0.05f, 0.1, 2, 2},            // one frame longer than the action
      {0.0f, 1.0 / 60.0, 1, 1},      // at once
      {-1.0f, 1.0 / 60.0, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "time " << c.time << " step " << c.frameSeconds);
    Start(c.frameSeconds);
    std::vector<KeepCall> calls;
    int endCalls = 0, endFrame = -1;
    size_t callsAtEnd = 0;
    pc->KeepTimeDoing(c.time, 0, "MoveCamera",
                      [&](float r) { calls.push_back({r, Time::frameCount()}); },
                      [&]() {
                        ++endCalls;
                        endFrame = Time::frameCount();
                        // Taken inside the end action, so the comparison below would show a
                        // function call that came after it.
                        callsAtEnd = calls.size();
                      });
    ASSERT_EQ(calls.size(), 1u) << "the first step runs inside the call";
    // The first step subtracts no elapsed time, so the comparison is exact, even for the negative
    // duration.
    EXPECT_EQ(calls.front().remaining, c.time);
    // The cap keeps a broken action from hanging the test; the longest case needs about 130
    // frames. Durations of zero or less have already ended inside the call, so the loop doesn't
    // run for them.
    for (int f = 0; f < 400 && endCalls == 0; ++f) engine->Frame();
    ASSERT_EQ(endCalls, 1);
    EXPECT_GE(static_cast<int>(calls.size()), c.minCalls);
    EXPECT_LE(static_cast<int>(calls.size()), c.maxCalls);
    // A duration of zero or less gets a single call, and that call receives the value unchanged:
    // -1 stays -1 and is not clamped to 0.
    EXPECT_EQ(calls.back().remaining, c.time > 0 ? 0.0f : c.time) << "the last call gets exactly 0";
    EXPECT_EQ(callsAtEnd, calls.size()) << "the end action follows the last call";
    EXPECT_EQ(endFrame, calls.back().frame) << "in the same step";
    for (size_t i = 1; i < calls.size(); ++i) {
      EXPECT_LT(calls[i].remaining, calls[i - 1].remaining);
      EXPECT_EQ(calls[i].frame, calls[i - 1].frame + 1) << "one step per frame";
    }
    const size_t total = calls.size();
    engine->RunFrames(5);
    EXPECT_EQ(calls.size(), total) << "nothing after the end";
    // Pool keys are the action's name followed by a suffix for its kind, so one name can hold a
    // wait and a keep action side by side.
    EXPECT_EQ(Public_Ctrl::IEPool.count("MoveCameraKeepTimeToDo"), 0u) << "the key goes with the action";
  }
}

TEST_F(TimedActions, WaitTimeToDoRunsOnceTheSummedFrameTimesReachTheDelay) {
  int called = 0;
  pc->WaitTimeToDo(0, 0, "", [&]() { ++called; });
  EXPECT_EQ(called, 1) << "no delay: before the call returns";

  called = 0;
  pc->WaitTimeToDo(0.1f, 0, "Later", [&]() { ++called; });
  EXPECT_EQ(called, 0);
  EXPECT_EQ(Public_Ctrl::IEPool.count("LaterWaitTimeToDo"), 1u);
  int frames = 0;
  while (called == 0 && frames < 100) {
    engine->Frame();
    ++frames;
  }
  EXPECT_EQ(called, 1);
  // 0.1 s is six frames of 1/60 s; the call comes at the step after the sum has reached it.
  EXPECT_GE(frames, 6);
  EXPECT_LE(frames, 7);
  EXPECT_EQ(Public_Ctrl::IEPool.count("LaterWaitTimeToDo"), 0u);
  engine->RunFrames(3);
  EXPECT_EQ(called, 1);
}

TEST_F(TimedActions, KeepTrueDoingTestsFirstInsideTheCallAndEndsOnFalse) {
  int tests = 0;
  pc->KeepTrueDoing("Hold", [&](bool argument) {
    EXPECT_TRUE(argument);
    // True for tests 1 to 3 and false for the 4th: one test inside the call and three in frames,
    // which leaves seven of the ten frames to show that nothing follows.
    return ++tests < 4;
  });
  EXPECT_EQ(tests, 1);
  engine->RunFrames(10);
  EXPECT_EQ(tests, 4);
  EXPECT_EQ(Public_Ctrl::IEPool.count("HoldKeepTrueToDo"), 0u);
}

TEST_F(TimedActions, StartingANamedActionAgainStopsTheFirstWithoutItsEnd) {
  int firstEnd = 0, secondEnd = 0, firstCalls = 0;
  pc->KeepTimeDoing(0.1f, 0, "Fade", [&](float) { ++firstCalls; }, [&]() { ++firstEnd; });
  engine->RunFrames(2);
  pc->KeepTimeDoing(0.1f, 0, "Fade", [](float) {}, [&]() { ++secondEnd; });
  const int callsAtReplace = firstCalls;
  // Twenty frames are about 0.33 s, long enough for the replaced 0.1 s action to have finished had
  // it still been running.
  engine->RunFrames(20);
  EXPECT_EQ(firstCalls, callsAtReplace);
  EXPECT_EQ(firstEnd, 0);
  EXPECT_EQ(secondEnd, 1);

  // The same holds for StartIE under one name.
  int a = 0, b = 0;
  pc->StartIE("Routine", [&]() { return ++a < 100; });
  pc->StartIE("Routine", [&]() { return ++b < 3; });
  engine->RunFrames(5);
  // The first routine got only the step inside its own StartIE call. The second steps once in its
  // call and twice in frames, then returns false at 3.
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 3);
}

TEST_F(TimedActions, StopByNameAndByKind) {
  // StopIE(Name) stops every kind under the name and removes the keys.
  int waitCalled = 0;
  pc->WaitTimeToDo(0.5f, 0, "ReviveCoolDown", [&]() { ++waitCalled; });
  pc->StopIE("ReviveCoolDown");
  EXPECT_EQ(Public_Ctrl::IEPool.count("ReviveCoolDownWaitTimeToDo"), 0u);
  engine->RunFrames(60);
  EXPECT_EQ(waitCalled, 0);

  // StopIE(Name, type) stops only that kind and leaves its entry.
  int keepCalls = 0, keepEnd = 0;
  waitCalled = 0;
  pc->WaitTimeToDo(0.2f, 0, "ReviveCoolDown", [&]() { ++waitCalled; });
  pc->KeepTimeDoing(0.2f, 0, "ReviveCoolDown", [&](float) { ++keepCalls; }, [&]() { ++keepEnd; });
  pc->StopIE("ReviveCoolDown", ToDoType::KeepTimeToDO);
  // After a stop by kind the key is still present, so finding a key in the pool does not prove
  // that its action is running.
  EXPECT_EQ(Public_Ctrl::IEPool.count("ReviveCoolDownKeepTimeToDo"), 1u);
  engine->RunFrames(30);
  // The single call is the step made inside KeepTimeDoing, before the stop.
  EXPECT_EQ(keepCalls, 1);
  EXPECT_EQ(keepEnd, 0);
  EXPECT_EQ(waitCalled, 1);
  pc->StopIE("ReviveCoolDown");
  EXPECT_EQ(Public_Ctrl::IEPool.count("ReviveCoolDownKeepTimeToDo"), 0u);

  // An unnamed action has no key: the empty name stops nothing.
  int unnamed = 0;
  pc->WaitTimeToDo(0.1f, 0, "", [&]() { ++unnamed; });
  pc->StopIE("");
  pc->StopIE("", ToDoType::WaitTimeToDo);
  engine->RunFrames(20);
  EXPECT_EQ(unnamed, 1);
}

TEST_F(TimedActions, AFunctionThatStopsItsOwnActionGetsNoEndCall) {
  int calls = 0, end = 0;
  pc->KeepTimeDoing(0.5f, 0, "Self", [&](float) {
    // The stop comes from within the action's own step, so the stepping code must notice it on
    // return and skip both further calls and the end action.
    if (++calls == 3) pc->StopIE("Self");
  }, [&]() { ++end; });
  engine->RunFrames(60);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(end, 0);
}

TEST_F(TimedActions, AnActionStartedByTheLastStepOfItsNamesakeKeepsItsKey) {
  int second = 0;
  // The inner wait takes over the key while the outer one is still in its last step. If the outer
  // one then removed the key by name alone, the follow-up could no longer be stopped.
  pc->WaitTimeToDo(0.05f, 0, "Chain", [&]() { pc->WaitTimeToDo(0.5f, 0, "Chain", [&]() { ++second; }); });
  // Ten frames are about 0.17 s: the 0.05 s wait has ended, while the 0.5 s one is still pending.
  engine->RunFrames(10);
  ASSERT_EQ(Public_Ctrl::IEPool.count("ChainWaitTimeToDo"), 1u) << "the follow-up action is still keyed";
  pc->StopIE("Chain");
  engine->RunFrames(60);
  EXPECT_EQ(second, 0) << "and can be stopped by its name";
}

TEST_F(TimedActions, AnInactiveUtilityObjectRunsNothingAndKeepsNoKey) {
  pc->gameObject()->SetActive(false);
  int called = 0;
  pc->WaitTimeToDo(0, 0, "Hidden", [&]() { ++called; });
  pc->KeepTimeDoing(0.1f, 0, "Hidden", [&](float) { ++called; });
  EXPECT_EQ(called, 0);
  // Checks the whole static pool, not just these two keys, so an entry left over from an earlier
  // engine would fail here too.
  EXPECT_TRUE(Public_Ctrl::IEPool.empty());
  pc->gameObject()->SetActive(true);
  pc->WaitTimeToDo(0, 0, "Hidden", [&]() { ++called; });
  EXPECT_EQ(called, 1);
}

TEST_F(TimedActions, ClockChoiceWithTheTimeScaleAtZero) {
  struct Case {
    int state;
    bool progresses;
  };
  // With the scale at zero, only States 1 and 2 advance; 0 and the values outside that range, 3
  // and -1, stand still.
  const Case cases[] = {{0, false}, {1, true}, {2, true}, {3, false}, {-1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "State " << c.state);
    Start(1.0 / 60.0);
    Time::SetTimeScale(0);
    engine->Frame();
    int waited = 0, ended = 0;
    float last = -1;
    pc->WaitTimeToDo(0.2f, c.state, "Wait", [&]() { ++waited; });
    pc->KeepTimeDoing(0.2f, c.state, "Keep", [&](float r) { last = r; }, [&]() { ++ended; });
    engine->RunFrames(30);
    EXPECT_EQ(waited, c.progresses ? 1 : 0);
    EXPECT_EQ(ended, c.progresses ? 1 : 0);
    // A stopped clock still allows the step inside the starting call, so the last value seen is
    // the full 0.2 rather than the initial -1.
    EXPECT_EQ(last, c.progresses ? 0.0f : 0.2f);
    Time::SetTimeScale(1);
  }
  // With time running, State 1 follows the scaled clock: half speed takes twice the frames.
  Start(1.0 / 60.0);
  Time::SetTimeScale(0.5f);
  engine->Frame();
  int frames = 0;
  bool done = false;
  pc->WaitTimeToDo(0.1f, 1, "Half", [&]() { done = true; });
  while (!done && frames < 100) {
    engine->Frame();
    ++frames;
  }
  // Each frame adds 1/120 s at half speed, so 0.1 s takes 12 frames, with one more allowed for
  // rounding.
  EXPECT_GE(frames, 12);
  EXPECT_LE(frames, 13);
  Time::SetTimeScale(1);
}

TEST_F(TimedActions, StepsRunAfterEveryUpdateAndBeforeEveryLateUpdate) {
  std::vector<std::string> trace;
  PhaseProbe::trace = &trace;
  trace.clear();
  pc->KeepTimeDoing(1.0f, 0, "Probe", [&](float) { trace.push_back("A"); });
  EXPECT_EQ(trace, std::vector<std::string>({"A"}));
  // Drops the "A" from the starting call, leaving only what the frames write.
  trace.clear();
  engine->RunFrames(2);
  EXPECT_EQ(trace, std::vector<std::string>({"U", "A", "L", "U", "A", "L"}));
  // The vector is local to this test, so the shared pointer must be cleared before it goes out of
  // scope.
  PhaseProbe::trace = nullptr;
}

TEST_F(TimedActions, RestartingOneNamedActionEveryFrameKeepsOneEntry) {
  for (int f = 0; f < 300; ++f) {
    pc->KeepTimeDoing(0.32f, 0, "SetMoneyCase", [](float) {});
    engine->Frame();
    ASSERT_EQ(Public_Ctrl::IEPool.size(), 1u);
  }
  // Replaced routines must leave the scene as well as the pool. Each would last about 20 frames,
  // so without that they would pile up.
  EXPECT_LE(engine->scene().routineCount(), 1u);
}

TEST_F(TimedActions, RunTimeCountsScaledSeconds) {
  // The counter is static and Start has already run a frame, so the test measures differences from
  // here.
  const float start = Public_Ctrl::runTime;
  engine->RunFrames(60);
  EXPECT_NEAR(Public_Ctrl::runTime - start, 1.0f, 1e-3f);
  Time::SetTimeScale(0);
  engine->RunFrames(60);
  EXPECT_NEAR(Public_Ctrl::runTime - start, 1.0f, 1e-3f);
  Time::SetTimeScale(1);
}

TEST_F(TimedActions, EventReachesTheStringsListener) {
  std::string type;
  std::vector<std::string> signs;
  Public_Ctrl::stringsEvent = [&](const std::string& t, const std::vector<std::string>& s) {
    type = t;
    signs = s;
  };
  Public_Ctrl::Event("Ads", {"reward", "1"});
  EXPECT_EQ(type, "Ads");
  EXPECT_EQ(signs, std::vector<std::string>({"reward", "1"}));
  // The listener refers to locals of this test and the event is static, so it must not outlive the
  // test.
  Public_Ctrl::stringsEvent.RemoveAllListeners();
}

}  // namespace
