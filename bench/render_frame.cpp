// Drawing cost at 1080x1920 off-screen (OpenGL on llvmpipe). Each frame ends with a one-pixel read-back so
// the GPU work is inside the timing.
//   BM_RenderFrame         N world sprites drawn by our renderer against a bare SDL loop that issues the
//                          same SDL_RenderCopyEx calls, in the same order, with the same textures: both sides
//                          draw the identical list. Counters: ms per frame, the ratio to the bare loop.
//   BM_RenderFrameWithHud  the same sprites plus a HUD canvas (panels, a filled bar and 40 numbers that
//                          change every frame): our renderer alone, as the game draws.
// Both count textures created and heap allocations per steady frame (both should be 0).
//
//   SDL_VIDEODRIVER=offscreen ./dev exec bench_render_frame   (the release build, build/release)
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/backend/sdl/SceneRenderer.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include "CountingAllocator.h"

namespace {

using hoist::backend::SdlBackend;
using hoist::backend::SdlBackendOptions;

struct World {
  std::unique_ptr<Engine> engine;
  SdlBackend* sdl = nullptr;
  std::vector<Text*> numbers;
  std::vector<SpriteRenderer*> sprites;
  Camera* camera = nullptr;
};

std::unique_ptr<World> Build(int spriteCount, bool hud) {
  auto w = std::make_unique<World>();
  SdlBackendOptions o;
  o.headless = true;
  auto backend = std::make_unique<SdlBackend>(o);
  std::string error;
  if (!backend->OpenDisplay(error)) {
    std::fprintf(stderr, "no off-screen display: %s\n", error.c_str());
    return nullptr;
  }
  w->sdl = backend.get();
  EngineConfig config;
  config.logToStderr = false;
  config.backend = std::move(backend);
  w->engine = std::make_unique<Engine>(std::move(config));

  GameObject* camGo = GameObject::Create("Main Camera");
  camGo->transform()->SetPosition(Vector3(0, 0, -10));
  w->camera = camGo->AddComponent<Camera>();
  w->camera->orthographicSize = 5;

  const char* pictures[] = {"sprites/ui/coin.svg", "sprites/ui/particle_star.svg", "sprites/ui/gear.svg",
                            "sprites/ui/lock.svg", "sprites/figures/bao_0_body.svg"};
  for (int i = 0; i < spriteCount; ++i) {
    GameObject* go = GameObject::Create("Sprite");
    float x = -2.5f + 5.0f * static_cast<float>((i * 37) % 101) / 100.0f;
    float y = -4.5f + 9.0f * static_cast<float>((i * 53) % 97) / 96.0f;
    go->transform()->SetPosition(Vector3(x, y, 0));
    go->transform()->SetLocalEulerAngles(Vector3(0, 0, static_cast<float>((i * 29) % 360)));
    auto* r = go->AddComponent<SpriteRenderer>();
    r->sprite = Sprite::Load(pictures[i % 5]);
    // About 150 pixels across, the size of a coin or an item on the phone screen.
    float k = r->sprite ? 0.8f / std::max(0.01f, r->sprite->worldWidth()) : 1;
    go->transform()->SetLocalScale(Vector3(k, k, 1));
    r->sortingOrder = i % 7;
    r->color = Color(1, 1, 1, 0.9f);
    w->sprites.push_back(r);
  }

  // The bare loop draws in the renderer's order: by sorting order, then scene order.
  std::stable_sort(w->sprites.begin(), w->sprites.end(),
                   [](const SpriteRenderer* a, const SpriteRenderer* b) { return a->sortingOrder < b->sortingOrder; });
  if (!hud) {
    w->engine->RunFrames(1);
    return w;
  }
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<RectTransform>();
  canvas->AddComponent<Canvas>();
  canvas->AddComponent<CanvasScaler>();
  auto element = [&](GameObject* parent, Vector2 anchor, Vector2 pos, Vector2 size) {
    GameObject* go = GameObject::Create("Element", parent);
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetAnchorMin(anchor);
    rt->SetAnchorMax(anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return go;
  };
  auto* panel = element(canvas, {0.5f, 1}, {0, -150}, {1000, 260})->AddComponent<Image>();
  panel->sprite = Sprite::Load("sprites/ui/panel_dark.svg");
  auto* bar = element(canvas, {0.5f, 1}, {0, -330}, {900, 60})->AddComponent<Image>();
  bar->sprite = Sprite::Load("sprites/ui/exp_bar_fill.svg");
  bar->type = Image::Type::Filled;
  bar->fillMethod = FillMethod::Horizontal;
  bar->fillAmount = 0.6f;
  for (int i = 0; i < 40; ++i) {
    GameObject* go = element(canvas, {0, 0}, {80.0f + 240.0f * static_cast<float>(i % 4), 200.0f + 60.0f * static_cast<float>(i / 4)},
                             {220, 56});
    auto* t = go->AddComponent<Text>();
    t->fontSize = 40;
    t->text.reserve(16);
    t->text.push_back('0');
    w->numbers.push_back(t);
  }
  w->engine->RunFrames(1);
  return w;
}

void Finish(SDL_Renderer* r) {
  uint32_t px = 0;
  SDL_Rect one{0, 0, 1, 1};
  SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_ABGR8888, &px, 4);
}

void ChangeNumbers(World& w, int frame) {
  char buf[16];
  for (size_t i = 0; i < w.numbers.size(); ++i) {
    std::snprintf(buf, sizeof buf, "%d", (frame * 7 + static_cast<int>(i) * 13) % 100000);
    w.numbers[i]->text.assign(buf);
  }
}

// The same sprite draws as the renderer issues them, without the engine: the floor our renderer sits on.
void BareFrame(World& w, SDL_Texture* target) {
  SDL_Renderer* r = w.sdl->renderer();
  SDL_SetRenderTarget(r, target);
  SDL_SetRenderDrawColor(r, 48, 77, 120, 255);
  SDL_RenderClear(r);
  const float ppu = 1920.0f / 10.0f;
  auto& cache = w.sdl->sceneRenderer()->textures();
  for (SpriteRenderer* s : w.sprites) {
    Vector3 p = w.camera->WorldToScreenPoint(s->transform()->position());
    Vector3 scale = s->transform()->lossyScale();
    float dw = s->sprite->worldWidth() * scale.x * ppu, dh = s->sprite->worldHeight() * scale.y * ppu;
    SDL_Texture* tex = cache.Get(*s->sprite, dw, dh);
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 230);
    SDL_FPoint c{dw / 2, dh / 2};
    SDL_FRect dst{p.x - c.x, 1920 - p.y - c.y, dw, dh};
    SDL_RenderCopyExF(r, tex, nullptr, &dst, -static_cast<double>(s->transform()->eulerAngles().z), &c, SDL_FLIP_NONE);
  }
  Finish(r);
}

void RenderFrames(benchmark::State& state, bool hud) {
  auto w = Build(static_cast<int>(state.range(0)), hud);
  if (!w) {
    state.SkipWithError("no off-screen display");
    return;
  }
  SDL_Texture* bareTarget = SDL_CreateTexture(w->sdl->renderer(), SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET, 1080, 1920);
  // Warm up: every raster and glyph made once.
  for (int i = 0; i < 3; ++i) {
    ChangeNumbers(*w, i);
    w->sdl->Render(*w->engine);
    BareFrame(*w, bareTarget);
  }
  int frame = 10;
  double oursSeconds = 0, bareSeconds = 0;
  long allocations = 0;
  int texturesBefore = w->sdl->sceneRenderer()->texturesCreated();
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    long a0 = bench::HeapAllocations();
    ChangeNumbers(*w, ++frame);
    w->sdl->Render(*w->engine);
    Finish(w->sdl->renderer());
    allocations += bench::HeapAllocations() - a0;
    auto t1 = std::chrono::steady_clock::now();
    if (!hud) BareFrame(*w, bareTarget);
    auto t2 = std::chrono::steady_clock::now();
    oursSeconds += std::chrono::duration<double>(t1 - t0).count();
    bareSeconds += std::chrono::duration<double>(t2 - t1).count();
  }
  double n = static_cast<double>(state.iterations());
  state.counters["ours_ms"] = oursSeconds / n * 1000;
  if (!hud) {
    state.counters["bare_ms"] = bareSeconds / n * 1000;
    state.counters["ratio"] = bareSeconds > 0 ? oursSeconds / bareSeconds : 0;
  }
  state.counters["textures_per_frame"] = (w->sdl->sceneRenderer()->texturesCreated() - texturesBefore) / n;
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / n;
  state.counters["sprites"] = w->sdl->sceneRenderer()->stats().sprites;
  state.counters["glyphs"] = w->sdl->sceneRenderer()->stats().glyphs;
  SDL_DestroyTexture(bareTarget);
}
void BM_RenderFrame(benchmark::State& state) { RenderFrames(state, false); }
BENCHMARK(BM_RenderFrame)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_RenderFrameWithHud(benchmark::State& state) { RenderFrames(state, true); }
BENCHMARK(BM_RenderFrameWithHud)->Arg(300)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
