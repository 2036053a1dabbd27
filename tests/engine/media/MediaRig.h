#pragma once
// An engine drawing through the real SDL backend off-screen (the headless GL of the media tests).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Engine.h"

namespace media_test {

// The engine, with `sdl` pointing at its backend; `assetsDir` empty: the build's assets. Fails the test
// (and answers nullptr) when the off-screen display cannot be opened.
inline std::unique_ptr<Engine> OffscreenEngine(hoist::backend::SdlBackend*& sdl, std::filesystem::path assetsDir = {}) {
  hoist::backend::SdlBackendOptions o;
  o.headless = true;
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

}  // namespace media_test
