// The engine's frame, headless:
//   Frame1000x3   1,000 objects with 3 components each (Update, and LateUpdate or FixedUpdate on some);
//                 counters: per_component = time of one component update, allocs_per_frame = heap
//                 allocations in a steady frame that creates nothing (the goal is 0)
//   EmptyFrame    the frame with an empty scene: the engine's own cost; allocs_per_frame as above
//   TapFrame      the 1,000-object frame with a tap every other frame (input events in flight)
//
//   ./dev exec bench_engine_frame
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"

#include "CountingAllocator.h"

namespace {

class BenchSpin : public Component {
  HOIST_COMPONENT(BenchSpin)
public:
  float speed = 90;
  template <class V> void Reflect(V& v) { v("speed", speed); }
  void Update() override {
    Vector3 e = transform()->localEulerAngles();
    e.z += speed * Time::deltaTime();
    transform()->SetLocalEulerAngles(e);
  }
};
HOIST_REGISTER_COMPONENT(BenchSpin)

class BenchDrift : public Component {
  HOIST_COMPONENT(BenchDrift)
public:
  float phase = 0;
  template <class V> void Reflect(V& v) { v("phase", phase); }
  void Update() override {
    phase += Time::deltaTime();
    Vector3 p = transform()->localPosition();
    p.x = Mathf::PingPong(phase, 2.0f);
    transform()->SetLocalPosition(p);
  }
  void FixedUpdate() override { phase += 0.0f; }
};
HOIST_REGISTER_COMPONENT(BenchDrift)

class BenchCount : public Component {
  HOIST_COMPONENT(BenchCount)
public:
  int taps = 0, frames = 0;
  template <class V> void Reflect(V& v) { v("taps", taps); }
  void Update() override {
    ++frames;
    if (Input::GetMouseButtonDown(0)) ++taps;
  }
  void LateUpdate() override { frames += Input::GetKeyDown("F1") ? 1 : 0; }
};
HOIST_REGISTER_COMPONENT(BenchCount)

constexpr int kObjects = 1000;
constexpr int kComponentsPerObject = 3;

std::unique_ptr<Engine> MakeEngine(bool populate) {
  EngineConfig config;
  config.logToStderr = false;
  auto engine = std::make_unique<Engine>(std::move(config));
  if (populate) {
    // Ten parents of a hundred children each, so world placements go through a parent.
    for (int g = 0; g < kObjects / 100; ++g) {
      GameObject* parent = GameObject::Create("Group" + std::to_string(g));
      for (int i = 0; i < 99; ++i) {
        GameObject* go = GameObject::Create("Item" + std::to_string(i), parent);
        go->AddComponent<BenchSpin>();
        go->AddComponent<BenchDrift>()->phase = static_cast<float>(i) * 0.01f;
        go->AddComponent<BenchCount>();
      }
      parent->AddComponent<BenchSpin>();
      parent->AddComponent<BenchDrift>();
      parent->AddComponent<BenchCount>();
    }
  }
  // Warm up: Start runs, lists reach their steady size.
  for (int i = 0; i < 200; ++i) engine->Frame();
  return engine;
}

void Measure(benchmark::State& state, Engine& engine, bool taps, double components) {
  uint64_t frames = 0;
  const uint64_t before = bench::HeapAllocations();
  for (auto _ : state) {
    if (taps && (frames & 1) == 0) engine.InjectTap(540, 960);
    engine.Frame();
    ++frames;
  }
  const uint64_t allocs = bench::HeapAllocations() - before;
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
  if (components > 0)
    state.counters["per_component"] = benchmark::Counter(static_cast<double>(state.iterations()) * components,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["components"] = static_cast<double>(engine.scene().componentCount());
}

void Frame1000x3(benchmark::State& state) {
  auto engine = MakeEngine(true);
  Measure(state, *engine, false, kObjects * kComponentsPerObject);
}
BENCHMARK(Frame1000x3)->Unit(benchmark::kMicrosecond);

void EmptyFrame(benchmark::State& state) {
  auto engine = MakeEngine(false);
  Measure(state, *engine, false, 0);
}
BENCHMARK(EmptyFrame)->Unit(benchmark::kNanosecond);

void TapFrame(benchmark::State& state) {
  auto engine = MakeEngine(true);
  Measure(state, *engine, true, kObjects * kComponentsPerObject);
}
BENCHMARK(TapFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
