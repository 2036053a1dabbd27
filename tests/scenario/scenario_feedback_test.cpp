// Feedback a player expects through the real game scene: a tap on an upgrade that cannot be paid shakes
// its price and says why, and a rewarded video closed early says the reward needs the whole video.
#include <gtest/gtest.h>

#include <string>

#include "engine/backend/sdk/SubstituteSdk.h"
#include "localization/Localization_Ctrl.h"
#include "scenario/scenario_rig.h"

using scenario::Game;

namespace {

SubstituteSdk* Sdk() { return dynamic_cast<SubstituteSdk*>(NativeBridge::Current()); }
bool OnMenu(Game& game) { return game.PanelUp("Menu") && game.gm()->gameState == GameState::Idle; }

GameObject* Below(GameObject* root, const std::string& name) {
  if (!root) return nullptr;
  if (root->name == name) return root;
  for (Transform* c : root->transform()->children())
    if (GameObject* f = Below(c->gameObject(), name)) return f;
  return nullptr;
}

GameObject* CardPart(Game& game, const char* button, const char* part) {
  GameObject* cards = game.Element("Menu", "FigureData_Case");
  if (!cards || cards->transform()->childCount() == 0) return nullptr;
  GameObject* b = Below(cards->transform()->GetChild(0)->gameObject(), button);
  return part ? Below(b, part) : b;
}

void ToMenu(Game& game) {
  ASSERT_TRUE(game.RunUntil([&] { return OnMenu(game); }, 400));
  game.Run(130);  // the fade from black
}

}  // namespace

TEST(ScenarioFeedback, AnUnaffordableUpgradeShakesItsPriceAndSaysWhy) {
  Game game("", 3, scenario::RecordAfterTutorial());
  ASSERT_TRUE(game.loaded());
  ToMenu(game);
  // The item advert was taken this round, so the unaffordable upgrade offers nothing.
  game.gm()->beenShowAdsList.push_back("AdsItemLevelUp");
  game.gm()->RefreshFigureUiButton(0);
  ASSERT_EQ(game.gm()->currentFigureItemButtonState, 0);
  GameObject* price = CardPart(game, "Item_Button", "Price_Case");
  ASSERT_NE(price, nullptr);
  ASSERT_TRUE(price->activeInHierarchy());
  const Vector2 rest = price->GetComponent<RectTransform>()->anchoredPosition();
  const int money = game.record()->money, item = game.record()->figureDatas[0].itemIndex;

  game.Tap(CardPart(game, "Item_Button", nullptr));
  float moved = 0;
  for (int i = 0; i < 10; ++i) {
    game.Run(1);
    moved = std::max(moved, std::abs(price->GetComponent<RectTransform>()->anchoredPosition().x - rest.x));
  }
  EXPECT_GT(moved, 4) << "the price does not shake";
  EXPECT_EQ(game.ui()->lastToast, Localization_Ctrl::TextOr("NotEnoughMoney", "", "Not enough coins"));
  EXPECT_FALSE(game.ui()->lastToast.empty());
  EXPECT_EQ(Sdk()->screen(), SubstituteSdk::Screen::None);
  game.Run(60);
  EXPECT_EQ(price->GetComponent<RectTransform>()->anchoredPosition().x, rest.x) << "the price comes to rest";
  EXPECT_EQ(game.record()->money, money);
  EXPECT_EQ(game.record()->figureDatas[0].itemIndex, item);
}

TEST(ScenarioFeedback, ARewardedVideoClosedEarlySaysTheRewardNeedsTheWholeVideo) {
  Game game("", 3, scenario::RecordAfterTutorial());
  ASSERT_TRUE(game.loaded());
  ToMenu(game);
  SubstituteSdk* sdk = Sdk();
  ASSERT_NE(sdk, nullptr);
  sdk->SetFillMode(SdkFillMode::CloseEarly);
  const int exp = game.record()->figureDatas[0].exp;
  ASSERT_EQ(game.gm()->currentFigureBodyButtonState, 2);
  game.Tap(CardPart(game, "Body_Button", nullptr));
  ASSERT_TRUE(game.RunUntil([&] { return sdk->screen() == SubstituteSdk::Screen::RewardedVideo; }, 10));
  ASSERT_TRUE(game.RunUntil([&] { return sdk->screen() == SubstituteSdk::Screen::None; }, 400));
  game.Run(3);
  EXPECT_EQ(game.ui()->lastToast,
            Localization_Ctrl::TextOr("NeedWholeVideo", "", "Watch the whole video to get the reward"));
  game.Run(200);
  EXPECT_EQ(game.record()->figureDatas[0].exp, exp) << "no reward for a video closed early";
}
