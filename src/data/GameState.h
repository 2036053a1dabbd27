#pragma once
// The flow state of the game controller. A fresh manager is in None until its first return to the menu.
#include <cstdint>

enum class GameState : int32_t {
  None = 0,
  Idle = 1,
  Run = 2,
  Finish = 3,
};
