#pragma once
// The window backend ("sdl"): an SDL2 window showing the logical screen (1080x1920) letterboxed in a
// resizable portrait window (540x960 by default), or, in headless runs, an off-screen OpenGL surface of
// the logical size (SDL_VIDEODRIVER=offscreen: EGL on Mesa's llvmpipe, no X server). Every frame is drawn
// into a logical-size target texture, which the window shows scaled and which screenshots read back.
//
// Keys of its own: F11 toggles fullscreen, F12 saves a screenshot to the data folder, F3 shows the frame
// time. All keys are also passed on to the game.
//
// In a window, a frame where nothing changed is not drawn or presented at all (the window keeps showing
// the last one). A frame where little changed is drawn only inside its damage, into a canvas of the
// window's pixel size that keeps the last frame, and the canvas is copied onto the window; a frame where
// much changed (a moving camera) is drawn whole, straight onto the window. The choice is by pixels filled.
#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Backend.h"

namespace hoist::backend {

class SceneRenderer;

struct SdlBackendOptions {
  bool headless = false;           // off-screen, fixed frame time, no window events
  double frameSeconds = 0.0125;    // the fixed frame time of a headless run
  int windowWidth = 540, windowHeight = 960;
  bool fullscreen = false;
  std::string windowTitle = "Hoist";
  Vector2Int logical{1080, 1920};
  std::filesystem::path screenshotDir;  // where F12 writes (empty: the current folder)
  // Headless only: false draws just once, when the screenshot is taken (the host's `--screenshot` runs,
  // where nothing else looks at the frames in between); true draws every frame (tests, benchmarks).
  bool drawEveryFrame = true;
  // Rasterise what later frames may show in the background after the first frame (window runs).
  bool prefetch = false;
  // Print when the first frame was presented (stderr), for start-up benchmarks.
  bool reportFirstPresent = false;
  // Window runs: draw only what changed since the last frame (false: every frame whole and presented, as
  // before, to compare).
  bool drawChangesOnly = true;
};

class SdlBackend final : public Backend {
public:
  explicit SdlBackend(SdlBackendOptions options);
  ~SdlBackend() override;

  const char* name() const override { return "sdl"; }
  bool Open(Engine& engine, std::string& error) override;
  double FrameSeconds() override;
  void PollEvents(std::vector<hoist::InputEvent>& out) override;
  void Render(Engine& engine) override;
  void Pace(int targetFrameRate) override;
  bool SaveScreenshot(const std::filesystem::path& file, std::string& error) override;
  Vector2Int screenSize() const override { return options_.logical; }
  void Close() override;

  // Opens the window (or off-screen surface) and the renderer without an engine (benchmarks, tests).
  bool OpenDisplay(std::string& error);
  SDL_Renderer* renderer() const { return renderer_; }
  SceneRenderer* sceneRenderer() const { return scene_.get(); }
  // Name of the SDL render driver in use ("opengl", "opengles2", ...).
  const char* driverName() const;
  bool drewFrame() const { return drewFrame_; }
  // Bytes of the renderer's textures (sprite rasters, glyph pages and the logical screen).
  size_t textureBytes() const override;
  double pixelsDrawn() const override;
  double meanPixelsDrawn() const override { return framesCounted_ > 0 ? pixelsTotal_ / framesCounted_ : 0; }
  // True when frames are drawn at the window's size (no frame target of the logical size).
  bool drawsInWindow() const;
  // How the last window frame was shown.
  enum class FrameWay { Unchanged, Damage, WholeIntoCanvas, Whole };
  FrameWay lastFrameWay() const { return way_; }
  bool presentedLastFrame() const { return presented_; }
  double screenPixels() const override;

private:
  SDL_Rect Letterbox() const;  // where the logical screen sits in the window's output, in output pixels
  void OutputSize(int& w, int& h) const;  // the window's output in pixels
  bool WindowToLogical(float wx, float wy, float& lx, float& ly) const;
  void ToggleFullscreen();
  void Present();
  // Sets the window as the target with the letterbox's viewport and the logical-to-window scale.
  void BeginWindowFrame();
  // The target of the window's size that keeps the last frame; false when none can be made.
  bool EnsureCanvas(const SDL_Rect& box);
  // Draws and shows a window frame the cheapest way (see the top of this file).
  void RenderWindowFrame(Engine& engine);
  void TakePendingScreenshot(Engine& engine);
  void Draw(Engine& engine);
  void NoteFirstPresent();

  SdlBackendOptions options_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* frame_ = nullptr;  // the logical screen
  SDL_Texture* canvas_ = nullptr;  // a window's frame, at the letterbox's size
  int canvasW_ = 0, canvasH_ = 0;
  bool canvasHolds_ = false;       // the canvas holds the last frame remembered
  bool windowStale_ = true;        // the window must be drawn and shown even if the frame did not change
  bool presented_ = false;
  FrameWay way_ = FrameWay::Whole;
  double copiedPixels_ = 0;        // the canvas copied onto the window in the last frame
  double pixelsTotal_ = 0;         // pixels drawn over the frames rendered
  int framesCounted_ = 0;
  std::unique_ptr<SceneRenderer> scene_;
  bool videoStarted_ = false;
  bool drewFrame_ = false;
  Engine* engine_ = nullptr;  // the engine of the last Render (outlives the backend's use of it)
  bool frameOwed_ = false;    // a headless frame that was skipped and is drawn for the screenshot
  bool showFrameTime_ = false;
  bool vsync_ = false;
  uint64_t lastCounter_ = 0;
  uint64_t frameStart_ = 0;
  double frameMsAverage_ = 0;
  int screenshotCount_ = 0;
  bool pendingScreenshot_ = false;
  bool presentedOnce_ = false;
  // Touch fingers by SDL id -> our small id (the lowest free, so one finger is pointer 0 like the mouse).
  std::vector<std::pair<int64_t, int>> fingers_;
  char overlay_[64] = {};
};

}  // namespace hoist::backend
