// GameManager: pausing a running game. The game freezes where it is (time scale 0, no mode calls, its
// sounds paused, the music lowered) and the "Paused" screen offers to resume or to go back to the menu.
// Going back pays nothing: the game's provisional experience is dropped and whatever it still had
// planned on the game clock (the next round, a lifting show, the wheel's payout) is called off.
#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/AudioManager.h"
#include "game/GameManager.h"
#include "ui/UiManager.h"
#include "util/Public_Ctrl.h"

namespace {

// Every sound player of the scene that plays now, other than the background music.
std::vector<AudioSource*> PlayingSounds() {
  std::vector<AudioSource*> out;
  if (!Engine::HasCurrent()) return out;
  for (Transform* root : Engine::Current()->scene().roots()) {
    for (AudioSource* s : root->gameObject()->GetComponentsInChildren<AudioSource>(false)) {
      if (AudioManager::instance && AudioManager::instance->IsMusicPlayer(s)) continue;
      if (s->isPlaying()) out.push_back(s);
    }
  }
  return out;
}

AudioSource* SoundOf(int id) {
  if (!Engine::HasCurrent()) return nullptr;
  GameObject* go = Engine::Current()->scene().FindByInstanceID(id);
  return go ? go->GetComponent<AudioSource>() : nullptr;
}

}  // namespace

void GameManager::PauseGame() {
  if (paused_ || gameState != GameState::Run || !currentMode) return;
  paused_ = true;
  pausedTimeScale_ = Time::timeScale();
  Time::SetTimeScale(0);
  pausedSounds_.clear();
  for (AudioSource* s : PlayingSounds()) {
    s->Pause();
    pausedSounds_.push_back(s->gameObject()->GetInstanceID());
  }
  if (AudioManager::instance) AudioManager::instance->SetMusicDucked(true);
  if (UiManager::instance) UiManager::instance->ShowPauseScreen(true);
}

void GameManager::ResumeGame() {
  if (!paused_) return;
  paused_ = false;
  Time::SetTimeScale(pausedTimeScale_);
  for (int id : pausedSounds_)
    if (AudioSource* s = SoundOf(id)) s->UnPause();
  pausedSounds_.clear();
  if (AudioManager::instance) AudioManager::instance->SetMusicDucked(false);
  if (UiManager::instance) UiManager::instance->ShowPauseScreen(false);
}

void GameManager::QuitPausedGame() {
  if (!paused_) return;
  paused_ = false;
  for (int id : pausedSounds_)
    if (AudioSource* s = SoundOf(id)) s->Stop();
  pausedSounds_.clear();
  if (AudioManager::instance) AudioManager::instance->SetMusicDucked(false);
  Time::SetTimeScale(1);
  Public_Ctrl::StopGameTimeActions();
  if (currentMode) {
    currentMode->isActive = false;
    currentMode->canControl = false;
  }
  ViceExpEqualRealExp();
  GameBackToMenu();
  if (UiManager::instance) UiManager::instance->ShowPauseScreen(false);  // with the game no longer running
}
