// Frames of a 60 s autoplay session of the real game (headless, 4,800 frames at 80 a second) that saves:
// the games' own saves plus one more request a second (with a change, so it is written), into a real data
// folder on the disk; the first second (the start-up) is not counted. Three runs:
//   /0  no data folder: the store stays in memory (the session without disk writes)
//   /1  a data folder, written inside the frame (temporary file, fsync, backup, rename, folder fsync)
//   /2  a data folder, written by the store's writer thread (as the game host runs it)
// Counters: longest_ms (and its frame, longest_at), p99_ms and median_ms of the frames, record_writes (the player record stored),
// disk_writes (the store's file writes), saving_frame_ms (the mean of the frames that stored the record). Each frame is timed on the wall clock, so the disk wait is inside it.
//
//   ./dev bench Session      (or build/release/bench_save_session)
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/PlayerStorageData_Ctrl.h"
#include "engine/core/Engine.h"
#include "engine/core/Host.h"
#include "engine/core/PlayerPrefs.h"
#include "services/NimbusAdsInstance.h"
#include "services/NimbusNativeInstance.h"

namespace {

namespace fs = std::filesystem;

void BM_SaveSession(benchmark::State& state) {
  const int how = static_cast<int>(state.range(0));
  const fs::path data = fs::temp_directory_path() / ("hoist-save-session-" + std::to_string(getpid()));
  for (auto _ : state) {
    fs::remove_all(data);
    NimbusAdsInstance::ResetStatics();
    NimbusNativeInstance::ResetStatics();
    hoist::HostOptions host;
    host.autoplay = "perfect";
    EngineConfig config;
    config.seed = 17;
    config.logToStderr = false;
    config.hostOptions = &host;
    if (how > 0) config.dataDir = data;
    auto engine = std::make_unique<Engine>(std::move(config));
    engine->prefs().SetBackgroundWrites(how == 2);
    std::string error;
    if (!engine->LoadScene("scenes/game.json", error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    std::vector<double> ms;
    ms.reserve(4800);
    double savingMs = 0, savingFrames = 0;
    for (int f = 0; f < 4800; ++f) {
      if (f % 80 == 40 && PlayerStorageData_Ctrl::instance) {
        // A change each second, so each of these saves reaches the disk (an unchanged record is not rewritten).
        PlayerStorageData_Ctrl::instance->playerData.name = "bench " + std::to_string(f);
        PlayerStorageData_Ctrl::instance->SaveData();
      }
      const int recordWrites = PlayerStorageData_Ctrl::instance ? PlayerStorageData_Ctrl::instance->writeCount() : 0;
      auto t0 = std::chrono::steady_clock::now();
      engine->Frame();
      auto t1 = std::chrono::steady_clock::now();
      if (f < 80) continue;  // the first second is the start-up, timed by bench_start_time
      ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
      const bool saves = PlayerStorageData_Ctrl::instance && PlayerStorageData_Ctrl::instance->writeCount() != recordWrites;
      if (saves) {
        savingMs += ms.back();
        ++savingFrames;
      }
    }
    const int writes = PlayerStorageData_Ctrl::instance ? PlayerStorageData_Ctrl::instance->writeCount() : 0;
    const int diskWrites = engine->prefs().writeAttempts();
    engine.reset();  // the last write completes here, outside the session's frames
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    state.counters["longest_ms"] = sorted.back();
    state.counters["longest_at"] = static_cast<double>(std::max_element(ms.begin(), ms.end()) - ms.begin() + 80);
    state.counters["p99_ms"] = sorted[sorted.size() * 99 / 100];
    state.counters["median_ms"] = sorted[sorted.size() / 2];
    state.counters["record_writes"] = writes;
    state.counters["disk_writes"] = diskWrites;
    state.counters["saving_frame_ms"] = savingFrames > 0 ? savingMs / savingFrames : 0;
  }
  fs::remove_all(data);
}
BENCHMARK(BM_SaveSession)->Arg(0)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
