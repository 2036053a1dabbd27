#include "game/GameManager.h"

GameManager* GameManager::instance = nullptr;

HOIST_REGISTER_COMPONENT(GameManager)

void GameManager::Awake() { instance = this; }
void GameManager::Start() {}
void GameManager::Update() {}
void GameManager::FixedUpdate() {}
void GameManager::LateUpdate() {}
void GameManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}
