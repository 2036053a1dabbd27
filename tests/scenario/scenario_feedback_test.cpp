// Feedback a player expects through the real game scene: a tap on an upgrade that cannot be paid shakes
// its price and says why, and a rewarded video closed early says the reward needs the whole video.
#include <gtest/gtest.h>

#include <string>

#include "engine/backend/sdk/SubstituteSdk.h"
#include "engine/render/Material.h"
#include "localization/Localization_Ctrl.h"
#include "units/Figure_Ctrl_0.h"
#include "scenario/scenario_rig.h"

using scenario::Game;

namespace {

using scenario::Sdk;

GameObject* Below(GameObject* root, const std::string& name) { return root ? root->FindDescendant(name) : nullptr; }

GameObject* CardPart(Game& game, const char* button, const char* part) {
  GameObject* cards = game.Element("Menu", "FigureData_Case");
  if (!cards || cards->transform()->childCount() == 0) return nullptr;
  GameObject* b = Below(cards->transform()->GetChild(0)->gameObject(), button);
  return part ? Below(b, part) : b;
}

void ToMenu(Game& game) {
  ASSERT_TRUE(game.RunUntil([&] { return game.OnMenu(); }, 400));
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

namespace {
void Key(Game& game, const char* name) {
  hoist::InputEvent e;
  e.type = hoist::InputEvent::Type::Key;
  e.key = name;
  game.engine().InjectEvent(e);
  game.Run(2);
}
bool PopupUp(Game& game, const char* name) {
  GameObject* p = game.ui()->sundries.objectTeam.Get("Popup", name);
  return p && p->activeInHierarchy();
}
}  // namespace

TEST(ScenarioFeedback, PopupsCloseWithTheBackKeyAndTheDimmerAndTheMenuAsksBeforeQuitting) {
  Game game("", 3, scenario::RecordAfterTutorial());
  ASSERT_TRUE(game.loaded());
  ToMenu(game);
  // The back key closes the options popup; so does a tap on the dimmer around it.
  for (const char* how : {"Escape", "AC Back", "dimmer"}) {
    SCOPED_TRACE(how);
    game.ui()->OpenPopup("Option");
    game.Run(40);
    ASSERT_TRUE(PopupUp(game, "Option"));
    if (std::string(how) == "dimmer") {
      // A tap beside the popup, near the bottom of the screen, lands on the dimmer.
      game.engine().InjectTap(540, 1700);
      game.Run(2);
    } else {
      Key(game, how);
    }
    EXPECT_FALSE(PopupUp(game, "Option"));
    EXPECT_TRUE(game.ui()->popupNameList.empty());
    game.Run(40);
  }
  EXPECT_FALSE(game.engine().quitRequested()) << "closing popups never quits";
  // On the menu the first back press asks; a second one within two seconds quits.
  Key(game, "Escape");
  EXPECT_FALSE(game.engine().quitRequested());
  EXPECT_EQ(game.ui()->lastToast, Localization_Ctrl::TextOr("PressAgainToQuit", "", "Press again to quit"));
  game.Run(300);  // too late: the next press asks again
  Key(game, "Escape");
  EXPECT_FALSE(game.engine().quitRequested());
  Key(game, "Escape");
  EXPECT_TRUE(game.engine().quitRequested());
}

TEST(ScenarioFeedback, TheLevelUpSilhouetteGlowsEvenlyOverHeadAndBody) {
  Game game("", 3, scenario::RecordAfterTutorial());
  ASSERT_TRUE(game.loaded());
  ToMenu(game);
  Figure_Ctrl_0* figure = game.gm()->currentBody();
  ASSERT_NE(figure, nullptr);
  ASSERT_NE(figure->headMaterial, nullptr);
  ASSERT_NE(figure->bodyMaterial, nullptr);
  const Color headOwn = figure->headMaterial->GetColor("_HighColor");
  game.gm()->FigureUpLevelPerformanceWithUi();
  game.Run(10);
  figure = game.gm()->currentBody();
  // Head and body are drawn in the same colour: the body's highlight, fully on.
  EXPECT_FLOAT_EQ(figure->bodyMaterial->GetFloat("_High"), 1);
  EXPECT_FLOAT_EQ(figure->headMaterial->GetFloat("_High"), 1) << "a black head on a cream body";
  const Color body = figure->bodyMaterial->GetColor("_HighColor"), head = figure->headMaterial->GetColor("_HighColor");
  EXPECT_FLOAT_EQ(head.r, body.r);
  EXPECT_FLOAT_EQ(head.g, body.g);
  EXPECT_FLOAT_EQ(head.b, body.b);
  EXPECT_FLOAT_EQ(head.a, body.a);
  // After the show the figure wears its next skin with its own colours back.
  game.Run(500);
  figure = game.gm()->currentBody();
  EXPECT_FLOAT_EQ(figure->headMaterial->GetFloat("_High"), 0);
  EXPECT_FLOAT_EQ(figure->bodyMaterial->GetFloat("_High"), 0);
  const Color back = figure->headMaterial->GetColor("_HighColor");
  EXPECT_FLOAT_EQ(back.r, headOwn.r);
  EXPECT_FLOAT_EQ(back.a, headOwn.a);
}
