// A timed headless run of the real game scene: the logic cost of one TossUp frame while the item flies
// through the whole sky (the peak sweeps 0 → 16 → 0, 0 to 1600 m, so every stage effect, the camera
// holder, the item's rise and shrink and the three height markers all work), and the heap allocations
// such a frame makes. The flight is made endless (one toss of a million seconds whose curve holds its
// peak) so that no toss starts or ends inside the measurement.
//
//   ./dev exec bench_tossup_frame      (or ./dev bench BM_TossUp)
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "game/GameManager.h"
#include "modes/tossup/Mode_TossUp.h"

#include "CountingAllocator.h"
#include "GameRig.h"

namespace {

Mode_TossUp* gMode = nullptr;
volatile bool gArmed = false;  // set while measuring (a debugger can break on allocations then)

std::unique_ptr<Engine> FlyingItem() {
  auto engine = bench::LoadGame(R"({"isBeenPlayAutoArrow":true,"isBeenPlayTossUp":true})");
  GameManager* gm = engine ? bench::RunToMenu(*engine) : nullptr;
  if (!gm || !gm->SwitchGameMode("TossUp", false)) return nullptr;
  gm->InitGame();
  gm->StartGame();
  gMode = dynamic_cast<Mode_TossUp*>(gm->currentMode);
  if (!gMode || !gMode->tossUpScene) return nullptr;
  for (int i = 0; i < 200 && !gMode->AcceptsToss(); ++i) engine->Frame();
  // One endless toss whose height the benchmark moves.
  TossUpScene_Base* scene = gMode->tossUpScene;
  scene->tossUpStageTimeDataGroup.stageTimePacks.clear();
  scene->tossUpStageTimeDataGroup.defaultStageTimeDataPack = {0, 0, 1, 1e6f, 1e6f};
  scene->tossUpStageMoveCurveDataGroup.tossUpStageMoveCurveDataPacks.clear();
  scene->tossUpStageMoveCurveDataGroup.defaultStageMoveCurveDataPack.animationCurve =
      AnimationCurve({{0, 1, 0, 0}, {1, 1, 0, 0}});
  engine->InjectTap(static_cast<float>(Screen::width()) / 2, static_cast<float>(Screen::height()) * 0.55f);
  engine->RunFrames(3);
  if (gMode->gameStage != 4) return nullptr;
  // Sweep once through the sky before measuring, so every cache and text has met its longest value.
  for (int i = 0; i < 1300; ++i) {
    gMode->targetValue = 8 - 8 * std::cos(static_cast<float>(i) * 0.005f);
    engine->Frame();
  }
  return engine;
}

void BM_TossUpFlightFrame(benchmark::State& state) {
  auto engine = FlyingItem();
  if (!engine) {
    state.SkipWithError("the game scene did not start a toss");
    return;
  }
  long long frames = 0;
  float phase = 0;
  long long before = bench::HeapAllocations();
  gArmed = true;
  for (auto _ : state) {
    gMode->targetValue = 8 - 8 * std::cos(phase);
    phase += 0.005f;
    engine->Frame();
    ++frames;
  }
  gArmed = false;
  long long allocations = bench::HeapAllocations() - before;
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
  state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
  state.counters["still_flying"] = gMode->gameStage == 4 && gMode->isActive ? 1 : 0;
}
BENCHMARK(BM_TossUpFlightFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
