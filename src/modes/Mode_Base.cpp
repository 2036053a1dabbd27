/*
 * Supplies the modes' shared manager check; when both managers are missing, the error names only
 * the game manager.
 */
#include "modes/Mode_Base.h"

#include "engine/core/Debug.h"
#include "game/GameLinks.h"

Mode_Base* Mode_Base::instance = nullptr;

bool Mode_Base::ManagersReady() const {
  if (game_links::Gm() && game_links::Ui()) return true;
  Debug::LogError(modeType() + ": " + (game_links::Gm() ? "no UI manager" : "no game manager") + " in the scene");
  return false;
}
