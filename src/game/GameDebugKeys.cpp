// Development keys of the game controller. They delete saves, so they only run with the host's --dev
// option or on the editor platform (GameManager::Update checks that before calling in).
#include "data/PlayerStorageData_Ctrl.h"
#include "engine/core/Input.h"
#include "engine/core/PlayerPrefs.h"
#include "game/GameManager.h"
#include "ui/UiManager.h"
#include "util/Public_Ctrl.h"
#include "game/GameLinks.h"

using game_links::Clock;
using game_links::ClockState;

// Each key has its own test, so several pressed in one frame all act, in the order below. The
// manager pointers are fetched on entry and may be null.
void GameManager::DebugKeys() {
  PlayerStorageData_Ctrl* storage = PlayerStorageData_Ctrl::instance;
  const int current = storage ? storage->currentFigureIndex : 0;
  UiManager* ui = UiManager::instance;

  if (Input::GetKeyDown("F1")) {
    GameBackToMenu();
    PlayerPrefs::DeleteAll();
  }
  if (Input::GetKeyDown("F2")) SwitchGameMode("TossUp", true);
  if (Input::GetKeyDown("P")) PayMoney(0);
  if (Input::GetKeyDown("R")) PlayerPrefs::DeleteAll();
  if (Input::GetKeyDown("Keypad +")) {
    // The pickup below goes ahead even without a UI.
    if (ui) ui->SetMoneyCase(100, 0.32f);
    FigurePickItemUp(current);
  }
  if (Input::GetKeyDown("Keypad -")) {
    if (ui) ui->SetMoneyCase(0, 0);
    FigureShowHideItem(current, false);
  }
  if (Input::GetKeyDown("Left")) SwitchFigure(current - 1, false);
  if (Input::GetKeyDown("Right")) SwitchFigure(current + 1, false);
  if (Input::GetKeyDown("0") && ui) ui->SetExpStages(3, 0);
  // Keys 1 to 5 choose skins 0 to 4, so "3" calls SetSkin(2).
  for (int k = 1; k <= 5; ++k)
    if (Input::GetKeyDown(std::to_string(k))) SetSkin(k - 1);
  if (Input::GetKeyDown("6") && ui) ui->SetExpStages(8, 3);
  // Without a store or a current record this gives 0, so Up asks for item 1 and Down for -1; no
  // clamping happens here.
  auto itemIndex = [storage]() {
    const FigureStorageData* record = storage ? storage->currentFigureData() : nullptr;
    return record ? record->itemIndex : 0;
  };
  if (Input::GetKeyDown("Up")) FigureSwitchItem(current, itemIndex() + 1);
  if (Input::GetKeyDown("Down")) FigureSwitchItem(current, itemIndex() - 1);
  if (Input::GetKeyDown("Space")) {
    // Assigned before the call below, so the event is already in place while that runs. The
    // callbacks capture nothing and look up both managers as they run, since either may be gone
    // 0.32 seconds later.
    figureUpLevelFinishEvent = []() {
      if (Public_Ctrl* pc = Public_Ctrl::Instance())
        pc->WaitTimeToDo(0.32f, ClockState(Clock::Scaled), "", []() {
          if (UiManager::instance) UiManager::instance->ShowPanel({"Menu", "Public"});
        });
    };
    FigureUpLevelPerformance();
  }
}
