// Render smoke test: a tiny scene drawn off-screen (OpenGL on llvmpipe), saved as a PNG and read back.
// Each block of the scene shows one drawing rule at a known pixel.
#include <gtest/gtest.h>

#include <SDL_image.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>

#include "engine/backend/sdl/SceneRenderer.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Engine.h"
#include "engine/media/MediaRig.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"

namespace {

using hoist::backend::SdlBackend;
using hoist::backend::SdlBackendOptions;

struct Rgb {
  int r, g, b;
};

// Each test gets a fresh engine with the scene loaded. The engine owns the backend, so `sdl` is a
// borrowed pointer that is valid only while `engine` lives.
class MediaRender : public ::testing::Test {
protected:
  // The setup is here and not in a constructor because the ASSERT macros return from the function
  // they stand in, which a constructor does not allow. A fatal failure here also keeps the test
  // body from running with a null engine.
  void SetUp() override {
    engine = media_test::OffscreenEngine(sdl, HOIST_SOURCE_DIR "/tests/engine/media/data");
    ASSERT_TRUE(engine);
    std::string error;
    ASSERT_TRUE(engine->LoadScene("scenes/render.json", error)) << error;
  }
  // Draws a frame and reads the screenshot file back.
  SDL_Surface* Shoot(const char* name) {
    // Drawn explicitly, so the saved picture shows changes the test made since the last frame. The
    // caller owns the returned surface and must free it; nullptr means the file could not be read
    // back.
    sdl->Render(*engine);
    std::filesystem::path file = std::filesystem::temp_directory_path() / name;
    std::string error;
    EXPECT_TRUE(sdl->SaveScreenshot(file, error)) << error;
    SDL_Surface* raw = IMG_Load(file.string().c_str());
    EXPECT_NE(raw, nullptr) << IMG_GetError();
    // EXPECT_NE only records the failure and carries on, so this return is what keeps a null
    // surface out of the conversion.
    if (!raw) return nullptr;
    // The loader picks the pixel format from the file. Converting to RGBA32 fixes the byte order
    // as R, G, B, A on any machine, which `At` relies on.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    return s;
  }
  static Rgb At(SDL_Surface* s, int x, int y) {
    // Rows are `pitch` bytes apart, which may be more than width * 4. Nothing checks the range, so
    // x and y must lie inside the picture. Row 0 is the top, whereas the canvas's screen points
    // count y upwards.
    const auto* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
    return {p[0], p[1], p[2]};
  }
  std::unique_ptr<Engine> engine;
  SdlBackend* sdl = nullptr;
};

TEST_F(MediaRender, TheSceneDrawsEachRuleAtItsPixel) {
  engine->Frame();
  SDL_Surface* shot = Shoot("hoist_media_render.png");
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->w, 1080);
  EXPECT_EQ(shot->h, 1920);
  const Rgb bg{16, 32, 48};
  struct Case {
    const char* what;
    int x, y;
    Rgb want;
  } cases[] = {
      {"higher sorting order on top", 252, 384, {0, 0, 255}},
      {"a later layer beats any order", 828, 384, {0, 255, 0}},
      {"a sorting group sorts its children as one", 540, 864, {255, 0, 255}},
      {"inside the mask", 252, 1152, {255, 255, 255}},
      {"outside the mask is clipped", 396, 1152, bg},
      {"left of the mask is clipped", 60, 1152, bg},
      {"material _Color tints", 828, 1152, {0, 255, 0}},
      {"_High 1 draws the highlight colour", 540, 1440, {255, 255, 255}},
      {"a broken picture is the magenta placeholder", 252, 1440, {255, 0, 255}},
      {"the filled half of the bar", 270, 1820, {255, 0, 0}},
      {"the empty half of the bar", 810, 1820, bg},
      {"a clock wipe two thirds round from the top", 1020, 1520, {0, 255, 0}},
      {"and not yet back at the top", 900, 1520, bg},
      {"background", 1000, 100, bg},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rgb got = At(shot, c.x, c.y);
    // Six steps of 255 leave room for rounding and blending, yet still tell the background (16,
    // 32, 48) from black or any pure colour in the table.
    EXPECT_NEAR(got.r, c.want.r, 6);
    EXPECT_NEAR(got.g, c.want.g, 6);
    EXPECT_NEAR(got.b, c.want.b, 6);
  }
  // The label "88" near the top: bright glyph pixels inside its box, none beside it.
  int bright = 0, stray = 0;
  // Every second pixel is sampled both ways: 80 rows of 300 columns. All three channels must
  // exceed 200, so neither the background nor a pure red, green or blue counts as a glyph. The
  // strict bounds 380 and 700 leave 159 sampled columns for the label.
  for (int y = 20; y < 180; y += 2) {
    for (int x = 240; x < 840; x += 2) {
      Rgb p = At(shot, x, y);
      bool isBright = p.r > 200 && p.g > 200 && p.b > 200;
      if (isBright && x > 380 && x < 700) ++bright;
      else if (isBright) ++stray;
    }
  }
  EXPECT_GT(bright, 200);
  EXPECT_EQ(stray, 0);
  SDL_FreeSurface(shot);
  // The placeholder must not hide the cause: the log has to name the picture that failed.
  EXPECT_TRUE(engine->log().Contains("sprites/broken.svg"));
}

TEST_F(MediaRender, ChangingANumberOnScreenCreatesNoTexture) {
  engine->Frame();
  sdl->Render(*engine);
  Text* label = GameObject::Find("/Canvas/Label")->GetComponent<Text>();
  ASSERT_NE(label, nullptr);
  label->text = "0123456789";  // every digit once, so the atlas holds them all
  sdl->Render(*engine);
  // Counted only after the digits have been drawn once, so textures made for the first use of a
  // glyph are not held against the loop.
  int before = sdl->sceneRenderer()->texturesCreated();
  for (int i = 0; i < 40; ++i) {
    // Runs from 1000 to 1000 + 39 * 37 = 2443, a different four-digit text each time, made only of
    // digits already drawn.
    label->text = std::to_string(1000 + i * 37);
    sdl->Render(*engine);
  }
  EXPECT_EQ(sdl->sceneRenderer()->texturesCreated(), before);
  // Without this the test would also pass if no text were drawn at all.
  EXPECT_GT(sdl->sceneRenderer()->stats().glyphs, 0);
}

// A face's pixel size not used for a while is closed (each costs FreeType and HarfBuzz memory); the text
// drawn with it again opens it again and looks the same, its glyphs taken from the atlas, not drawn twice.
TEST_F(MediaRender, AFontSizeNotUsedForAWhileIsClosedAndItsTextDrawsTheSame) {
  using hoist::backend::FontLibrary;
  engine->Frame();
  Text* label = GameObject::Find("/Canvas/Label")->GetComponent<Text>();
  ASSERT_NE(label, nullptr);
  FontLibrary& lib = FontLibrary::Instance();
  auto pixels = [](SDL_Surface* s) {
    std::string bytes;
    for (int y = 0; y < s->h; ++y) bytes.append(static_cast<const char*>(s->pixels) + y * s->pitch, static_cast<size_t>(s->w) * 4);
    SDL_FreeSurface(s);
    return bytes;
  };
  struct Case {
    const char* what;
    const char* text;
    int size;
  } cases[] = {
      {"Latin", "LEVEL 88", 57},
      {"Chinese, from the second face of the chain", "等级 12", 61},
      {"Thai, marks and all", "ระดับ 3", 73},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    label->text = c.text;
    label->fontSize = c.size;
    SDL_Surface* first = Shoot("hoist_media_face_first.png");
    ASSERT_NE(first, nullptr);
    const std::string before = pixels(first);
    const size_t glyphs = sdl->sceneRenderer()->glyphs().glyphCount();
    const int textures = sdl->sceneRenderer()->texturesCreated();
    ASSERT_GT(lib.openFaces(), 0);
    for (uint64_t i = 0; i < FontLibrary::kIdleFrames + 16; ++i) lib.BeginFrame();  // frames that draw no text
    EXPECT_EQ(lib.openFaces(), 0) << "every size was idle";
    SDL_Surface* again = Shoot("hoist_media_face_again.png");
    ASSERT_NE(again, nullptr);
    EXPECT_GT(lib.openFaces(), 0);
    EXPECT_TRUE(pixels(again) == before) << "the text looks the same";
    EXPECT_EQ(sdl->sceneRenderer()->glyphs().glyphCount(), glyphs) << "no glyph drawn twice";
    EXPECT_EQ(sdl->sceneRenderer()->texturesCreated(), textures);
  }
}

TEST_F(MediaRender, BrokenPlacementsDrawNothingInsteadOfCrashing) {
  engine->Frame();
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  // NaN and infinity reach the renderer by three routes: a mask's clip, a sprite's position and a
  // label's scale. The label also gets a font size of 1073741824, which still fits an int.
  GameObject::Find("/Mask")->transform()->SetLocalScale(Vector3(nan, nan, 1));
  GameObject::Find("/OrderBlue")->transform()->SetPosition(Vector3(inf, 0, 0));
  GameObject::Find("/Canvas/Label")->transform()->SetLocalScale(Vector3(nan, nan, 1));
  GameObject::Find("/Canvas/Label")->GetComponent<Text>()->fontSize = 1 << 30;
  SDL_Surface* shot = Shoot("hoist_media_render_broken.png");
  ASSERT_NE(shot, nullptr);
  Rgb red = At(shot, 252, 384);  // the blue square left, the red one under it shows
  EXPECT_GT(red.r, 240);
  EXPECT_LT(red.b, 20);
  SDL_FreeSurface(shot);
}

// Pixels that cannot show are left out: the clear and everything under an opaque backdrop, the transparent
// margins of a large picture, a UI item off the screen. The frame must come out the same to the last bit
// as when everything is drawn, and the count of drawn pixels falls by what was left out.
TEST_F(MediaRender, PixelsThatCannotShowAreLeftOutAndTheFrameStaysTheSame) {
  const std::string margins = R"(<svg xmlns="http://www.w3.org/2000/svg" width="400" height="400" viewBox="0 0 400 400">
    <circle cx="200" cy="200" r="40" fill="#ff8800"/></svg>)";
  auto ring = Sprite::FromBytes("margins.svg", std::vector<uint8_t>(margins.begin(), margins.end()));
  GameObject* wide = GameObject::Create("Margins");
  wide->transform()->SetPosition(Vector3(0.3f, -2.2f, 0));
  wide->transform()->SetLocalEulerAngles(Vector3(0, 0, 30));
  auto* wr = wide->AddComponent<SpriteRenderer>();
  wr->sprite = ring.get();
  wr->sortingOrder = 90;
  GameObject* back = GameObject::Create("Backdrop");
  back->transform()->SetLocalScale(Vector3(6, 10.5f, 1));  // 1152 x 2016 pixels over the 1080 x 1920 screen
  auto* br = back->AddComponent<SpriteRenderer>();
  br->sprite = GameObject::Find("/OrderRed")->GetComponent<SpriteRenderer>()->sprite;
  br->color = Color(0.2f, 0.3f, 0.4f, 1);
  br->sortingOrder = -100;
  engine->Frame();
  auto frame = [&](bool skip, double& pixels) {
    sdl->sceneRenderer()->SetSkipHidden(skip);
    SDL_Surface* s = Shoot(skip ? "hoist_media_skip_on.png" : "hoist_media_skip_off.png");
    pixels = sdl->sceneRenderer()->stats().pixels;
    return s;
  };
  struct Case {
    const char* what;
    float backdropAlpha;
    double leftOutAtLeast;  // pixels, against drawing everything (the margins: most of 768 x 768 pixels)
  } cases[] = {
      {"an opaque backdrop: no clear, and the margins of the turned picture", 1, 1080.0 * 1920 + 400000},
      {"a backdrop that lets the clear show through: only the margins", 0.98f, 400000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    br->color.a = c.backdropAlpha;
    double on = 0, off = 0;
    SDL_Surface* a = frame(true, on);
    SDL_Surface* b = frame(false, off);
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->h, b->h);
    long differing = 0;
    for (int y = 0; y < a->h; ++y)
      differing += std::memcmp(static_cast<const uint8_t*>(a->pixels) + y * a->pitch,
                               static_cast<const uint8_t*>(b->pixels) + y * b->pitch, static_cast<size_t>(a->w) * 4) != 0;
    EXPECT_EQ(differing, 0) << "rows that differ";
    EXPECT_GE(off - on, c.leftOutAtLeast);
    EXPECT_LT(off - on, c.leftOutAtLeast + 200000.0);  // the picture's whole quad is 768 x 768
    SDL_FreeSurface(a);
    SDL_FreeSurface(b);
  }
  // The state dump tells the count and the overdraw of the last frame.
  Json state = engine->DumpState();
  ASSERT_TRUE(state["pixelsDrawn"].is_number());
  EXPECT_NEAR(state["overdraw"].get<double>(), state["pixelsDrawn"].get<double>() / (1080.0 * 1920), 1e-3);
}

TEST(MediaRenderHeadless, AScreenshotRunDrawsOnlyTheFrameItSaves) {
  SdlBackendOptions o;
  o.headless = true;
  // The shared rig leaves this option at its default, so the test builds its own backend. With it
  // off, frames run without being drawn and SaveScreenshot has to draw the one it saves.
  o.drawEveryFrame = false;
  auto owned = std::make_unique<SdlBackend>(o);
  std::string error;
  ASSERT_TRUE(owned->OpenDisplay(error)) << error;
  // Taken before the move below, which leaves `owned` empty. The engine holds the backend from
  // then on, so the pointer stays good until the engine goes.
  SdlBackend* sdl = owned.get();
  EngineConfig config;
  config.logToStderr = false;
  config.assetsDir = HOIST_SOURCE_DIR "/tests/engine/media/data";
  config.backend = std::move(owned);
  Engine engine(std::move(config));
  ASSERT_TRUE(engine.LoadScene("scenes/render.json", error)) << error;
  engine.RunFrames(3);
  EXPECT_FALSE(sdl->drewFrame());
  std::filesystem::path file = std::filesystem::temp_directory_path() / "hoist_media_render_last.png";
  ASSERT_TRUE(sdl->SaveScreenshot(file, error)) << error;
  EXPECT_TRUE(sdl->drewFrame());
  SDL_Surface* raw = IMG_Load(file.string().c_str());
  ASSERT_NE(raw, nullptr);
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  const auto* p = static_cast<const uint8_t*>(s->pixels) + 384 * s->pitch + 252 * 4;
  // Red 0 rules out both the background, whose red is 16, and the red square underneath.
  EXPECT_EQ(p[0], 0);
  EXPECT_EQ(p[2], 255);  // the blue square of the sorting-order block
  SDL_FreeSurface(s);
}

}  // namespace
