#pragma once
// The frame clock. All values are seconds. Scaled time follows `timeScale` (0 pauses the game, 1 normal).
struct Time {
  static float deltaTime();           // this frame, scaled: min(frame time, maximumDeltaTime) * timeScale
                                      // (fixedDeltaTime while FixedUpdate runs)
  static float unscaledDeltaTime();   // this frame, real (fixed in headless runs: 0.0125 by default)
  static float timeScale();
  static void SetTimeScale(float scale);  // negative values are treated as 0
  static float fixedDeltaTime();      // length of one fixed step in scaled seconds (0.02)
  static void SetFixedDeltaTime(float seconds);
  static float maximumDeltaTime();    // cap of one frame's scaled step (1/3 s)
  static float time();                // scaled seconds since the first frame
  static float unscaledTime();        // real seconds since the first frame
  static double timeAsDouble();
  static double unscaledTimeAsDouble();
  static int frameCount();            // frames started so far (1 during the first frame)
  static bool inFixedTimeStep();      // true while FixedUpdate/trigger callbacks run
};

namespace hoist {
struct TimeState {
  double time = 0, unscaledTime = 0;
  float deltaTime = 0, unscaledDeltaTime = 0;
  float timeScale = 1;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;
  double fixedAccumulator = 0;
  int frameCount = 0;
  bool inFixedStep = false;

  // Starts a frame whose real length is `frameSeconds`; returns the number of fixed steps to run.
  int BeginFrame(double frameSeconds);
};
}  // namespace hoist
