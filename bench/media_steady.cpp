// Steady frames of the animated and interactive media, headless, with a counting allocator:
//   AnimatorFigure   the animator sample (a 1D blend, exit-time transitions, a sprite track)
//   Particles        the particle sample: three emitters, about 180 live particles
//   ScrollGlide      a scroll view gliding and springing back (flicked again every 200 frames), 40 buttons
//   AudioSources     16 looping players on the null device, volume and pitch changed every frame
// Counters: allocs_per_frame = heap allocations per frame (the goal is 0); us per frame from the timing.
//
//   ./dev exec bench_media_steady
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#include "CountingAllocator.h"

namespace {

std::unique_ptr<Engine> MakeEngine() {
  EngineConfig config;
  config.logToStderr = false;
  return std::make_unique<Engine>(std::move(config));
}

std::unique_ptr<Engine> LoadSample(const char* name) {
  auto engine = MakeEngine();
  std::string error;
  if (!engine->LoadScene(std::string(HOIST_ASSETS_DIR) + "/../samples/" + name, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    std::abort();
  }
  return engine;
}

template <class Each> void Measure(benchmark::State& state, Engine& engine, Each&& each) {
  for (int i = 0; i < 400; ++i) {  // warm up: buffers and lists reach their steady size
    each(i);
    engine.Frame();
  }
  uint64_t frames = 0;
  const uint64_t before = bench::HeapAllocations();
  for (auto _ : state) {
    each(static_cast<int>(frames));
    engine.Frame();
    ++frames;
  }
  state.counters["allocs_per_frame"] = static_cast<double>(bench::HeapAllocations() - before) / static_cast<double>(frames);
}

void AnimatorFigure(benchmark::State& state) {
  auto engine = LoadSample("anim_figure.json");
  // The sample logs its events; a log line is a string, and this measures the animation itself.
  GameObject* figure = engine->scene().Find("/Figure");
  Destroy(figure->GetComponent<AnimationEventLogger>());
  Measure(state, *engine, [](int) {});
}
BENCHMARK(AnimatorFigure)->Unit(benchmark::kMicrosecond);

void Particles(benchmark::State& state) {
  auto engine = LoadSample("particles_effects.json");
  Measure(state, *engine, [](int) {});
  int live = 0;
  for (const char* p : {"/Fountain", "/CoinBurst", "/Canvas/Sparks"})
    live += engine->scene().Find(p)->GetComponent<ParticleSystem>()->particleCount();
  state.counters["particles"] = live;
}
BENCHMARK(Particles)->Unit(benchmark::kMicrosecond);

void ScrollGlide(benchmark::State& state) {
  auto engine = MakeEngine();
  GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<RectTransform>();
  canvas->AddComponent<Canvas>();
  canvas->AddComponent<CanvasScaler>();
  auto element = [](const char* name, GameObject* parent, Vector2 pos, Vector2 size) {
    GameObject* go = GameObject::Create(name, parent);
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    rt->SetPivot({0, 0});
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    go->AddComponent<Image>();
    return go;
  };
  GameObject* view = element("View", canvas, {0, 0}, {1080, 1000});
  GameObject* content = element("Content", view, {0, -3000}, {1080, 4000});
  for (int i = 0; i < 40; ++i) element("Item", content, {100, 100.f * i}, {880, 90})->AddComponent<Button>();
  auto* scroll = view->AddComponent<ScrollRect>();
  scroll->content = content->GetComponent<RectTransform>();
  scroll->horizontal = false;
  int changes = 0;
  scroll->onValueChanged.AddListener([&](Vector2) { ++changes; });
  Measure(state, *engine, [&](int i) {
    if (i % 200 == 0) scroll->SetVelocity({0, (i / 200) % 2 ? -6000.f : 6000.f});
  });
  state.counters["value_changes"] = changes;
}
BENCHMARK(ScrollGlide)->Unit(benchmark::kMicrosecond);

void AudioSources(benchmark::State& state) {
  auto engine = MakeEngine();
  hoist::AudioSystem::Get().UseDevice(AudioDevice::CreateNull());
  auto clip = AudioClip::FromSamples("bench/loop", 1, 22050, std::vector<int16_t>(22050, 0));
  std::vector<AudioSource*> sources;
  for (int i = 0; i < 16; ++i) {
    auto* s = GameObject::Create("Player")->AddComponent<AudioSource>();
    s->clip = clip.get();
    s->loop = true;
    s->Play();
    sources.push_back(s);
  }
  Measure(state, *engine, [&](int i) {
    for (AudioSource* s : sources) {
      s->volume = 0.5f + 0.5f * static_cast<float>(i % 2);
      s->pitch = 1 + 0.01f * static_cast<float>(i % 7);
    }
  });
}
BENCHMARK(AudioSources)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
