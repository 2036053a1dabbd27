// The promoted-game button on the real menu: one game not yet opened is shown, a tap opens its store page
// through the SDK stand-in and hides the button, and once every game has been opened the button stays
// hidden, also in a later run that reads the saved record.
#include <gtest/gtest.h>

#include <string>

#include "../scenario/scenario_rig.h"
#include "data/PlayerStorageData_Ctrl.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "services/Interface_Ctrl.h"

namespace {

GameObject* OtherGame() { return GameObject::Find("/Canvas/Panel/Menu/OtherGame"); }

// Names of the active buttons under the promotion's "Case".
std::vector<std::string> ShownGames() {
  std::vector<std::string> shown;
  GameObject* g = OtherGame();
  Transform* c = g ? g->transform()->Find("Case") : nullptr;
  if (!c) return shown;
  for (int i = 0; i < c->childCount(); ++i)
    if (c->GetChild(i)->gameObject()->activeSelf()) shown.push_back(c->GetChild(i)->gameObject()->name);
  return shown;
}

std::string Record(const std::string& opened) {
  return R"({"isBeenPlayAutoArrow":true,"otherGameNames":[)" + opened + "]}";
}

TEST(MenuPromotion, ShowsAnUnopenedGameAndATapOpensItsStorePage) {
  scenario::Game game("", 5, Record(R"("Kelvara","Mirrowen")"));
  ASSERT_TRUE(game.loaded());
  ASSERT_TRUE(game.RunUntil([&] { return game.PanelUp("Menu"); }, 400));
  game.Run(5);
  ASSERT_NE(OtherGame(), nullptr);
  ASSERT_TRUE(OtherGame()->activeInHierarchy());
  EXPECT_EQ(ShownGames(), std::vector<std::string>{"Tosvik"});

  game.Tap(GameObject::Find("/Canvas/Panel/Menu/OtherGame/Case/Tosvik"));
  game.Run(3);
  EXPECT_TRUE(game.engine().log().Contains("call native 129 \"com.nimbus.tosvik\""));
  EXPECT_FALSE(OtherGame()->activeSelf());
  EXPECT_EQ(game.record()->otherGameNames, (std::vector<std::string>{"Kelvara", "Mirrowen", "Tosvik"}));

  Interface_Ctrl::instance->SwitchOtherGame(true);  // the next return to the menu
  EXPECT_FALSE(OtherGame()->activeSelf()) << "every game opened: the promotion is gone for good";
}

TEST(MenuPromotion, StaysHiddenInALaterRunOnceEveryGameWasOpened) {
  scenario::Game game("", 5, Record(R"("Tosvik","Kelvara","Mirrowen")"));
  ASSERT_TRUE(game.loaded());
  ASSERT_TRUE(game.RunUntil([&] { return game.PanelUp("Menu"); }, 400));
  game.Run(5);
  ASSERT_NE(OtherGame(), nullptr);
  EXPECT_FALSE(OtherGame()->activeInHierarchy());
}

TEST(MenuPromotion, AFreshPlayerSeesExactlyOneGame) {
  scenario::Game game("", 9, Record(""));
  ASSERT_TRUE(game.loaded());
  ASSERT_TRUE(game.RunUntil([&] { return game.PanelUp("Menu"); }, 400));
  game.Run(5);
  ASSERT_NE(OtherGame(), nullptr);
  EXPECT_TRUE(OtherGame()->activeInHierarchy());
  EXPECT_EQ(ShownGames().size(), 1u);
}

}  // namespace
