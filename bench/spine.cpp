// Costs of the game spine, headless:
//   TimedActionStep     10,000 running unnamed KeepTimeDoing actions; counter time_per_step = one action step
//   NamedRestart        one named action restarted every frame for 10,000 frames; counters pool_entries and
//                       routines at the end (both should stay 1: nothing grows)
//   DeferredSave        ten save requests per frame into a real data folder; counter writes_per_frame
//                       (should be 1); /0 writes inside the frame (the time includes the disk: two fsyncs,
//                       a link, a rename), /1 hands the text to the store's writer thread
//   SerialiseRecord     the stored text of a five-figure record
//
//   ./dev exec bench_spine       (the release build, build/release)
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "data/PlayerStorageData_Ctrl.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "util/Public_Ctrl.h"

namespace {

std::unique_ptr<Engine> MakeEngine() {
  EngineConfig config;
  config.logToStderr = false;
  return std::make_unique<Engine>(std::move(config));
}

void TimedActionStep(benchmark::State& state) {
  constexpr int kActions = 10000;
  auto engine = MakeEngine();
  Public_Ctrl* pc = GameObject::Create("GameManager")->AddComponent<Public_Ctrl>();
  float sink = 0;
  for (int i = 0; i < kActions; ++i) pc->KeepTimeDoing(1e9f, 0, "", [&sink](float r) { sink += r; });
  engine->Frame();
  for (auto _ : state) engine->Frame();
  benchmark::DoNotOptimize(sink);
  state.counters["time_per_step"] = benchmark::Counter(static_cast<double>(state.iterations()) * kActions,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(TimedActionStep)->Unit(benchmark::kMicrosecond);

void NamedRestart(benchmark::State& state) {
  auto engine = MakeEngine();
  Public_Ctrl* pc = GameObject::Create("GameManager")->AddComponent<Public_Ctrl>();
  for (auto _ : state) {
    for (int f = 0; f < 10000; ++f) {
      pc->KeepTimeDoing(0.32f, 0, "SetMoneyCase", [](float) {});
      engine->Frame();
    }
  }
  state.counters["pool_entries"] = static_cast<double>(Public_Ctrl::IEPool.size());
  state.counters["routines"] = static_cast<double>(engine->scene().routineCount());
}
BENCHMARK(NamedRestart)->Unit(benchmark::kMillisecond)->Iterations(1);

PlayerStorageData FiveFigures() {
  PlayerStorageData d;
  d.money = 123456;
  d.otherGameNames = {"Puzzle", "Runner"};
  const char* names[] = {"Muscle", "Bao", "Bolt", "Fizz", "Mochi"};
  for (int i = 0; i < 5; ++i) {
    FigureStorageData f(names[i], i * 2);
    f.level = i;
    f.exp = 100 * i + 7;
    f.itemIndex = i + 1;
    f.tossUpBestValue = 12.5f + static_cast<float>(i) * 0.1f;
    d.figureDatas.push_back(f);
  }
  d.sundries = {"EvaluateState"};
  return d;
}

void DeferredSave(benchmark::State& state) {
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("hoist-deferred-save-" + std::to_string(::getpid()));
  std::filesystem::remove_all(data);
  EngineConfig config;
  config.logToStderr = false;
  config.dataDir = data;
  auto engine = std::make_unique<Engine>(std::move(config));
  engine->prefs().SetBackgroundWrites(state.range(0) == 1);
  PlayerStorageData_Ctrl* owner = GameObject::Create("GameManager")->AddComponent<PlayerStorageData_Ctrl>();
  owner->playerData = FiveFigures();
  int frames = 0;
  const int before = owner->writeCount();
  for (auto _ : state) {
    for (int i = 0; i < 10; ++i) {
      owner->playerData.money += 1;
      owner->SaveData();
    }
    engine->Frame();
    ++frames;
  }
  state.counters["writes_per_frame"] = static_cast<double>(owner->writeCount() - before) / frames;
  state.counters["disk_writes"] = engine->prefs().writeAttempts();
  engine.reset();
  std::filesystem::remove_all(data);
}
BENCHMARK(DeferredSave)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void SerialiseRecord(benchmark::State& state) {
  const PlayerStorageData d = FiveFigures();
  size_t bytes = 0;
  for (auto _ : state) {
    std::string text = d.ToJson();
    bytes = text.size();
    benchmark::DoNotOptimize(text);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(SerialiseRecord)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
