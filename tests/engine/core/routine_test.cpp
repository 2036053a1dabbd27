// Frame-stepped routines: first step inside StartRoutine, one step per frame in the routine phase,
// stopping, and ending with the component or object.
#include "CoreTestRig.h"

using coretest::Frame;
using coretest::TakeJournal;

namespace {

// Drives routines through whole scene frames and counts their steps. A routine is a callable that
// returns true to be stepped again and false to end, and the tests watch it through counters
// captured by reference, the journal and scene.routineCount(). The fixture gives each test an
// object with one probe component that has already lived through a frame. Since StartRoutine takes
// the first step itself, a count is already 1 before the next Frame call.
class Routines : public ::testing::Test {
protected:
  void SetUp() override {
    TakeJournal();
    owner = scene.CreateObject("Owner");
    probe = owner->AddComponent<CoreProbe>();
    // Gets the probe's start-up calls out of the way. Their entries stay in the journal, so a test
    // that compares it has to empty it first.
    Frame(scene);
  }
  Scene scene{nullptr};
  GameObject* owner = nullptr;
  CoreProbe* probe = nullptr;
};

TEST_F(Routines, FirstStepRunsInsideStartRoutineThenOncePerFrameAfterUpdate) {
  int steps = 0;
  RoutineHandle h = probe->StartRoutine([&] {
    ++steps;
    coretest::Journal().push_back("step");
    // Step 1 runs in StartRoutine, step 2 in the next frame and step 3 in the one after; that last
    // step returns false and ends the routine.
    return steps < 3;
  });
  EXPECT_EQ(steps, 1);
  EXPECT_TRUE(probe->IsRoutineRunning(h));
  TakeJournal();
  Frame(scene);
  EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"Owner.FixedUpdate", "Owner.Update", "step", "Owner.LateUpdate"}));
  Frame(scene);
  EXPECT_EQ(steps, 3);
  EXPECT_FALSE(probe->IsRoutineRunning(h));
  Frame(scene);
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(scene.routineCount(), 0u);
}

TEST_F(Routines, ARoutineStartedInUpdateOrStartStepsOnceThatFrameAndAgainNextFrame) {
  std::vector<int> stepsAt;
  int frame = 0;
  GameObject* other = scene.CreateObject("Other");
  CoreProbe* p = other->AddComponent<CoreProbe>();
  // The callback reads frame when it steps, not when it is created, so each entry names the frame
  // it ran in.
  p->onStart = [&](CoreProbe& self) { self.StartRoutine([&] { stepsAt.push_back(frame); return true; }); };
  probe->onUpdate = [&](CoreProbe& self) {
    if (frame == 1) self.StartRoutine([&] { stepsAt.push_back(10 + frame); return true; });
  };
  for (frame = 1; frame <= 3; ++frame) Frame(scene);
  // In frame 1 Start adds 1 and Update adds 10 + 1 = 11, and neither routine is stepped again in
  // that frame's routine phase. From then on each adds one entry per frame, in the order they were
  // started.
  EXPECT_EQ(stepsAt, (std::vector<int>{1, 11, 2, 12, 3, 13}));
}

TEST_F(Routines, ARoutineDoneAtItsFirstStepNeverStepsAgain) {
  int steps = 0;
  RoutineHandle h = probe->StartRoutine([&] { ++steps; return false; });
  // The handle is valid even though the routine is already over; an empty one means that nothing
  // was started.
  EXPECT_TRUE(h);
  EXPECT_FALSE(probe->IsRoutineRunning(h));
  Frame(scene);
  EXPECT_EQ(steps, 1);
}

TEST_F(Routines, StoppedRoutinesTakeNoFurtherStepEvenWhenStoppedByAnEarlierRoutineThisFrame) {
  int aSteps = 0, bSteps = 0;
  // Declared first because the routine below captures it by reference. It is still empty at that
  // routine's first step and is filled in before the second, the one that uses it.
  RoutineHandle b;
  probe->StartRoutine([&] {
    ++aSteps;
    if (aSteps == 2) probe->StopRoutine(b);
    return true;
  });
  b = probe->StartRoutine([&] { ++bSteps; return true; });
  Frame(scene);  // a stops b before b's turn
  EXPECT_EQ(aSteps, 2);
  EXPECT_EQ(bSteps, 1);
  Frame(scene);
  EXPECT_EQ(bSteps, 1);
  probe->StopRoutine(RoutineHandle{});  // an empty handle is harmless
  probe->StopRoutine(b);                // stopping twice too
}

TEST_F(Routines, ARoutineStartedDuringTheRoutinePhaseStepsOnceThatFrame) {
  int inner = 0;
  int outerSteps = 0;
  probe->StartRoutine([&] {
    ++outerSteps;
    // The outer routine's first step runs in StartRoutine, so its second, and with it the inner
    // start, falls in the routine phase of the first frame.
    if (outerSteps == 2) probe->StartRoutine([&] { ++inner; return true; });
    return true;
  });
  Frame(scene);
  EXPECT_EQ(inner, 1);  // its first step, inside StartRoutine; not a second one in the same phase
  Frame(scene);
  EXPECT_EQ(inner, 2);
}

TEST_F(Routines, ManyRoutinesStartedFromInsideStepsKeepRunning) {
  // Starting routines grows the list while a step runs; the running step must stay intact.
  int total = 0;
  probe->StartRoutine([&] {
    // Each inner routine takes its only step inside this call, so all 50 have run before the outer
    // step returns.
    for (int i = 0; i < 50; ++i) probe->StartRoutine([&] { ++total; return false; });
    return false;
  });
  EXPECT_EQ(total, 50);
  Frame(scene);
  EXPECT_EQ(scene.routineCount(), 0u);
}

TEST_F(Routines, ARoutineEndsWithItsComponentOrWhenItsObjectIsDeactivated) {
  int steps = 0;
  probe->StartRoutine([&] { ++steps; return true; });
  owner->SetActive(false);
  Frame(scene);
  owner->SetActive(true);
  Frame(scene);
  // Switching the object back on does not revive the routine: the count stays at the first step.
  EXPECT_EQ(steps, 1);

  probe->StartRoutine([&] { ++steps; return true; });
  Destroy(probe);
  Frame(scene);
  // One step from the routine above plus the first step of this one; destroying the component
  // prevents any more.
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(scene.routineCount(), 0u);
}

TEST_F(Routines, ARoutineThatDestroysItsOwnObjectStopsAtOnce) {
  int steps = 0;
  probe->StartRoutine([&] {
    ++steps;
    // The step still returns true after this, so it is the destroyed owner, not the return value,
    // that ends the routine.
    if (steps == 2) Destroy(owner);
    return true;
  });
  Frame(scene);
  Frame(scene);
  EXPECT_EQ(steps, 2);
}

TEST_F(Routines, StartingOnAnInactiveObjectRunsNothing) {
  owner->SetActive(false);
  int steps = 0;
  RoutineHandle h = probe->StartRoutine([&] { ++steps; return true; });
  // Not even the first step runs, and the empty handle tells the caller so.
  EXPECT_FALSE(h);
  EXPECT_EQ(steps, 0);
}

}  // namespace
