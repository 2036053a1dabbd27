// The window backend's input: window pixels become logical-screen pixels through the letterbox, a finger
// gets the lowest free pointer id, keys keep SDL's names, and F12 writes a screenshot. The window is an
// off-screen one (SDL_VIDEODRIVER=offscreen), so no display is needed.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Engine.h"
#include "engine/media/MediaRig.h"

namespace {

using hoist::InputEvent;
using hoist::backend::SdlBackend;
using hoist::backend::SdlBackendOptions;

std::unique_ptr<SdlBackend> OpenWindow(int w, int h, std::filesystem::path shots = {}) {
  SdlBackendOptions o;
  o.windowWidth = w;
  o.windowHeight = h;
  o.screenshotDir = std::move(shots);
  auto b = std::make_unique<SdlBackend>(o);
  std::string error;
  EXPECT_TRUE(b->OpenDisplay(error)) << error;
  return b;
}

void PushMouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
  }
  SDL_PushEvent(&e);
}

void PushFinger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  SDL_PushEvent(&e);
}

void PushKey(SDL_Keycode key) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  SDL_PushEvent(&e);
}

TEST(MediaWindow, PointerPositionsAreLogicalPixelsThroughTheLetterbox) {
  struct Case {
    int winW, winH;        // window size
    int x, y;              // a click in window pixels
    float wantX, wantY;    // the logical point
  } cases[] = {
      {540, 960, 270, 480, 540, 960},   // the default half-size window
      {540, 960, 0, 0, 0, 0},
      {600, 960, 30, 0, 0, 0},          // wider window: bars left and right of a 540-wide picture
      {600, 960, 300, 960, 540, 1920},
      {600, 960, 5, 100, 0, 200},       // on the bar: clamped to the screen's edge
      {540, 1200, 270, 600, 540, 960},  // taller window: bars above and below
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.winW) + "x" + std::to_string(c.winH) + " at " + std::to_string(c.x) + "," + std::to_string(c.y));
    auto b = OpenWindow(c.winW, c.winH);
    std::vector<InputEvent> events;
    b->PollEvents(events);  // drain the window's own start-up events
    events.clear();
    PushMouse(SDL_MOUSEBUTTONDOWN, c.x, c.y);
    PushMouse(SDL_MOUSEMOTION, c.x, c.y);
    PushMouse(SDL_MOUSEBUTTONUP, c.x, c.y);
    b->PollEvents(events);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].type, InputEvent::Type::Down);
    EXPECT_EQ(events[1].type, InputEvent::Type::Move);
    EXPECT_EQ(events[2].type, InputEvent::Type::Up);
    for (const InputEvent& e : events) {
      EXPECT_NEAR(e.x, c.wantX, 0.5f);
      EXPECT_NEAR(e.y, c.wantY, 0.5f);
      EXPECT_EQ(e.fingerId, 0);
    }
  }
}

TEST(MediaWindow, FingersTakeTheLowestFreeIdAndKeysKeepTheirNames) {
  auto b = OpenWindow(540, 960);
  std::vector<InputEvent> events;
  b->PollEvents(events);
  events.clear();
  PushFinger(SDL_FINGERDOWN, 1001, 0.5f, 0.5f);
  PushFinger(SDL_FINGERDOWN, 2002, 0.25f, 0.75f);
  PushFinger(SDL_FINGERUP, 1001, 0.5f, 0.5f);
  PushFinger(SDL_FINGERDOWN, 3003, 1.0f, 0.0f);  // takes the freed id 0
  PushFinger(SDL_FINGERMOTION, 4004, 0.1f, 0.1f);  // a finger never seen going down is ignored
  PushKey(SDLK_SPACE);
  PushKey(SDLK_F1);
  b->PollEvents(events);
  ASSERT_EQ(events.size(), 6u);
  EXPECT_EQ(events[0].fingerId, 0);
  EXPECT_NEAR(events[0].x, 540, 0.5f);
  EXPECT_NEAR(events[0].y, 960, 0.5f);
  EXPECT_EQ(events[1].fingerId, 1);
  EXPECT_NEAR(events[1].x, 270, 0.5f);
  EXPECT_NEAR(events[1].y, 1440, 0.5f);
  EXPECT_EQ(events[2].type, InputEvent::Type::Up);
  EXPECT_EQ(events[2].fingerId, 0);
  EXPECT_EQ(events[3].fingerId, 0);
  EXPECT_NEAR(events[3].x, 1080, 0.5f);
  EXPECT_EQ(events[4].type, InputEvent::Type::Key);
  EXPECT_EQ(events[4].key, "Space");
  EXPECT_EQ(events[5].key, "F1");
}

TEST(MediaWindow, F12SavesAScreenshotOfTheLogicalScreen) {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "hoist_media_shots";
  std::filesystem::remove_all(dir);
  auto owned = OpenWindow(540, 960, dir);
  SdlBackend* b = owned.get();
  EngineConfig config;
  config.logToStderr = false;
  config.backend = std::move(owned);
  Engine engine(std::move(config));
  PushKey(SDLK_F3);   // the frame-time overlay draws too
  PushKey(SDLK_F12);
  engine.Frame();  // polls the keys and draws, which takes the screenshot
  ASSERT_TRUE(std::filesystem::exists(dir));
  int pngs = 0;
  for (const auto& f : std::filesystem::directory_iterator(dir)) {
    if (f.path().extension() != ".png") continue;
    ++pngs;
    // The window draws at its own size; the screenshot is of the logical screen all the same.
    SDL_Surface* shot = IMG_Load(f.path().string().c_str());
    ASSERT_NE(shot, nullptr) << IMG_GetError();
    EXPECT_EQ(shot->w, 1080);
    EXPECT_EQ(shot->h, 1920);
    SDL_FreeSurface(shot);
  }
  EXPECT_EQ(pngs, 1);
  EXPECT_TRUE(engine.log().Contains("screenshot saved"));
  EXPECT_TRUE(b->drewFrame());
  std::filesystem::remove_all(dir);
}

// A window draws the frame at its own pixel size, the letterbox's scale in the projection: no target of the
// logical size (none counted among the textures), and the pixels counted are the window's.
TEST(MediaWindow, TheFrameIsDrawnAtTheWindowsSize) {
  struct Case {
    int w, h;
    double boxPixels;  // the letterbox: the logical screen scaled to fit the window
  } cases[] = {{540, 960, 540.0 * 960}, {1080, 1920, 1080.0 * 1920}, {600, 900, 506.25 * 900}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    SdlBackend* b = nullptr;
    auto owned = media_test::WindowEngine(b, c.w, c.h);
    ASSERT_TRUE(owned);
    Engine& engine = *owned;
    engine.Frame();
    EXPECT_TRUE(b->drawsInWindow());
    EXPECT_NEAR(b->screenPixels(), c.boxPixels, c.boxPixels * 0.005);
    EXPECT_NEAR(b->pixelsDrawn(), c.boxPixels, c.boxPixels * 0.005);  // an empty scene: the clear
    EXPECT_LT(b->textureBytes(), size_t{1} << 20);
  }
}

}  // namespace
