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
    const int w = static_cast<int>(1080 * c.scale), h = static_cast<int>(1920 * c.scale);
    SDL_Texture* kept = SDL_CreateTexture(r, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET, w, h);
    SDL_Texture* whole = SDL_CreateTexture(r, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET, w, h);
    ASSERT_TRUE(kept && whole) << SDL_GetError();
    sr->SetOutputScale(c.scale);
    sr->SetTargetSize(Vector2Int{w, h});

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
    SDL_SetRenderTarget(r, nullptr);
    SDL_DestroyTexture(kept);
    SDL_DestroyTexture(whole);
    // The run really drew partial frames, and they cost less than whole ones.
    EXPECT_GT(damageFrames, frames / 4);
    EXPECT_LT(damagePixels, 0.8 * wholePixels);
    EXPECT_GT(compared, 300);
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
