// Drawing only what changed must give the very pixels of drawing the whole frame. The real game plays its
// first game (the bot taps; the figure breathes, the needle swings, numbers count, the camera moves, the
// level-up show runs); each frame is drawn twice from one record: only its damage, onto a target that holds
// the last frame, and whole onto another. The two targets must match to the last bit, at the full size and
// at a window's half size, through texture evictions and a moving camera.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/sdl/SceneRenderer.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Host.h"
#include "engine/media/MediaRig.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "services/NimbusAdsInstance.h"
#include "services/NimbusNativeInstance.h"

namespace {

using hoist::backend::FrameChange;
using hoist::backend::SceneRenderer;
using hoist::backend::SdlBackend;
using hoist::backend::SdlBackendOptions;

std::vector<uint8_t> ReadTarget(SDL_Renderer* r, SDL_Texture* t, int w, int h) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  SDL_SetRenderTarget(r, t);
  EXPECT_EQ(SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ABGR8888, px.data(), w * 4), 0) << SDL_GetError();
  return px;
}

// The scene renderer set to draw the logical screen at `scale`, with two targets of that size: one that
// keeps the last frame (drawn as damage only) and one drawn whole. Freed when it goes.
struct TwoTargets {
  SDL_Renderer* r;
  int w, h;
  SDL_Texture *kept, *whole;
  TwoTargets(SDL_Renderer* renderer, SceneRenderer* sr, float scale)
      : r(renderer), w(static_cast<int>(1080 * scale)), h(static_cast<int>(1920 * scale)),
        kept(SDL_CreateTexture(r, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET, w, h)),
        whole(SDL_CreateTexture(r, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET, w, h)) {
    sr->SetOutputScale(scale);
    sr->SetTargetSize(Vector2Int{w, h});
  }
  ~TwoTargets() {
    SDL_SetRenderTarget(r, nullptr);
    if (kept) SDL_DestroyTexture(kept);
    if (whole) SDL_DestroyTexture(whole);
  }
  TwoTargets(const TwoTargets&) = delete;
  TwoTargets& operator=(const TwoTargets&) = delete;
  bool made() const { return kept && whole; }
};

// Rows that differ between two frames, and the first of them (-1 for none).
int DifferingRows(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int w, int h, int& first) {
  int rows = 0;
  first = -1;
  const size_t pitch = static_cast<size_t>(w) * 4;
  for (int y = 0; y < h; ++y) {
    if (std::memcmp(a.data() + pitch * static_cast<size_t>(y), b.data() + pitch * static_cast<size_t>(y), pitch) == 0) continue;
    if (first < 0) first = y;
    ++rows;
  }
  return rows;
}

TEST(MediaDamage, DrawingOnlyTheDamageGivesTheWholeFramesPixels) {
  struct Case {
    const char* what;
    float scale;
  } cases[] = {{"the logical size", 1.0f}, {"a half-size window", 0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NimbusAdsInstance::ResetStatics();
    NimbusNativeInstance::ResetStatics();
    hoist::HostOptions host;
    host.headless = true;
    host.autoplay = "perfect";
    SdlBackendOptions o;
    o.headless = true;
    o.drawEveryFrame = false;  // the test draws the frames itself
    auto backend = std::make_unique<SdlBackend>(o);
    std::string error;
    ASSERT_TRUE(backend->OpenDisplay(error)) << error;
    SdlBackend* sdl = backend.get();
    EngineConfig config;
    config.seed = 7;
    config.logToStderr = false;
    config.hostOptions = &host;
    config.backend = std::move(backend);
    Engine engine(std::move(config));
    ASSERT_TRUE(engine.LoadScene("scenes/game.json", error)) << error;

    SDL_Renderer* r = sdl->renderer();
    SceneRenderer* sr = sdl->sceneRenderer();
    TwoTargets targets(r, sr, c.scale);
    ASSERT_TRUE(targets.made()) << SDL_GetError();
    const int w = targets.w, h = targets.h;
    SDL_Texture *kept = targets.kept, *whole = targets.whole;

    double wholePixels = 0, damagePixels = 0;
    int sameFrames = 0, damageFrames = 0, compared = 0;
    const int frames = 1500;
    for (int f = 0; f < frames; ++f) {
      engine.Frame();
      // A tight texture budget for a while: textures are evicted and made again under the kept frame.
      if (f == 500) sr->textures().SetBudget(size_t{6} << 20);
      if (f == 700) sr->textures().SetBudget(hoist::backend::TextureCache::kDefaultBudgetBytes);
      sr->Record(engine.scene());
      const FrameChange change = sr->Compare();
      SDL_SetRenderTarget(r, kept);
      if (f == 0) sr->Finish(false);  // the kept target starts from a whole frame
      else if (!change.same) sr->Finish(true);
      sr->Remember();
      sameFrames += change.same;
      damageFrames += !change.same && change.damageArea < 0.5 * w * h;
      if (f > 0) {
        wholePixels += change.wholePixels;
        damagePixels += change.same ? 0 : change.damagePixels;
      }
      // Comparing reads both targets back: every frame at first, then every seventh.
      if (f < 120 || f % 7 == 0 || f == frames - 1) {
        SDL_SetRenderTarget(r, whole);
        sr->Finish(false);
        int first = -1;
        const int rows = DifferingRows(ReadTarget(r, kept, w, h), ReadTarget(r, whole, w, h), w, h, first);
        ASSERT_EQ(rows, 0) << "frame " << f << ": rows differ from row " << first;
        ++compared;
      }
    }
    // The run really drew partial frames, and they cost less than whole ones.
    EXPECT_GT(damageFrames, frames / 4);
    EXPECT_LT(damagePixels, 0.8 * wholePixels);
    EXPECT_GT(compared, 300);
  }
}

// A sky of row-flat pictures cross-fading over an opaque one (the toss game's day, dusk and night) is
// composed into one column and spread over the screen in one copy. The frame must come out the same to
// the last bit as drawing each layer over the whole screen, at the full size and at half size, off the
// pixel grid, drawn whole and as damage only; and it must cost about one screen where it cost three.
TEST(MediaDamage, AFlatSkyComposedIntoOneColumnGivesTheSamePixels) {
  auto gradient = [](const char* top, const char* bottom) {
    const std::string svg =
        std::string(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)svg") +
        R"svg(<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color=")svg" + top +
        R"svg("/><stop offset="1" stop-color=")svg" + bottom + R"svg("/></linearGradient></defs>)svg" +
        R"svg(<rect width="100" height="100" fill="url(#g)"/></svg>)svg";
    return Sprite::FromBytes("sky.svg", std::vector<uint8_t>(svg.begin(), svg.end()));
  };
  auto day = gradient("#3f9be8", "#c9ecfb"), dusk = gradient("#6b4fa8", "#ffd27a"), night = gradient("#0b0a24", "#3a2f78");
  SdlBackend* sdl = nullptr;
  auto owned = media_test::OffscreenEngine(sdl, HOIST_SOURCE_DIR "/tests/engine/media/data");
  ASSERT_TRUE(owned);
  Engine& engine = *owned;
  std::string error;
  ASSERT_TRUE(engine.LoadScene("scenes/still_stage.json", error)) << error;
  // The washes over the whole screen stay: row-flat too, they join the column; the mover ends it.
  SpriteRenderer* skies[3] = {};
  Sprite* pictures[3] = {day.get(), dusk.get(), night.get()};
  for (int i = 0; i < 3; ++i) {
    GameObject* sky = GameObject::Create("Sky");
    sky->transform()->SetLocalScale(Vector3(6.3f, 10.7f, 1));  // past every edge of the 5.6 x 10 screen
    skies[i] = sky->AddComponent<SpriteRenderer>();
    skies[i]->sprite = pictures[i];
    skies[i]->sortingOrder = -10 + i;
  }
  GameObject* mover = GameObject::Find("/Mover");
  GameObject* camera = GameObject::Find("/Main Camera");
  ASSERT_TRUE(mover && camera);
  SDL_Renderer* r = sdl->renderer();
  SceneRenderer* sr = sdl->sceneRenderer();
  engine.Frame();

  struct Case {
    const char* what;
    float scale, cameraY, dusk, night;
  } cases[] = {
      {"three skies, full size", 1.0f, 0, 0.57f, 0.22f},
      {"dusk gone, night coming (the column composed again)", 1.0f, -0.311f, 0, 0.5f},
      {"three skies, half size, off the pixel grid", 0.5f, 0.0137f, 0.57f, 0.22f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TwoTargets targets(r, sr, c.scale);
    ASSERT_TRUE(targets.made()) << SDL_GetError();
    const int w = targets.w, h = targets.h;
    SDL_Texture *kept = targets.kept, *whole = targets.whole;
    camera->transform()->SetPosition(Vector3(0, c.cameraY, -10));
    skies[1]->color.a = c.dusk;
    skies[2]->color.a = c.night;
    mover->transform()->SetPosition(Vector3(0, 0.5f, 0));
    // Every layer drawn over the whole screen, as a reference.
    sr->SetSkipHidden(false);
    sr->Record(engine.scene());
    SDL_SetRenderTarget(r, whole);
    const double layered = sr->Finish(false).pixels;
    const std::vector<uint8_t> reference = ReadTarget(r, whole, w, h);
    sr->SetSkipHidden(true);
    for (int f = 0; f < 8; ++f) {
      // The mover crosses the sky: small damage over the composed column, which stays as it was.
      mover->transform()->SetPosition(Vector3(0.05f * static_cast<float>(f), 0.5f, 0));
      sr->Record(engine.scene());
      const FrameChange change = sr->Compare();
      SDL_SetRenderTarget(r, kept);
      const double pixels = sr->Finish(f > 0 && !change.same).pixels;
      sr->Remember();
      if (f == 0) {
        int first = -1;
        EXPECT_EQ(DifferingRows(ReadTarget(r, kept, w, h), reference, w, h, first), 0) << "rows differ from row " << first;
        // One screen for the sky, against one for each layer (and the washes).
        EXPECT_LT(pixels, layered - 2.5 * w * h);
      }
      SDL_SetRenderTarget(r, whole);
      sr->Finish(false);
      int first = -1;
      ASSERT_EQ(DifferingRows(ReadTarget(r, kept, w, h), ReadTarget(r, whole, w, h), w, h, first), 0)
          << "frame " << f << ": rows differ from row " << first;
    }
    // The column is kept while its draws stand still, and made again when the targets lost their pixels
    // (a phone's GL context coming back).
    SDL_SetRenderTarget(r, whole);
    const double steady = sr->Finish(false).pixels;
    sr->TargetsLost();
    EXPECT_GT(sr->Finish(false).pixels, steady);
    EXPECT_EQ(sr->Finish(false).pixels, steady);
  }
}

// Frames that change nothing are neither drawn nor presented in a window; a change is drawn and shown.
TEST(MediaDamage, AWindowFrameThatChangesNothingIsNotPresented) {
  SdlBackend* b = nullptr;
  auto owned = media_test::WindowEngine(b, 540, 960);
  ASSERT_TRUE(owned);
  Engine& engine = *owned;
  engine.Frame();
  EXPECT_TRUE(b->presentedLastFrame());  // the first frame
  engine.Frame();
  EXPECT_FALSE(b->presentedLastFrame());
  EXPECT_EQ(b->lastFrameWay(), SdlBackend::FrameWay::Unchanged);
  EXPECT_EQ(b->pixelsDrawn(), 0.0);
  // The window was uncovered: shown again, although nothing changed.
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_EXPOSED;
  SDL_PushEvent(&e);
  engine.Frame();
  EXPECT_TRUE(b->presentedLastFrame());
}

// A window whose shape differs from the screen's: the frames drawn into the canvas land on the letterbox
// as whole frames do, with black bars beside it (the canvas's size is the letterbox's, not the window's).
TEST(MediaDamage, CanvasFramesLandOnTheLetterbox) {
  SdlBackend* b = nullptr;  // the screen fits a 600 x 900 window as 506 x 900, 47 pixels from the left
  auto owned = media_test::WindowEngine(b, 600, 900, HOIST_SOURCE_DIR "/tests/engine/media/data");
  ASSERT_TRUE(owned);
  Engine& engine = *owned;
  std::string error;
  ASSERT_TRUE(engine.LoadScene("scenes/still_stage.json", error)) << error;
  GameObject* mover = GameObject::Find("/Mover");
  ASSERT_NE(mover, nullptr);
  std::vector<SdlBackend::FrameWay> ways;
  for (int f = 0; f < 6; ++f) {
    mover->transform()->SetPosition(Vector3(0.02f * static_cast<float>(f), 0, 0));
    engine.Frame();
    ways.push_back(b->lastFrameWay());
  }
  EXPECT_EQ(ways.back(), SdlBackend::FrameWay::Damage) << "a small change over three layers goes through the canvas";
  uint32_t left = 0, middle = 0, right = 0;
  SDL_Rect at{10, 450, 1, 1};
  ASSERT_EQ(SDL_RenderReadPixels(b->renderer(), &at, SDL_PIXELFORMAT_ARGB8888, &left, 4), 0) << SDL_GetError();
  at.x = 300;
  SDL_RenderReadPixels(b->renderer(), &at, SDL_PIXELFORMAT_ARGB8888, &middle, 4);
  at.x = 590;
  SDL_RenderReadPixels(b->renderer(), &at, SDL_PIXELFORMAT_ARGB8888, &right, 4);
  EXPECT_EQ(left & 0xFFFFFF, 0u) << "the left bar is black";
  EXPECT_EQ(right & 0xFFFFFF, 0u) << "the right bar is black";
  EXPECT_NE(middle & 0xFFFFFF, 0u) << "the stage is in the middle";
}

}  // namespace
