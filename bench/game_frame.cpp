// A timed headless run of the real game scene: the logic cost of one frame while an AutoArrow gauge
// runs (no one taps, so the gauge swings on), and the heap allocations such a steady frame makes.
//   AutoArrowGaugeFrame  the game frame; fails unless the gauge really moved in (nearly) every timed frame
//                        and the game is still running at the end
//   IdleMenuFrame        the idle menu of a returning player (nothing pressed): the steadiest frame the
//                        player meets, with every menu button asking whether it may be used
//   IdleShapeFrame       the same shape without the game: every object of the game scene (active or not,
//                        same tree) with as many components, each in the same frame phases as the one it
//                        stands for but doing nothing. The engine's own cost of a scene this size; its
//                        counter game_over_idle is the game frame's CPU time over this one's, in one run of both.
//
//   ./dev exec bench_game_frame      (the release build, build/release)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/GameManager.h"
#include "modes/arrow/ArrowModeBase.h"

#include "CountingAllocator.h"
#include "GameRig.h"

namespace {

// A component that does nothing, in the phases it is told when it is made.
uint8_t g_nextIdlePhases = 0;
// Written out by hand: HOIST_COMPONENT would fix the phases by type.
class BenchIdle : public Component {
public:
  BenchIdle() : phases_(g_nextIdlePhases) {}
  const char* TypeName() const override { return "BenchIdle"; }
  void ReadFields(const Json&, hoist::reflect::ReadContext&) override {}
  void WriteFields(Json&, hoist::reflect::WriteContext&) override {}
  void CopyFieldsFrom(Component&, hoist::reflect::CopyContext&) override {}
  std::unique_ptr<Component> CreateSameType() const override { return std::make_unique<BenchIdle>(); }
  uint8_t phases() const override { return phases_; }
  void Update() override {}
  void LateUpdate() override {}
  void FixedUpdate() override {}

private:
  uint8_t phases_;
};

// The game scene's tree: per object its parent (index, -1 for a root), whether it is active, and its
// components: the UI rectangles and canvases as they are (the engine lays them out every frame), every
// other component by the phases it runs in.
struct ShapeComponent {
  uint8_t phases = 0;
  bool rect = false, canvas = false;
  Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  float scaleFactor = 0;  // > 0: a CanvasScaler
};
struct Shape {
  std::vector<int> parent;
  std::vector<bool> active;
  std::vector<std::vector<ShapeComponent>> components;
};

void Capture(Transform* t, int parent, Shape& out) {
  GameObject* go = t->gameObject();
  int me = static_cast<int>(out.parent.size());
  out.parent.push_back(parent);
  out.active.push_back(go->activeSelf());
  out.components.emplace_back();
  for (const auto& c : go->components()) {
    ShapeComponent sc;
    sc.phases = c->phases();
    if (auto* rt = dynamic_cast<RectTransform*>(c.get())) {
      sc.rect = true;
      sc.anchorMin = rt->anchorMin();
      sc.anchorMax = rt->anchorMax();
      sc.pivot = rt->pivot();
      sc.anchoredPosition = rt->anchoredPosition();
      sc.sizeDelta = rt->sizeDelta();
    } else if (dynamic_cast<Canvas*>(c.get())) {
      sc.canvas = true;
    } else if (auto* scaler = dynamic_cast<CanvasScaler*>(c.get())) {
      sc.scaleFactor = scaler->scaleFactor;
    }
    out.components.back().push_back(sc);
  }
  for (Transform* child : t->children()) Capture(child, me, out);
}

// The game scene with a returning player, a game started and the gauge running.
std::unique_ptr<Engine> RunningGauge() {
  auto engine = bench::LoadGame();
  if (!engine || !bench::RunToMenu(*engine)) return nullptr;
  GameManager::instance->StartGame();
  auto* mode = dynamic_cast<ArrowModeBase*>(GameManager::instance->currentMode);
  for (int i = 0; i < 400 && !(mode && mode->AcceptsStop()); ++i) engine->Frame();
  if (!mode || !mode->AcceptsStop()) return nullptr;
  engine->RunFrames(240);  // past the instruments' fade in
  return engine;
}

double g_gameFrameUs = 0;  // the last AutoArrowGaugeFrame's CPU time per frame, for the ratio

// CPU seconds of this thread: on a shared machine the wall clock also counts the time others had the core.
double ThreadCpuUs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e6 + static_cast<double>(ts.tv_nsec) / 1e3;
}
Shape g_shape;

void BM_AutoArrowGaugeFrame(benchmark::State& state) {
  auto engine = RunningGauge();
  if (!engine) {
    state.SkipWithError("the game scene did not start a gauge game");
    return;
  }
  g_shape = Shape{};
  for (Transform* root : engine->scene().roots()) Capture(root, -1, g_shape);
  Capture(engine->scene().PrefabStore()->transform(), -1, g_shape);  // the templates are in the scene too
  auto* mode = dynamic_cast<ArrowModeBase*>(GameManager::instance->currentMode);
  long long frames = 0, moved = 0;
  float last = mode->progress;
  long long before = bench::HeapAllocations();
  const double t0 = ThreadCpuUs();
  for (auto _ : state) {
    engine->Frame();
    ++frames;
    moved += mode->progress != last;
    last = mode->progress;
  }
  const double t1 = ThreadCpuUs();
  long long allocations = bench::HeapAllocations() - before;
  // A gauge that stopped (a settlement, a paused game) would time a cheaper frame than the one we mean.
  if (GameManager::instance->gameState != GameState::Run || GameManager::instance->currentMode != mode ||
      !mode->AcceptsStop() || moved < frames * 95 / 100) {
    state.SkipWithError(("the gauge did not run through the timing: it moved in " + std::to_string(moved) + " of " +
                         std::to_string(frames) + " frames")
                            .c_str());
    return;
  }
  g_gameFrameUs = (t1 - t0) / static_cast<double>(frames);
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
  state.counters["gauge_moved"] = static_cast<double>(moved) / static_cast<double>(frames);
  state.counters["components"] = static_cast<double>(engine->scene().componentCount());
  state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AutoArrowGaugeFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_IdleMenuFrame(benchmark::State& state) {
  auto engine = bench::LoadGame();
  if (!engine || !bench::RunToMenu(*engine)) {
    state.SkipWithError("the game scene did not reach the idle menu");
    return;
  }
  engine->RunFrames(240);  // past the menu's fade in
  long long frames = 0;
  long long before = bench::HeapAllocations();
  const double t0 = ThreadCpuUs();
  for (auto _ : state) {
    engine->Frame();
    ++frames;
  }
  const double us = (ThreadCpuUs() - t0) / static_cast<double>(frames);
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::HeapAllocations() - before) / static_cast<double>(frames);
  state.counters["cpu_us"] = us;
  if (GameManager::instance->gameState != GameState::Idle) state.SkipWithError("the menu left its idle state");
}
BENCHMARK(BM_IdleMenuFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_IdleShapeFrame(benchmark::State& state) {
  if (g_shape.parent.empty()) {
    state.SkipWithError("run with AutoArrowGaugeFrame first (it measures the game scene's shape)");
    return;
  }
  EngineConfig config;
  config.logToStderr = false;
  auto engine = std::make_unique<Engine>(std::move(config));
  std::vector<GameObject*> made;
  for (size_t i = 0; i < g_shape.parent.size(); ++i) {
    GameObject* parent = g_shape.parent[i] < 0 ? nullptr : made[static_cast<size_t>(g_shape.parent[i])];
    GameObject* go = GameObject::Create("Object", parent);
    for (const ShapeComponent& sc : g_shape.components[i]) {
      if (sc.rect) {
        auto* rt = go->GetComponent<RectTransform>();  // a canvas brings its own
        if (!rt) rt = go->AddComponent<RectTransform>();
        rt->SetAnchorMin(sc.anchorMin);
        rt->SetAnchorMax(sc.anchorMax);
        rt->SetPivot(sc.pivot);
        rt->SetSizeDelta(sc.sizeDelta);
        rt->SetAnchoredPosition(sc.anchoredPosition);
      } else if (sc.canvas) {
        go->AddComponent<Canvas>();
      } else if (sc.scaleFactor > 0) {
        go->AddComponent<CanvasScaler>()->SetScaleFactor(sc.scaleFactor);
      } else {
        g_nextIdlePhases = sc.phases;
        go->AddComponent<BenchIdle>();
      }
    }
    made.push_back(go);
  }
  for (size_t i = 0; i < made.size(); ++i)
    if (!g_shape.active[i]) made[i]->SetActive(false);
  engine->RunFrames(200);
  long long frames = 0;
  const double t0 = ThreadCpuUs();
  for (auto _ : state) {
    engine->Frame();
    ++frames;
  }
  const double us = (ThreadCpuUs() - t0) / static_cast<double>(frames);
  state.counters["components"] = static_cast<double>(engine->scene().componentCount());
  if (g_gameFrameUs > 0) state.counters["game_over_idle"] = g_gameFrameUs / us;
}
BENCHMARK(BM_IdleShapeFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
