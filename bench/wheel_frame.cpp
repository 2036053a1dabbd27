// A timed headless run of the real game scene on the prize wheel: the logic cost of one frame while the
// wheel turns (a spin stretched so that it never ends) and while the figure dances, and the heap
// allocations such frames make. A turning frame may start the pointer's tick (a timed action) as a sector
// edge passes, so its count is not zero by rule; the dance frame should make none.
//
//   ./dev exec bench_wheel_frame      (or ./dev bench BM_Wheel)
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "game/GameManager.h"
#include "modes/wheelsurf/Mode_WheelSurf.h"

#include "CountingAllocator.h"
#include "GameRig.h"

namespace {

// The game scene with a returning player on the wheel, its spin requested with `spinSeconds`.
std::unique_ptr<Engine> SpinningWheel(float spinSeconds, Mode_WheelSurf*& wheel) {
  auto engine = bench::LoadGame();
  GameManager* gm = engine ? bench::RunToMenu(*engine) : nullptr;
  if (!gm || !gm->SwitchGameMode("WheelSurf ", true)) return nullptr;
  gm->StartGame();
  wheel = dynamic_cast<Mode_WheelSurf*>(gm->currentMode);
  if (!wheel) return nullptr;
  engine->RunFrames(60);
  wheel->progressTime = spinSeconds;
  wheel->RunProgress();
  engine->RunFrames(3);
  return engine;
}

void Measure(benchmark::State& state, Engine& engine) {
  long long frames = 0;
  long long before = bench::HeapAllocations();
  for (auto _ : state) {
    engine.Frame();
    ++frames;
  }
  long long allocations = bench::HeapAllocations() - before;
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
  state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}

void BM_WheelTurningFrame(benchmark::State& state) {
  Mode_WheelSurf* wheel = nullptr;
  auto engine = SpinningWheel(1e7f, wheel);  // a spin that lasts for the whole run
  if (!engine || wheel->gameStage != 2) {
    state.SkipWithError("the game scene did not start a spin");
    return;
  }
  Measure(state, *engine);
}
BENCHMARK(BM_WheelTurningFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_WheelDanceFrame(benchmark::State& state) {
  Mode_WheelSurf* wheel = nullptr;
  auto engine = SpinningWheel(0.05f, wheel);
  if (!engine) {
    state.SkipWithError("the game scene did not start a spin");
    return;
  }
  for (int i = 0; i < 60 && wheel->gameStage != 5; ++i) engine->Frame();
  if (wheel->gameStage != 5) {
    state.SkipWithError("no dance");
    return;
  }
  engine->RunFrames(40);  // past the wheel's fade out
  Measure(state, *engine);
  if (wheel->gameStage != 5) state.SkipWithError("the dance ended inside the run");
}
// The dance lasts 8 s of game time (640 frames): 500 frames after the first 40 stay inside it.
BENCHMARK(BM_WheelDanceFrame)->Unit(benchmark::kMicrosecond)->Iterations(500);

}  // namespace

BENCHMARK_MAIN();
