// A timed headless run of the real game scene in the rhythm mode with a dozen live notes: the logic cost
// of one frame and the heap allocations it makes.
//
//   BM_RhythmTwelveNotesSliding  twelve notes slide and nothing spawns or resolves: the steady frame
//   BM_RhythmNoteCost            the CPU time one live note adds to a frame: the sliding frame timed with the
//                                twelve notes stepped, then with none of them stepped, the difference over twelve
//   BM_RhythmNoteStream          a note every 1/12 s, each expiring unplayed a second later: about twelve
//                                live notes, one spawn (from the pool) and one miss every ~7 frames
//
//   ./dev exec bench_rhythm_frame      (or ./dev bench BM_Rhythm)
#include <benchmark/benchmark.h>

#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/GameManager.h"
#include "modes/rhythm/Mode_Rhythm_0.h"
#include "ui/ModeRow_Ctrl.h"
#include "util/Public_Ctrl.h"

#include "CountingAllocator.h"
#include "GameRig.h"

namespace {

constexpr int kLiveNotes = 12;

Mode_Rhythm_0* Rhythm() {
  GameObject* o = GameObject::Find("/Modes/Mode_Rhythm_0");
  return o ? o->GetComponent<Mode_Rhythm_0>() : nullptr;
}

// The game scene with a returning player, a rhythm game started from the mode row on a score with a beat
// in every cell of 1/12 s (after the first second), and `kLiveNotes` notes on the strip.
std::unique_ptr<Engine> RunningRhythm() {
  auto engine = bench::LoadGame();
  Mode_Rhythm_0* mode = engine ? Rhythm() : nullptr;
  if (!mode) return nullptr;
  ClipScoreData dense("HoistBounce.ogg", 480, "bench");
  dense.timeInterval = 1.0f / kLiveNotes;
  for (int i = kLiveNotes * 2; i < dense.Count(); ++i) dense.SetItem(i, 1);
  MusicsScoreData scores;
  scores.Add(dense);
  mode->musicsScoreData = scores;
  if (!bench::RunToMenu(*engine) || !ModeRow_Ctrl::StartMode("Rhythm_0")) return nullptr;
  for (int i = 0; i < 600 && static_cast<int>(mode->rhythmDatas.size()) < kLiveNotes; ++i) engine->Frame();
  if (static_cast<int>(mode->rhythmDatas.size()) < kLiveNotes) return nullptr;
  // Past the strip's fade in, and the pool holds a note for every live one plus those resolving.
  engine->RunFrames(160);
  return engine;
}

void Report(benchmark::State& state, long long frames, long long allocations) {
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
  state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
  state.counters["live_notes"] = static_cast<double>(Rhythm()->rhythmDatas.size());
}

// No more beats, and the live notes take ten minutes from here to the end of their slide.
void HoldTheNotesSliding(Engine& engine, Mode_Rhythm_0& mode) {
  for (int& cell : mode.clipScoreData.datas) cell = 0;
  const float now = Public_Ctrl::runTime;
  for (RhythmPack_0& p : mode.rhythmDatas) {
    p.time = 600;
    p.createTime = now - p.progress / RhythmPack_0::kEnd * p.time;
  }
  engine.RunFrames(10);
}

void BM_RhythmTwelveNotesSliding(benchmark::State& state) {
  auto engine = RunningRhythm();
  Mode_Rhythm_0* mode = Rhythm();
  if (!engine || !mode) {
    state.SkipWithError("the game scene did not start a rhythm game with live notes");
    return;
  }
  HoldTheNotesSliding(*engine, *mode);
  long long frames = 0;
  long long before = static_cast<long long>(bench::HeapAllocations());
  for (auto _ : state) {
    engine->Frame();
    ++frames;
  }
  Report(state, frames, static_cast<long long>(bench::HeapAllocations()) - before);
  if (static_cast<int>(mode->rhythmDatas.size()) != kLiveNotes) state.SkipWithError("notes were lost");
}
BENCHMARK(BM_RhythmTwelveNotesSliding)->Unit(benchmark::kMicrosecond)->Iterations(2000);

double ThreadCpuUs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e6 + static_cast<double>(ts.tv_nsec) / 1e3;
}

void BM_RhythmNoteCost(benchmark::State& state) {
  auto engine = RunningRhythm();
  Mode_Rhythm_0* mode = Rhythm();
  if (!engine || !mode) {
    state.SkipWithError("the game scene did not start a rhythm game with live notes");
    return;
  }
  HoldTheNotesSliding(*engine, *mode);
  constexpr int kFrames = 20000;
  double withNotes = 0, without = 0;
  for (auto _ : state) {
    double t0 = ThreadCpuUs();
    engine->RunFrames(kFrames);
    withNotes = (ThreadCpuUs() - t0) / kFrames;
    std::vector<std::function<void(RhythmPack_0&)>> steps;
    for (RhythmPack_0& p : mode->rhythmDatas) steps.push_back(std::move(p.runEvent));
    for (RhythmPack_0& p : mode->rhythmDatas) p.runEvent = nullptr;
    t0 = ThreadCpuUs();
    engine->RunFrames(kFrames);
    without = (ThreadCpuUs() - t0) / kFrames;
    for (size_t i = 0; i < steps.size(); ++i) mode->rhythmDatas[i].runEvent = std::move(steps[i]);
  }
  if (static_cast<int>(mode->rhythmDatas.size()) != kLiveNotes) state.SkipWithError("notes were lost");
  state.counters["frame_us_12_notes"] = withNotes;
  state.counters["frame_us_unstepped"] = without;
  state.counters["us_per_note"] = (withNotes - without) / kLiveNotes;
}
BENCHMARK(BM_RhythmNoteCost)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_RhythmNoteStream(benchmark::State& state) {
  auto engine = RunningRhythm();
  Mode_Rhythm_0* mode = Rhythm();
  if (!engine || !mode) {
    state.SkipWithError("the game scene did not start a rhythm game with live notes");
    return;
  }
  const int missesBefore = mode->missCount;
  long long frames = 0;
  long long before = static_cast<long long>(bench::HeapAllocations());
  for (auto _ : state) {
    engine->Frame();
    ++frames;
  }
  Report(state, frames, static_cast<long long>(bench::HeapAllocations()) - before);
  const int resolved = mode->missCount - missesBefore;
  state.counters["notes_resolved"] = resolved;
  if (!mode->isActive) state.SkipWithError("the score ran out during the run");
}
// 2000 frames are 25 s of play: inside the 40 s of the music.
BENCHMARK(BM_RhythmNoteStream)->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace

BENCHMARK_MAIN();
