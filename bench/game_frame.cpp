// A timed headless run of the real game scene: the logic cost of one frame while an AutoArrow gauge
// runs (no one taps, so the gauge swings on), and the heap allocations such a steady frame makes.
//
//   ./dev bench game_frame      (or build/<dir>/bench_game_frame)
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "data/PlayerStorageData_Ctrl.h"
#include "engine/core/Engine.h"
#include "engine/core/PlayerPrefs.h"
#include "game/GameManager.h"
#include "modes/arrow/ArrowModeBase.h"
#include "services/NimbusAdsInstance.h"
#include "services/NimbusNativeInstance.h"

#include "CountingAllocator.h"

namespace {

// The game scene with a returning player, a game started and the gauge running.
std::unique_ptr<Engine> RunningGauge() {
  NimbusAdsInstance::ResetStatics();
  NimbusNativeInstance::ResetStatics();
  EngineConfig config;
  config.seed = 9;
  config.logToStderr = false;
  auto engine = std::make_unique<Engine>(std::move(config));
  PlayerPrefs::SetString(PlayerStorageData_Ctrl::kPlayerDataKey, R"({"isBeenPlayAutoArrow":true})");
  std::string error;
  if (!engine->LoadScene("scenes/game.json", error)) return nullptr;
  // The first frame, the fade in, the menu.
  for (int i = 0; i < 600 && !(GameManager::instance && GameManager::instance->gameState == GameState::Idle); ++i)
    engine->Frame();
  if (!GameManager::instance || GameManager::instance->gameState != GameState::Idle) return nullptr;
  GameManager::instance->StartGame();
  auto* mode = dynamic_cast<ArrowModeBase*>(GameManager::instance->currentMode);
  for (int i = 0; i < 400 && !(mode && mode->AcceptsStop()); ++i) engine->Frame();
  if (!mode || !mode->AcceptsStop()) return nullptr;
  engine->RunFrames(240);  // past the instruments' fade in
  return engine;
}

void BM_AutoArrowGaugeFrame(benchmark::State& state) {
  auto engine = RunningGauge();
  if (!engine) {
    state.SkipWithError("the game scene did not start a gauge game");
    return;
  }
  long long frames = 0;
  long long before = bench::HeapAllocations();
  for (auto _ : state) {
    engine->Frame();
    ++frames;
  }
  long long allocations = bench::HeapAllocations() - before;
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
  state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AutoArrowGaugeFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
