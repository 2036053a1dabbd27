#pragma once
// The real game scene for the frame benchmarks: a returning player (the record says the tutorial was played),
// fixed seed, quiet log, and the run up to the idle menu.
#include <memory>
#include <string>

#include "data/PlayerStorageData_Ctrl.h"
#include "engine/core/Engine.h"
#include "engine/core/PlayerPrefs.h"
#include "game/GameManager.h"
#include "services/NimbusAdsInstance.h"
#include "services/NimbusNativeInstance.h"

namespace bench {

// The game scene loaded for a player whose stored record is `record`; nullptr when it does not load.
inline std::unique_ptr<Engine> LoadGame(const char* record = R"({"isBeenPlayAutoArrow":true})") {
  NimbusAdsInstance::ResetStatics();
  NimbusNativeInstance::ResetStatics();
  EngineConfig config;
  config.seed = 9;
  config.logToStderr = false;
  auto engine = std::make_unique<Engine>(std::move(config));
  PlayerPrefs::SetString(PlayerStorageData_Ctrl::kPlayerDataKey, record);
  std::string error;
  if (!engine->LoadScene("scenes/game.json", error)) return nullptr;
  return engine;
}

// Runs the first frame, the fade in and the menu until the game is idle; the game manager, or nullptr.
inline GameManager* RunToMenu(Engine& engine) {
  for (int i = 0; i < 600 && !(GameManager::instance && GameManager::instance->gameState == GameState::Idle); ++i)
    engine.Frame();
  GameManager* gm = GameManager::instance;
  return gm && gm->gameState == GameState::Idle ? gm : nullptr;
}

}  // namespace bench
