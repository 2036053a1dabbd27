#pragma once
// The seam between the engine and the platform. A backend delivers the frame's real time and input events,
// draws and presents the scene, and paces frames. The headless backend (no window, fixed frame time) lives
// in engine/backend/headless; the window backend (SDL2) registers itself as "sdl".
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Math.h"

class Engine;

namespace hoist {
struct HostOptions;
}

namespace hoist::backend {

// How a backend's Open error begins when the window has no display to go to (a DISPLAY that names no
// X server): the host exits with 2, as for a bad argument, since the run was asked for what cannot be.
inline constexpr const char* kNoDisplay = "no display";

class Backend {
public:
  virtual ~Backend() = default;
  virtual const char* name() const = 0;
  // Once, after the engine exists and before the scene loads. False with `error` stops the host (exit 3).
  virtual bool Open(Engine& /*engine*/, std::string& /*error*/) { return true; }
  // Real seconds since the previous frame (the fixed frame time in headless runs).
  virtual double FrameSeconds() = 0;
  // Appends this frame's events; positions in logical screen pixels, origin top-left.
  virtual void PollEvents(std::vector<hoist::InputEvent>& out) = 0;
  // Draws the scene and presents it (end of frame).
  virtual void Render(Engine& /*engine*/) {}
  // Waits so frames come at `targetFrameRate` (nothing in headless runs).
  virtual void Pace(int /*targetFrameRate*/) {}
  // Writes a PNG of the last drawn frame.
  virtual bool SaveScreenshot(const std::filesystem::path& /*file*/, std::string& error) {
    error = "this backend draws nothing, so it has no screenshot";
    return false;
  }
  // The logical screen in pixels (1080x1920 for the phone-shaped desktop window).
  virtual Vector2Int screenSize() const { return {1080, 1920}; }
  // Bytes of the textures the backend holds now (0 for a backend that draws nothing).
  virtual size_t textureBytes() const { return 0; }
  // Pixels the last drawn frame covered (its clear and every draw, overlaps counted each time) and the
  // pixels of its target; 0 and 0 for a backend that draws nothing.
  virtual double pixelsDrawn() const { return 0; }
  virtual double screenPixels() const { return 0; }
  // Pixels covered per frame, over every frame the backend was asked to render (a window frame that did
  // not change counts 0); 0 for a backend that draws nothing.
  virtual double meanPixelsDrawn() const { return 0; }
  virtual void Close() {}
};

// Fixed frame time, no window, no events of its own (input comes from replays, bots and tests).
std::unique_ptr<Backend> CreateHeadlessBackend(double frameSeconds = 0.0125, Vector2Int screen = {1080, 1920});

// Backends register a factory by name ("sdl"). The host asks for "sdl" unless it runs headless without a
// screenshot. A factory returns null with `error` when it cannot start (no display).
using BackendFactory = std::function<std::unique_ptr<Backend>(const hoist::HostOptions&, std::string& error)>;
bool RegisterBackendFactory(const std::string& name, BackendFactory factory);
std::unique_ptr<Backend> CreateBackend(std::string_view name, const hoist::HostOptions& options, std::string& error);
bool HasBackendFactory(std::string_view name);

}  // namespace hoist::backend
