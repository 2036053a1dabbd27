#pragma once
// An engine drawing through the real SDL backend off-screen (the headless GL of the media tests).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Engine.h"

namespace media_test {

// An engine on the SDL backend opened with `o`, with `sdl` pointing at it; `assetsDir` empty: the build's
// assets. Fails the test (and answers nullptr) when the display cannot be opened.
inline std::unique_ptr<Engine> EngineOn(const hoist::backend::SdlBackendOptions& o, hoist::backend::SdlBackend*& sdl,
                                        std::filesystem::path assetsDir = {}) {
  auto backend = std::make_unique<hoist::backend::SdlBackend>(o);
  std::string error;
  if (!backend->OpenDisplay(error)) {
    ADD_FAILURE() << error;
    return nullptr;
  }
  sdl = backend.get();
  EngineConfig config;
  config.logToStderr = false;
  if (!assetsDir.empty()) config.assetsDir = std::move(assetsDir);
  config.backend = std::move(backend);
  return std::make_unique<Engine>(std::move(config));
}

// The engine drawing off-screen at the logical size (headless).
inline std::unique_ptr<Engine> OffscreenEngine(hoist::backend::SdlBackend*& sdl, std::filesystem::path assetsDir = {}) {
  hoist::backend::SdlBackendOptions o;
  o.headless = true;
  return EngineOn(o, sdl, std::move(assetsDir));
}

// The engine drawing into a `w` x `h` window (an off-screen one under SDL_VIDEODRIVER=offscreen).
inline std::unique_ptr<Engine> WindowEngine(hoist::backend::SdlBackend*& sdl, int w, int h, std::filesystem::path assetsDir = {}) {
  hoist::backend::SdlBackendOptions o;
  o.windowWidth = w;
  o.windowHeight = h;
  return EngineOn(o, sdl, std::move(assetsDir));
}

}  // namespace media_test
