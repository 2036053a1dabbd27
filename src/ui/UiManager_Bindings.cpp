// Calls the canvas's option buttons make on the game controller, by name.
#include "engine/core/Reflect.h"
#include "game/GameManager.h"

HOIST_BINDABLE("GameManager.ChangeVoice", [](const std::string&) {
  if (GameManager::instance) GameManager::instance->ChangeVoice();
});
HOIST_BINDABLE("GameManager.ChangeShake", [](const std::string&) {
  if (GameManager::instance) GameManager::instance->ChangeShake();
});
