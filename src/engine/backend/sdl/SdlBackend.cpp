#include "engine/backend/sdl/SdlBackend.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "engine/backend/sdl/SceneRenderer.h"
#include "engine/core/Backend.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Host.h"
#include "engine/render/MediaLog.h"

namespace hoist::backend {

SdlBackend::SdlBackend(SdlBackendOptions options) : options_(std::move(options)) {}

SdlBackend::~SdlBackend() { Close(); }

// Can be called at any time: without a renderer it answers "none". The name points to a string
// held by SDL, so it outlives the local struct.
const char* SdlBackend::driverName() const {
  SDL_RendererInfo info;
  if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0) return info.name;
  return "none";
}

bool SdlBackend::OpenDisplay(std::string& error) {
  if (renderer_) return true;
  if (options_.headless) {
    // No X server, no window: an OpenGL surface through EGL (Mesa's llvmpipe when there is no GPU).
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  }
  // A finger is a finger and the mouse is the mouse: no synthesised duplicates either way.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("the display does not start (") + SDL_GetError() +
            "); run with --headless, or with --headless --screenshot FILE to draw off-screen";
    return false;
  }
  videoStarted_ = true;
  if (!options_.headless) {
    // With a DISPLAY that names no X server (and no Wayland), SDL settles for a driver that draws
    // nowhere: the game would run with no window and no word. Unless that driver was asked for, say so.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    const std::string d = driver ? driver : "";
    if ((d == "offscreen" || d == "dummy" || d == "evdev") && !(asked && *asked)) {
      const char* display = SDL_getenv("DISPLAY");
      error = std::string(kNoDisplay) + ": " +
              (display && *display ? std::string("DISPLAY=") + display + " names no X server that answers"
                                   : std::string("neither DISPLAY nor WAYLAND_DISPLAY names a display")) +
              "; start one, or run with --headless (add --screenshot FILE to draw off-screen)";
      Close();
      return false;
    }
  }
  Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
  int w = options_.windowWidth, h = options_.windowHeight;
  if (options_.headless) {
    flags |= SDL_WINDOW_HIDDEN;
    w = options_.logical.x;
    h = options_.logical.y;
  } else {
    flags |= SDL_WINDOW_RESIZABLE;
    if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  }
  // Pictures are drawn in order, never depth- or stencil-tested: a drawable without those buffers has less
  // memory to hold and, in a browser, nothing more than the colour to clear for each frame.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  window_ = SDL_CreateWindow(options_.windowTitle.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(1, w), std::max(1, h), flags);
  if (!window_) {
    error = std::string("the window does not open: ") + SDL_GetError();
    Close();
    return false;
  }
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
  if (!renderer_) {
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_TARGETTEXTURE);
    if (renderer_)
      media::LogError(std::string("no accelerated renderer (") + SDL_GetError() + "): drawing with SDL's software renderer, slowly");
  }
  if (!renderer_) {
    error = std::string("no renderer: ") + SDL_GetError();
    Close();
    return false;
  }
  // Off-screen, the frame is a target of the logical size (what screenshots read). In a window the frame is
  // drawn straight onto the window at its own pixel size, the logical-to-window scale in the projection.
  if (options_.headless)
    frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET, options_.logical.x, options_.logical.y);
  if (options_.headless && !frame_) {
    error = std::string("no off-screen frame of ") + std::to_string(options_.logical.x) + "x" + std::to_string(options_.logical.y) +
            ": " + SDL_GetError();
    Close();
    return false;
  }
  if (frame_) SDL_SetTextureScaleMode(frame_, SDL_ScaleModeLinear);
  scene_ = std::make_unique<SceneRenderer>(renderer_, options_.logical);
  if (frame_) scene_->SetHeldTextureBytes(static_cast<size_t>(options_.logical.x) * static_cast<size_t>(options_.logical.y) * 4);
  scene_->SetPrefetch(options_.prefetch);
  char line[160];
  std::snprintf(line, sizeof line, "renderer: %s, screen %dx%d, %s", driverName(), options_.logical.x, options_.logical.y,
                options_.headless ? "off-screen" : ("window " + std::to_string(w) + "x" + std::to_string(h)).c_str());
  media::Log(line);
  lastCounter_ = SDL_GetPerformanceCounter();
  return true;
}

// Only fills in the screenshot folder when the options left it empty. If the data path is empty
// too, F12 writes to the current folder.
bool SdlBackend::Open(Engine& engine, std::string& error) {
  (void)engine;
  if (options_.screenshotDir.empty()) {
    std::string data = Application::persistentDataPath();
    if (!data.empty()) options_.screenshotDir = data;
  }
  return OpenDisplay(error);
}

void SdlBackend::Close() {
  scene_.reset();
  if (frame_) SDL_DestroyTexture(frame_);
  frame_ = nullptr;
  if (canvas_) SDL_DestroyTexture(canvas_);
  canvas_ = nullptr;
  canvasW_ = canvasH_ = 0;
  canvasHolds_ = false;
  if (renderer_) SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  videoStarted_ = false;
}

// Returns the time since the previous call, so it should be called once a frame. The average for
// the F3 display moves a twentieth of the way to each new value: from 10 ms, a 30 ms frame gives
// 9.5 + 1.5 = 11 ms.
double SdlBackend::FrameSeconds() {
  uint64_t now = SDL_GetPerformanceCounter();
  double real = static_cast<double>(now - lastCounter_) / static_cast<double>(SDL_GetPerformanceFrequency());
  lastCounter_ = now;
  frameMsAverage_ = frameMsAverage_ == 0 ? real * 1000 : frameMsAverage_ * 0.95 + real * 1000 * 0.05;
  // A headless run advances by its fixed step however long the frame really took.
  if (options_.headless) return options_.frameSeconds;
  // After a long stall the game moves on by one second at most.
  return std::clamp(real, 0.0, 1.0);
}

void SdlBackend::OutputSize(int& w, int& h) const {
  // The window's pixels, whatever the renderer's target is now (SDL's output size is the target's while a
  // texture is the target, and the canvas is one).
  w = options_.logical.x;
  h = options_.logical.y;
  SDL_Texture* target = renderer_ ? SDL_GetRenderTarget(renderer_) : nullptr;
  if (target || !renderer_) {
    // What SDL's GL renderers answer for the window (the drawable), else the window's pixels.
    if (window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_OPENGL)) SDL_GL_GetDrawableSize(window_, &w, &h);
    else if (window_) SDL_GetWindowSizeInPixels(window_, &w, &h);
    return;
  }
  SDL_GetRendererOutputSize(renderer_, &w, &h);
}

SDL_Rect SdlBackend::Letterbox() const {
  int ow = 0, oh = 0;
  OutputSize(ow, oh);
  double sx = static_cast<double>(ow) / options_.logical.x, sy = static_cast<double>(oh) / options_.logical.y;
  double s = std::min(sx, sy);
  int w = std::max(1, static_cast<int>(std::lround(options_.logical.x * s)));
  int h = std::max(1, static_cast<int>(std::lround(options_.logical.y * s)));
  return SDL_Rect{(ow - w) / 2, (oh - h) / 2, w, h};
}

bool SdlBackend::WindowToLogical(float wx, float wy, float& lx, float& ly) const {
  if (!window_) return false;
  int ww = 1, wh = 1, ow = 1, oh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  OutputSize(ow, oh);
  float dpi = ww > 0 ? static_cast<float>(ow) / static_cast<float>(ww) : 1.0f;
  SDL_Rect box = Letterbox();
  lx = (wx * dpi - static_cast<float>(box.x)) * static_cast<float>(options_.logical.x) / static_cast<float>(box.w);
  ly = (wy * dpi - static_cast<float>(box.y)) * static_cast<float>(options_.logical.y) / static_cast<float>(box.h);
  bool inside = lx >= 0 && ly >= 0 && lx <= static_cast<float>(options_.logical.x) && ly <= static_cast<float>(options_.logical.y);
  lx = std::clamp(lx, 0.0f, static_cast<float>(options_.logical.x));
  ly = std::clamp(ly, 0.0f, static_cast<float>(options_.logical.y));
  return inside;
}

// Asks the window for its present state instead of remembering it, so a change made elsewhere is
// respected. Desktop fullscreen keeps the display's own mode.
void SdlBackend::ToggleFullscreen() {
  if (!window_ || options_.headless) return;
  bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void SdlBackend::PollEvents(std::vector<hoist::InputEvent>& out) {
  if (!videoStarted_) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    hoist::InputEvent ev;
    switch (e.type) {
      case SDL_QUIT:
        ev.type = hoist::InputEvent::Type::Quit;
        out.push_back(ev);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        WindowToLogical(static_cast<float>(e.button.x), static_cast<float>(e.button.y), ev.x, ev.y);
        ev.type = e.type == SDL_MOUSEBUTTONDOWN ? hoist::InputEvent::Type::Down : hoist::InputEvent::Type::Up;
        out.push_back(ev);
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        WindowToLogical(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), ev.x, ev.y);
        ev.type = hoist::InputEvent::Type::Move;
        out.push_back(ev);
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        WindowToLogical(e.tfinger.x * static_cast<float>(ww), e.tfinger.y * static_cast<float>(wh), ev.x, ev.y);
        auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.first == e.tfinger.fingerId; });
        if (it == fingers_.end()) {
          if (e.type != SDL_FINGERDOWN) break;
          int id = 0;
          while (std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.second == id; })) ++id;
          fingers_.emplace_back(e.tfinger.fingerId, id);
          it = fingers_.end() - 1;
        }
        ev.fingerId = it->second;
        ev.touch = true;
        ev.type = e.type == SDL_FINGERDOWN ? hoist::InputEvent::Type::Down
                  : e.type == SDL_FINGERUP ? hoist::InputEvent::Type::Up
                                           : hoist::InputEvent::Type::Move;
        if (e.type == SDL_FINGERUP) fingers_.erase(it);
        out.push_back(ev);
        break;
      }
      case SDL_KEYDOWN: {
        if (e.key.repeat) break;
        SDL_Keycode k = e.key.keysym.sym;
        if (k == SDLK_F11) ToggleFullscreen();
        if (k == SDLK_F12) pendingScreenshot_ = true;
        if (k == SDLK_F3) showFrameTime_ = !showFrameTime_;
        ev.type = hoist::InputEvent::Type::Key;
        ev.key = SDL_GetKeyName(k);
        if (!ev.key.empty()) out.push_back(ev);
        break;
      }
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET:
        // The targets lost their pixels: the next frame is drawn whole and shown.
        canvasHolds_ = false;
        windowStale_ = true;
        if (scene_) scene_->TargetsLost();
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
            e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESTORED ||
            e.window.event == SDL_WINDOWEVENT_MAXIMIZED)
          windowStale_ = true;
        [[fallthrough]];
      case SDL_APP_WILLENTERBACKGROUND:
        // The window went to the background (another window, a call, a switched tab): the game hears
        // it as the key "Focus Lost" and pauses a running game.
        if (e.type == SDL_WINDOWEVENT && e.window.event != SDL_WINDOWEVENT_FOCUS_LOST &&
            e.window.event != SDL_WINDOWEVENT_MINIMIZED)
          break;
        ev.type = hoist::InputEvent::Type::Key;
        ev.key = "Focus Lost";
        out.push_back(ev);
        break;
      case SDL_TEXTINPUT:
        ev.type = hoist::InputEvent::Type::Text;
        ev.key = e.text.text;
        if (!ev.key.empty()) out.push_back(ev);
        break;
      default:
        break;
    }
  }
}

void SdlBackend::BeginWindowFrame() {
  // The logical screen lands on the letterbox: the viewport is the box (in window pixels), and the scene
  // renderer maps logical pixels onto it.
  SDL_Rect box = Letterbox();
  const float scale = static_cast<float>(box.h) / static_cast<float>(options_.logical.y);
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_RenderSetScale(renderer_, 1, 1);
  SDL_RenderSetViewport(renderer_, &box);
  scene_->SetOutputScale(scale);
  scene_->SetTargetSize(Vector2Int{box.w, box.h});
}

bool SdlBackend::EnsureCanvas(const SDL_Rect& box) {
  if (canvas_ && canvasW_ == box.w && canvasH_ == box.h) return true;
  if (canvas_) SDL_DestroyTexture(canvas_);
  canvas_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET, box.w, box.h);
  canvasW_ = canvas_ ? box.w : 0;
  canvasH_ = canvas_ ? box.h : 0;
  canvasHolds_ = false;
  if (!canvas_) {
    scene_->SetHeldTextureBytes(0);
    return false;
  }
  // Copied onto the window pixel for pixel, as it is.
  SDL_SetTextureScaleMode(canvas_, SDL_ScaleModeNearest);
  SDL_SetTextureBlendMode(canvas_, SDL_BLENDMODE_NONE);
  scene_->SetHeldTextureBytes(static_cast<size_t>(box.w) * static_cast<size_t>(box.h) * 4);
  return true;
}

void SdlBackend::RenderWindowFrame(Engine& engine) {
  // The frame lands on the window at the letterbox's size: pictures need no more pixels than that.
  const SDL_Rect box = Letterbox();
  const float scale = static_cast<float>(box.h) / static_cast<float>(options_.logical.y);
  scene_->textures().SetRasterScale(scale);
  scene_->SetOutputScale(scale);
  scene_->SetTargetSize(Vector2Int{box.w, box.h});
  scene_->Record(engine.scene());
  if (showFrameTime_) {
    std::snprintf(overlay_, sizeof overlay_, "%.1f ms  %.0f fps", frameMsAverage_,
                  frameMsAverage_ > 0 ? 1000.0 / frameMsAverage_ : 0.0);
    // Top middle, above the level line: the corners hold the money box and the options button.
    const float left = (static_cast<float>(options_.logical.x) - 330) / 2;
    scene_->FillRect(SDL_FRect{left, 8, 330, 48}, Color(0, 0, 0, 160.0f / 255.0f));
    scene_->DrawLabel(overlay_, left + 8, 12, 32, Color(1, 0.92f, 0.2f, 1));
  }
  const FrameChange change = scene_->Compare();
  const bool canvas = options_.drawChangesOnly;  // made when first needed
  const bool holds = canvasHolds_ && canvas_ && canvasW_ == box.w && canvasH_ == box.h;
  const double copy = static_cast<double>(box.w) * static_cast<double>(box.h);
  copiedPixels_ = 0;
  drewFrame_ = true;
  if (options_.drawChangesOnly && change.same && !windowStale_) {
    // The window still shows this very frame.
    way_ = FrameWay::Unchanged;
    presented_ = false;
    RenderStats none;
    none.screenPixels = copy;
    scene_->RestoreStats(none);
    scene_->Remember();
    return;
  }
  if (canvas && holds && (change.same || change.damagePixels + copy < change.wholePixels)) {
    way_ = FrameWay::Damage;
  } else if (canvas && !holds && change.damagePixels + copy < 0.75 * change.wholePixels) {
    // Little changed: worth a whole frame into the canvas, for the cheap frames after it.
    way_ = FrameWay::WholeIntoCanvas;
  } else {
    way_ = FrameWay::Whole;
  }
  if (way_ != FrameWay::Whole && !EnsureCanvas(box)) way_ = FrameWay::Whole;
  if (way_ == FrameWay::Whole) {
    BeginWindowFrame();
    scene_->Finish(false);
    canvasHolds_ = false;
  } else {
    SDL_SetRenderTarget(renderer_, canvas_);
    SDL_RenderSetScale(renderer_, 1, 1);
    SDL_RenderSetViewport(renderer_, nullptr);
    if (!change.same || way_ == FrameWay::WholeIntoCanvas) scene_->Finish(way_ == FrameWay::Damage);
    canvasHolds_ = true;
  }
  scene_->Remember();
  if (pendingScreenshot_) TakePendingScreenshot(engine);
  Present();
  presented_ = true;
  windowStale_ = false;
}

void SdlBackend::Present() {
  // The canvas onto the letterbox (when the frame was drawn there), and black bars where the window's
  // shape differs from the screen's.
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_Rect box = Letterbox();
  int ow = 0, oh = 0;
  OutputSize(ow, oh);
  SDL_RenderSetScale(renderer_, 1, 1);
  SDL_RenderSetViewport(renderer_, nullptr);
  SDL_RenderSetClipRect(renderer_, nullptr);
  copiedPixels_ = 0;
  if (way_ != FrameWay::Whole && canvas_) {
    SDL_RenderCopy(renderer_, canvas_, nullptr, &box);
    copiedPixels_ = static_cast<double>(box.w) * static_cast<double>(box.h);
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  const SDL_Rect bars[4] = {{0, 0, ow, box.y}, {0, box.y + box.h, ow, oh - box.y - box.h},
                            {0, box.y, box.x, box.h}, {box.x + box.w, box.y, ow - box.x - box.w, box.h}};
  for (const SDL_Rect& b : bars)
    if (b.w > 0 && b.h > 0) SDL_RenderFillRect(renderer_, &b);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_RenderPresent(renderer_);
}

void SdlBackend::Draw(Engine& engine) {
  SDL_SetRenderTarget(renderer_, frame_);
  scene_->SetOutputScale(1);
  scene_->SetTargetSize(options_.logical);
  scene_->Draw(engine.scene());
  drewFrame_ = true;
  frameOwed_ = false;
  pixelsTotal_ += pixelsDrawn();
  ++framesCounted_;
  NoteFirstPresent();
}

// Before the scene exists only the logical frame can count, at four bytes a pixel. Afterwards the
// scene's total is used, which was told of the frame's bytes in OpenDisplay.
size_t SdlBackend::textureBytes() const {
  size_t logical = static_cast<size_t>(options_.logical.x) * static_cast<size_t>(options_.logical.y) * 4;
  return scene_ ? scene_->textureBytes() : (frame_ ? logical : 0);
}

bool SdlBackend::drawsInWindow() const { return renderer_ && !frame_; }

// A window's frame costs its drawing and, when it was drawn into the canvas, the canvas's copy.
double SdlBackend::pixelsDrawn() const { return scene_ && drewFrame_ ? scene_->stats().pixels + copiedPixels_ : 0; }
double SdlBackend::screenPixels() const { return scene_ && drewFrame_ ? scene_->stats().screenPixels : 0; }

// The flag is set even when no report is wanted, so later frames return at once.
void SdlBackend::NoteFirstPresent() {
  if (presentedOnce_) return;
  presentedOnce_ = true;
  if (!options_.reportFirstPresent) return;
  // The GPU finishes its queue before a pixel can be read back: the time includes the drawing itself.
  uint32_t px = 0;
  SDL_Rect one{0, 0, 1, 1};
  SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_ABGR8888, &px, 4);
  // The monotonic clock is shared by the processes of one machine, so a benchmark can subtract the
  // launch time it read from the same clock.
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  std::fprintf(stderr, "hoist: first frame presented at monotonic %.3f ms\n",
               static_cast<double>(ts.tv_sec) * 1000.0 + static_cast<double>(ts.tv_nsec) / 1e6);
}

void SdlBackend::Render(Engine& engine) {
  if (!renderer_ || !scene_) return;
  engine_ = &engine;
  if (options_.headless && !options_.drawEveryFrame) {
    frameOwed_ = true;
    return;
  }
  if (!options_.headless) {
    RenderWindowFrame(engine);
    pixelsTotal_ += pixelsDrawn();
    ++framesCounted_;
    if (presented_) NoteFirstPresent();
    return;
  }
  Draw(engine);
  if (pendingScreenshot_) TakePendingScreenshot(engine);
}

void SdlBackend::TakePendingScreenshot(Engine& engine) {
  pendingScreenshot_ = false;
  char name[64];
  std::snprintf(name, sizeof name, "screenshot-%d-%03d.png", engine.framesRun(), ++screenshotCount_);
  std::filesystem::path file = options_.screenshotDir.empty() ? std::filesystem::path(name) : options_.screenshotDir / name;
  std::string error;
  if (SaveScreenshot(file, error)) media::Log("screenshot saved: " + file.string());
  else media::LogError(error);
}

void SdlBackend::Pace(int targetFrameRate) {
  if (options_.headless || !renderer_) return;
#ifdef __EMSCRIPTEN__
  // The browser calls each frame at its display's pace; waiting here would only stall the page.
  (void)targetFrameRate;
  return;
#endif
  int refresh = 60;
  SDL_DisplayMode mode;
  if (window_ && SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0) refresh = mode.refresh_rate;
  // The display cannot show more than its refresh rate: wait for it then; below it, sleep to the target.
  bool wantVsync = targetFrameRate <= 0 || targetFrameRate >= refresh;
  if (wantVsync != vsync_) {
    SDL_RenderSetVSync(renderer_, wantVsync ? 1 : 0);
    vsync_ = wantVsync;
  }
  if (vsync_ && presented_) {
    frameStart_ = 0;
    return;
  }
  // A frame that was not presented did not wait for the display: sleep as long as it would have.
  const int rate = vsync_ ? refresh : targetFrameRate;
  const uint64_t freq = SDL_GetPerformanceFrequency();
  const uint64_t period = freq / static_cast<uint64_t>(rate);
  uint64_t now = SDL_GetPerformanceCounter();
  if (frameStart_ == 0 || now > frameStart_ + 2 * period) frameStart_ = now;  // first frame, or far behind: restart
  frameStart_ += period;
  while (true) {
    now = SDL_GetPerformanceCounter();
    if (now >= frameStart_) break;
    uint64_t left = frameStart_ - now;
    uint32_t ms = static_cast<uint32_t>(left * 1000 / freq);
    if (ms > 1) SDL_Delay(ms - 1);
  }
}

bool SdlBackend::SaveScreenshot(const std::filesystem::path& file, std::string& error) {
  if (!renderer_ || !scene_) {
    error = "no display to take a screenshot from";
    return false;
  }
  if (frameOwed_ && engine_) Draw(*engine_);
  if (!drewFrame_) {
    error = "no frame was drawn, so there is no screenshot";
    return false;
  }
  // A window has no frame of the logical size: the screenshot draws the frame once more into one of its own.
  SDL_Texture* shot = frame_;
  if (!shot) {
    shot = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET, options_.logical.x, options_.logical.y);
    if (!shot || !engine_) {
      error = std::string("no frame to take a screenshot into: ") + SDL_GetError();
      if (shot) SDL_DestroyTexture(shot);
      return false;
    }
    const RenderStats seen = scene_->stats();  // the window's frame stays the one counted
    const float scale = scene_->outputScale();
    const Vector2Int target = scene_->targetSize();
    SDL_SetRenderTarget(renderer_, shot);
    SDL_RenderSetScale(renderer_, 1, 1);
    SDL_RenderSetViewport(renderer_, nullptr);
    scene_->SetOutputScale(1);
    scene_->SetTargetSize(options_.logical);
    scene_->Draw(engine_->scene());  // whole, into a target of its own: the remembered frame stays
    scene_->SetOutputScale(scale);
    scene_->SetTargetSize(target);
    scene_->RestoreStats(seen);
  }
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  SDL_SetRenderTarget(renderer_, shot);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, options_.logical.x, options_.logical.y, 32, SDL_PIXELFORMAT_ABGR8888);
  bool ok = s && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ABGR8888, s->pixels, s->pitch) == 0;
  SDL_SetRenderTarget(renderer_, previous);
  if (shot != frame_) {
    SDL_DestroyTexture(shot);
    BeginWindowFrame();  // back to the window's projection
  }
  if (!ok) {
    error = std::string("the frame cannot be read back: ") + SDL_GetError();
    if (s) SDL_FreeSurface(s);
    return false;
  }
  std::error_code ec;
  if (file.has_parent_path() && !std::filesystem::is_directory(file.parent_path(), ec) &&
      !std::filesystem::create_directories(file.parent_path(), ec) && ec) {
    // The folder's own problem (read-only, not a folder), not the "cannot open" of the write that follows.
    error = "screenshot " + file.string() + " was not written: cannot create the folder: " + ec.message();
    SDL_FreeSurface(s);
    return false;
  }
  ok = IMG_SavePNG(s, file.string().c_str()) == 0;
  SDL_FreeSurface(s);
  if (!ok) {
    error = "screenshot " + file.string() + " was not written: " + IMG_GetError();
    return false;
  }
  return true;
}

namespace {
const bool kRegistered = RegisterBackendFactory("sdl", [](const hoist::HostOptions& o, std::string& error) -> std::unique_ptr<Backend> {
  SdlBackendOptions so;
  so.headless = o.headless;
  so.frameSeconds = o.dt;
  so.windowWidth = o.windowWidth;
  so.windowHeight = o.windowHeight;
  so.fullscreen = o.fullscreen;
  if (!o.windowTitle.empty()) so.windowTitle = o.windowTitle;
  so.logical = {o.screenWidth, o.screenHeight};
  so.drawEveryFrame = !o.headless;  // a headless run draws its last frame for the screenshot only
  if (!o.dataDir.empty()) so.screenshotDir = o.dataDir;
#ifndef __EMSCRIPTEN__
  // On the texture cache's worker thread. The browser build has no threads, so there pictures are rasterised
  // when first drawn.
  so.prefetch = !o.headless;
  // Rasters were once kept on disk between starts; a warm start was no faster, so the folder goes.
  if (!o.dataDir.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(o.dataDir / "raster-cache", ec);
  }
#endif
  so.reportFirstPresent = o.reportFirstPresent;
  auto b = std::make_unique<SdlBackend>(so);
  if (!b->OpenDisplay(error)) return nullptr;
  return b;
});
}  // namespace

}  // namespace hoist::backend
