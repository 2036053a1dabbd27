// The texture cache off-screen (OpenGL on llvmpipe): raster sizes capped at the screen, rasters kept on
// disk between runs, the texture budget, background rasterising, and what the renderer leaves unrasterised
// (sprites off the screen, the world under an opaque cover).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "engine/backend/sdl/FontLibrary.h"
#include "engine/backend/sdl/GlyphAtlas.h"
#include "engine/backend/sdl/SceneRenderer.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/backend/sdl/TextureCache.h"
#include "engine/core/Engine.h"
#include "engine/media/MediaRig.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

namespace fs = std::filesystem;
using hoist::backend::SdlBackend;
using hoist::backend::TextureCache;

std::unique_ptr<Sprite> Picture(const std::string& colour, int w = 200, int h = 100) {
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" +
                    std::to_string(h) + "\"><rect width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) +
                    "\" fill=\"" + colour + "\"/></svg>";  // the rasteriser reads no percentages on a rect
  return Sprite::FromBytes("sprites/test_" + colour.substr(1) + ".svg", std::vector<uint8_t>(svg.begin(), svg.end()));
}

struct TempDir {
  fs::path path = fs::temp_directory_path() / ("hoist_texture_cache_" + std::to_string(::getpid()) + "_" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
  TempDir() { fs::remove_all(path); }
  ~TempDir() { fs::remove_all(path); }
};

class MediaTextureCache : public ::testing::Test {
protected:
  void SetUp() override {
    engine = media_test::OffscreenEngine(sdl);
    ASSERT_TRUE(engine);
  }
  SDL_Renderer* renderer() { return sdl->renderer(); }
  std::unique_ptr<Engine> engine;
  SdlBackend* sdl = nullptr;
};

TEST(TextureCacheRasterSize, NoRasterIsLargerThanTheScreen) {
  struct Case {
    const char* what;
    float dw, dh;
    int maxW, maxH;  // the raster must fit these
    bool capped;     // and is smaller than the ladder step of the drawn size
  } cases[] = {
      {"a backdrop overhanging the view on both sides", 1886, 3445, 1080, 1920, true},
      {"a wide banner wider than the screen", 1300, 500, 1080, 1920, true},
      {"a coin well inside the screen", 150, 150, 1080, 1920, false},
      {"a picture the size of the screen (its ladder step would be larger)", 1080, 1920, 1080, 1920, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int w = 0, h = 0;
    TextureCache::RasterSize(100, 100, c.dw, c.dh, {1080, 1920}, w, h);
    EXPECT_LE(w, c.maxW);
    EXPECT_LE(h, c.maxH);
    EXPECT_NEAR(static_cast<float>(w) / static_cast<float>(h), c.dw / c.dh, 0.01f);  // the aspect stays
    int freeW = 0, freeH = 0;
    TextureCache::RasterSize(100, 100, c.dw, c.dh, {0, 0}, freeW, freeH);
    EXPECT_EQ(w < freeW, c.capped);
  }
}

TEST_F(MediaTextureCache, OverTheBudgetTheLeastRecentlyDrawnTexturesGo) {
  TextureCache cache(renderer(), {1080, 1920});
  auto a = Picture("#ff0000"), b = Picture("#00ff00"), c = Picture("#0000ff");
  cache.BeginFrame();
  cache.Get(*a, 200, 100);
  const size_t one = cache.textureBytes();  // about 94 kB (217 x 109 pixels)
  cache.SetBudget(2 * one + 100);  // room for two
  cache.BeginFrame();
  cache.Get(*b, 200, 100);
  cache.BeginFrame();
  cache.Get(*b, 200, 100);
  cache.Get(*c, 200, 100);  // a goes: b and c are drawn in this frame
  EXPECT_EQ(cache.textureCount(), 2u);
  EXPECT_LE(cache.textureBytes(), 2 * one + 100);
  int made = cache.texturesCreated();
  cache.Get(*b, 200, 100);
  cache.Get(*c, 200, 100);
  EXPECT_EQ(cache.texturesCreated(), made);  // the survivors are the ones still drawn
  // Everything a single frame draws stays, even over the budget.
  cache.BeginFrame();
  cache.Get(*a, 200, 100);
  cache.Get(*b, 200, 100);
  cache.Get(*c, 200, 100);
  EXPECT_EQ(cache.textureCount(), 3u);
}

TEST_F(MediaTextureCache, HeldTexturesCountAgainstTheBudgetAndPrefetchesFillAtMostHalfOfIt) {
  TextureCache cache(renderer(), {1080, 1920});
  auto a = Picture("#ff0000"), b = Picture("#00ff00"), c = Picture("#0000ff"), d = Picture("#ffff00");
  auto settle = [&] {
    for (int i = 0; i < 500 && cache.backgroundJobs() > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    cache.BeginFrame();
  };
  cache.BeginFrame();
  cache.Get(*a, 200, 100);
  const size_t one = cache.textureBytes();
  cache.SetBudget(3 * one + 100);
  cache.SetReservedBytes(2 * one);  // a frame target, say: room for one picture is left
  cache.BeginFrame();
  cache.Get(*b, 200, 100);  // a goes
  EXPECT_EQ(cache.textureCount(), 1u);
  EXPECT_LE(cache.textureBytes() + 2 * one, 3 * one + 100);
  // With b held, a second picture would pass half the budget: the prefetch is not kept as a texture.
  cache.SetReservedBytes(0);
  cache.Prefetch(*c, 200, 100);
  settle();
  EXPECT_EQ(cache.textureCount(), 1u);
  cache.Get(*c, 200, 100);  // drawn, it is made after all
  EXPECT_EQ(cache.textureCount(), 2u);
  cache.SetBudget(8 * one);
  cache.Prefetch(*d, 200, 100);
  settle();
  EXPECT_EQ(cache.textureCount(), 3u);  // room enough: kept, so its first draw costs nothing
}

// A scene's first frame asks for every picture in it; those not drawn yet, from the request to their first
// draw (queued, waiting or uploaded), hold at most kAheadBytes. The rest are made when first drawn.
TEST_F(MediaTextureCache, PicturesMadeAheadAndNotDrawnYetHoldAtMostAFewMegabytes) {
  TextureCache cache(renderer(), {1080, 1920});
  auto settle = [&] {
    for (int i = 0; i < 500 && cache.backgroundJobs() > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    cache.BeginFrame();
  };
  // 1000 x 1000 on the ladder's step (1024 x 1024): 4 MB each.
  std::vector<std::unique_ptr<Sprite>> pictures;
  for (const char* colour : {"#ff0000", "#00ff00", "#0000ff", "#ffff00"}) pictures.push_back(Picture(colour, 1000, 1000));
  const size_t one = size_t{1024} * 1024 * 4;
  ASSERT_EQ(TextureCache::kAheadBytes, 2 * one);
  cache.BeginFrame();
  for (auto& p : pictures) cache.Prefetch(*p, 1000, 1000);
  EXPECT_EQ(cache.aheadBytes(), 2 * one) << "the first two are asked for, the others are not";
  settle();
  EXPECT_EQ(cache.textureCount(), 2u);
  EXPECT_EQ(cache.aheadBytes(), 2 * one);
  // Drawing one makes room for another prefetch.
  cache.Get(*pictures[0], 1000, 1000);
  EXPECT_EQ(cache.aheadBytes(), one);
  cache.Prefetch(*pictures[2], 1000, 1000);
  cache.Prefetch(*pictures[3], 1000, 1000);
  EXPECT_EQ(cache.aheadBytes(), 2 * one);
  settle();
  EXPECT_EQ(cache.textureCount(), 3u);
  // One waiting for the worker and drawn at once leaves the count as well; so does one that is dropped.
  const int made = cache.rastersMade();
  cache.Get(*pictures[3], 1000, 1000);  // never asked for: rasterised here
  EXPECT_EQ(cache.rastersMade(), made + 1);
  cache.SetBudget(2 * one);
  cache.BeginFrame();
  cache.Get(*pictures[3], 1000, 1000);
  auto small = Picture("#ff00ff");
  cache.Get(*small, 200, 100);  // over the budget: all but this frame's two go, the undrawn ones first
  EXPECT_EQ(cache.aheadBytes(), 0u);
  EXPECT_EQ(cache.textureCount(), 2u);
}

TEST_F(MediaTextureCache, ASmallerWindowGetsSmallerRastersOnTheLaddersSteps) {
  TextureCache cache(renderer(), {1080, 1920});
  auto red = Picture("#ff0000", 400, 400);
  cache.BeginFrame();
  cache.Get(*red, 400, 400);
  const size_t full = cache.textureBytes();
  struct Case {
    float windowScale, used;
  } cases[] = {{0.5f, 0.5f}, {0.6f, 0.7071068f}, {1.5f, 1.0f}, {0.1f, 0.25f}, {0.0f, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.windowScale);
    cache.SetRasterScale(c.windowScale);
    EXPECT_NEAR(cache.rasterScale(), c.used, 1e-5f);
  }
  // A 540x960 window: the same picture drawn at the same size takes a quarter of the pixels.
  cache.SetRasterScale(0.5f);
  cache.BeginFrame();
  cache.Get(*red, 400, 400);
  EXPECT_EQ(cache.textureCount(), 2u);
  EXPECT_NEAR(static_cast<double>(cache.textureBytes() - full) / static_cast<double>(full), 0.25, 0.05);
  // Nothing larger than the window either: a backdrop drawn over the whole frame fits 540x960.
  int w = 0, h = 0;
  TextureCache::RasterSize(100, 100, 1886 * 0.5f, 3445 * 0.5f, {540, 960}, w, h);
  EXPECT_LE(w, 540);
  EXPECT_LE(h, 960);
}

// Memory stays flat through a long game: a texture not drawn for half a minute goes even under the budget,
// and comes back when it is drawn again.
TEST_F(MediaTextureCache, ATextureNotDrawnForHalfAMinuteGoesEvenUnderTheBudget) {
  TextureCache cache(renderer(), {1080, 1920});
  auto shown = Picture("#ff0000"), idle = Picture("#00ff00");
  cache.Get(*shown, 200, 100);
  const size_t one = cache.textureBytes();
  cache.Get(*idle, 200, 100);
  for (uint64_t i = 0; i < TextureCache::kIdleFrames - 64; ++i) {
    cache.BeginFrame();
    cache.Get(*shown, 200, 100);
  }
  EXPECT_EQ(cache.textureCount(), 2u) << "not yet idle for long enough";
  for (int i = 0; i < 200; ++i) {
    cache.BeginFrame();
    cache.Get(*shown, 200, 100);
  }
  EXPECT_EQ(cache.textureCount(), 1u);
  EXPECT_EQ(cache.textureBytes(), one);
  cache.Get(*idle, 200, 100);
  EXPECT_EQ(cache.textureCount(), 2u);
}

// A screen that was left keeps only its latest pictures: textures not drawn for kRecentFrames hold at most
// kIdleBytes, the least recently drawn going first; one that went comes back when it is drawn again, and
// pictures made ahead and not drawn yet are left to their own cap.
TEST_F(MediaTextureCache, TexturesNotDrawnLatelyHoldAtMostAFewMegabytes) {
  TextureCache cache(renderer(), {1080, 1920});
  auto settle = [&] {
    for (int i = 0; i < 500 && cache.backgroundJobs() > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    cache.BeginFrame();
  };
  // 1000 x 1000 on the ladder's step (1024 x 1024): 4 MB each, so one fits in kIdleBytes and two do not.
  const size_t one = size_t{1024} * 1024 * 4;
  ASSERT_GE(TextureCache::kIdleBytes, one);
  ASSERT_LT(TextureCache::kIdleBytes, 2 * one);
  std::vector<std::unique_ptr<Sprite>> left;  // a screen's pictures, drawn one a frame, then no more
  for (const char* colour : {"#ff0000", "#00ff00", "#0000ff"}) left.push_back(Picture(colour, 1000, 1000));
  auto shown = Picture("#ffffff");  // what the next screen draws every frame
  auto ahead = Picture("#ffff00", 1000, 1000);
  for (auto& p : left) {
    cache.BeginFrame();
    cache.Get(*p, 1000, 1000);
  }
  cache.Prefetch(*ahead, 1000, 1000);
  settle();
  cache.Get(*shown, 200, 100);
  const size_t small = cache.textureBytes() - 4 * one;
  auto frames = [&](uint64_t n) {
    for (uint64_t i = 0; i < n; ++i) {
      cache.BeginFrame();
      cache.Get(*shown, 200, 100);
    }
  };
  struct Step {
    const char* what;
    uint64_t frames;        // frames drawing only `shown`
    bool kept[3];           // which of the left screen's pictures are held after them
  } steps[] = {
      {"just left: everything stays", TextureCache::kRecentFrames - 32, {true, true, true}},
      {"idle for longer: the latest picture stays, the older ones go", 64, {false, false, true}},
      {"nothing more goes while the rest fits", 400, {false, false, true}},
  };
  for (const Step& st : steps) {
    SCOPED_TRACE(st.what);
    frames(st.frames);
    size_t expected = small + one;  // `shown` and the undrawn prefetch
    for (bool k : st.kept) expected += k ? one : 0;
    EXPECT_EQ(cache.textureBytes(), expected);
    EXPECT_EQ(cache.aheadBytes(), one) << "a picture made ahead is not counted as idle";
    EXPECT_LE(cache.idleBytes(), TextureCache::kIdleBytes);
  }
  // Drawn again, a picture that went is made again at the same size.
  const int made = cache.rastersMade();
  cache.BeginFrame();
  cache.Get(*left[0], 1000, 1000);
  EXPECT_EQ(cache.rastersMade(), made + 1);
  EXPECT_EQ(cache.textureBytes(), small + 3 * one);
  EXPECT_EQ(cache.idleBytes(), one);  // left[2], still idle
}

// Glyph pages are as low as the text is drawn small (a 540x960 window draws it at half size): the width and
// every glyph's place stay, and the page's last row stays clear. The height is fixed by the first page.
TEST_F(MediaTextureCache, GlyphPagesAreAsLowAsTheTextIsDrawnSmall) {
  using hoist::backend::AtlasGlyph;
  using hoist::backend::FontLibrary;
  using hoist::backend::GlyphAtlas;
  TTF_Font* face = FontLibrary::Instance().OpenFace(Font::Default()->faces[0], 200);
  ASSERT_NE(face, nullptr);
  struct Case {
    float scale;
    int height;
  } cases[] = {{1.0f, 1024}, {0.5f, 512}, {0.6f, 1024}, {0.3f, 512}, {0.25f, 256}, {0.1f, 256}, {0.0f, 1024}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    GlyphAtlas atlas(renderer());
    atlas.SetDrawnScale(c.scale);
    EXPECT_EQ(atlas.pageSize(), 1024);
    EXPECT_EQ(atlas.pageHeight(), c.height);
    EXPECT_EQ(atlas.pageBytes(), size_t{1024} * static_cast<size_t>(c.height) * 4);
    // Big glyphs, one shelf after another, until one needs a second page.
    int lowest = 0;
    for (char32_t cp = U'A'; cp <= U'Z'; ++cp) {
      const AtlasGlyph& g = atlas.Get(face, 200, cp);
      ASSERT_GE(g.page, 0);
      if (g.page == 0) lowest = std::max(lowest, g.src.y + g.src.h);
    }
    EXPECT_EQ(atlas.pageCount() > 1, c.height < 1024) << "26 glyphs of 200 pixels fill four shelves";
    EXPECT_LE(lowest, c.height < 1024 ? c.height - 1 : c.height) << "the last row of a lower page stays clear";
    atlas.SetDrawnScale(1.0f);
    EXPECT_EQ(atlas.pageHeight(), c.height) << "pages made keep their height";
  }
}

TEST_F(MediaTextureCache, APrefetchedPictureCostsItsFrameNoRasterising) {
  TextureCache cache(renderer(), {1080, 1920});
  auto red = Picture("#ff0000");
  cache.Prefetch(*red, 200, 100);
  for (int i = 0; i < 500 && cache.backgroundJobs() > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  cache.BeginFrame();
  EXPECT_EQ(cache.textureCount(), 1u);
  const int made = cache.texturesCreated();
  cache.Get(*red, 200, 100);
  EXPECT_EQ(cache.texturesCreated(), made);
  // Asked for while the worker is still on it: the frame takes the worker's raster, not a second one.
  auto blue = Picture("#0000ff", 2000, 2000);
  cache.Prefetch(*blue, 1000, 1000);
  cache.Get(*blue, 1000, 1000);
  EXPECT_EQ(cache.rastersMade(), 2);
  EXPECT_EQ(cache.textureCount(), 2u);
}

TEST_F(MediaTextureCache, TheRendererRasterisesNothingItDoesNotShow) {
  GameObject* camGo = GameObject::Create("Main Camera");
  camGo->transform()->SetPosition(Vector3(0, 0, -10));
  camGo->AddComponent<Camera>()->orthographicSize = 9.6f;  // 100 pixels a unit on the 1920-pixel screen
  auto red = Picture("#ff0000", 200, 200);
  // Its centre is 340 pixels right of the screen's edge: farther than its diagonal (283), nearer than its
  // width plus its height (400).
  GameObject* off = GameObject::Create("Off");
  off->transform()->SetPosition(Vector3(5.4f + 3.4f, 0, 0));
  off->AddComponent<SpriteRenderer>()->sprite = red.get();
  sdl->Render(*engine);
  EXPECT_EQ(sdl->sceneRenderer()->stats().sprites, 0);
  EXPECT_EQ(sdl->sceneRenderer()->textures().textureCount(), 0u);
  off->transform()->SetPosition(Vector3(5.4f + 0.5f, 0, 0));  // its left half is on the screen
  sdl->Render(*engine);
  EXPECT_EQ(sdl->sceneRenderer()->stats().sprites, 1);

  // A fade's black over the whole screen: the world under it is not drawn, what is above it is.
  off->transform()->SetPosition(Vector3(0, 0, 0));
  auto blue = Picture("#0000ff", 200, 200);
  GameObject::Create("Under")->AddComponent<SpriteRenderer>()->sprite = blue.get();
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<RectTransform>();
  canvas->AddComponent<Canvas>();
  GameObject* cover = GameObject::Create("Black", canvas);
  auto* rt = cover->AddComponent<RectTransform>();
  rt->SetAnchorMin({0, 0});
  rt->SetAnchorMax({1, 1});
  rt->SetSizeDelta({0, 0});
  auto* black = cover->AddComponent<Image>();
  black->color = Color(0, 0, 0, 1);
  GameObject* above = GameObject::Create("Above", canvas);
  above->AddComponent<RectTransform>()->SetSizeDelta({100, 100});
  above->AddComponent<Image>()->sprite = red.get();
  const size_t before = sdl->sceneRenderer()->textures().textureCount();
  sdl->Render(*engine);
  EXPECT_EQ(sdl->sceneRenderer()->stats().sprites, 0);
  EXPECT_EQ(sdl->sceneRenderer()->stats().graphics, 2);  // the cover and the image above it
  EXPECT_EQ(sdl->sceneRenderer()->textures().textureCount(), before + 1);  // the blue square waits
  // As soon as the cover lets anything through, the world is drawn again.
  black->color = Color(0, 0, 0, 0.99f);
  sdl->Render(*engine);
  EXPECT_EQ(sdl->sceneRenderer()->stats().sprites, 2);
  EXPECT_EQ(sdl->sceneRenderer()->stats().graphics, 2);
}

TEST_F(MediaTextureCache, AfterTheFirstFrameWhatItDidNotShowIsMadeInTheBackground) {
  GameObject* camGo = GameObject::Create("Main Camera");
  camGo->transform()->SetPosition(Vector3(0, 0, -10));
  camGo->AddComponent<Camera>()->orthographicSize = 9.6f;
  auto shown = Picture("#ff0000", 200, 200), later = Picture("#00ff00", 300, 100);
  GameObject::Create("Shown")->AddComponent<SpriteRenderer>()->sprite = shown.get();
  GameObject* hidden = GameObject::Create("Later");
  hidden->AddComponent<SpriteRenderer>()->sprite = later.get();
  hidden->SetActive(false);  // a skin or a stage the first frame does not show
  sdl->sceneRenderer()->SetPrefetch(true);
  TextureCache& cache = sdl->sceneRenderer()->textures();
  sdl->Render(*engine);
  EXPECT_EQ(cache.rastersMade(), 1);
  for (int i = 0; i < 500 && cache.backgroundJobs() > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  sdl->Render(*engine);  // takes the finished raster
  EXPECT_EQ(cache.textureCount(), 2u);
  hidden->SetActive(true);
  const int made = cache.texturesCreated();
  sdl->Render(*engine);
  EXPECT_EQ(sdl->sceneRenderer()->stats().sprites, 2);
  EXPECT_EQ(cache.texturesCreated(), made) << "the frame that shows it makes no texture";
}

}  // namespace
