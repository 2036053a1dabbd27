// What a new player meets first, through the real game scene: the tutorial's instruction and hand clear of
// the banner on every screen shape, figure cards that answer a tap from the first menu on, and coins that
// fly into the money box.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/backend/sdk/SubstituteSdk.h"
#include "engine/core/Input.h"
#include "engine/ui/Text.h"
#include "scenario/scenario_rig.h"
#include "util/Public_Ctrl.h"

using scenario::Game;

namespace {

struct Box {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // screen pixels, origin bottom-left
  float cx() const { return (x0 + x1) / 2; }
  float cy() const { return (y0 + y1) / 2; }
};

Box BoxOf(GameObject* o) {
  EXPECT_NE(o, nullptr);
  if (!o) return {};
  Vector3 c[4];
  o->GetComponent<RectTransform>()->GetWorldCorners(c);
  return {c[0].x, c[0].y, c[2].x, c[2].y};
}

GameObject* Below(GameObject* root, const std::string& name) { return root ? root->FindDescendant(name) : nullptr; }

GameObject* ActiveBelow(GameObject* root, const std::string& name) {
  return root ? root->FindDescendant(name, true) : nullptr;
}

using scenario::Sdk;

GameObject* CardButton(Game& game, int figure, const char* button) {
  GameObject* cards = game.Element("Menu", "FigureData_Case");
  if (!cards || figure >= cards->transform()->childCount()) return nullptr;
  return Below(cards->transform()->GetChild(figure)->gameObject(), button);
}

}  // namespace

// ---- 1: the tutorial's instruction and hand ----

TEST(ScenarioNewPlayer, TutorialInstructionAndHandStandClearOfTheBannerOnEveryScreen) {
  struct Case {
    Vector2Int screen;
    ScreenModel model;
  };
  const Case cases[] = {{{1080, 1920}, ScreenModel::Normal}, {{1080, 2340}, ScreenModel::Long},
                        {{1080, 1440}, ScreenModel::Short}, {{720, 960}, ScreenModel::Short}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y));
    Game game("", 3, "", "", nullptr, c.screen);
    ASSERT_TRUE(game.loaded());
    ASSERT_EQ(Public_Ctrl::screenModel(), c.model);
    // A fresh player starts in the tutorial.
    ASSERT_TRUE(game.RunUntil([&] { return game.gm()->gameState == GameState::Run && game.gm()->isTeach; }, 400));
    // The tap hand shows while the needle crosses the first band (the game slows down there).
    GameObject* click = game.Element("Game", "ClickHand_Case");
    ASSERT_NE(click, nullptr);
    ASSERT_TRUE(game.RunUntil([&] { return click->activeInHierarchy(); }, 2000));
    game.Run(1);
    const float scale = static_cast<float>(c.screen.x) / 1080.f;
    GameObject* banner = Below(GameObject::Find("/Services"), "Banner");
    if (!banner) banner = GameObject::Find("Banner");
    const float bannerTop = banner && banner->activeInHierarchy() ? BoxOf(banner).y1 : UiManager::kBannerHeight * scale;
    EXPECT_NEAR(bannerTop, UiManager::kBannerHeight * scale, 1);

    GameObject* gauge = game.Element("Game", "Force_Progress_HelfCircle_Case");
    const Box face = BoxOf(Below(gauge, "Gauge_Back"));
    const Box number = BoxOf(Below(gauge, "Score_Case"));
    EXPECT_GE(number.y0, bannerTop) << "the gauge's number under the banner";

    const Box tip = BoxOf(Below(click, "Tip_Text"));
    EXPECT_GE(tip.y0, bannerTop) << "\"Tap to stop\" under the banner";
    EXPECT_LE(tip.y1, number.y0) << "\"Tap to stop\" under the gauge's number";
    EXPECT_NEAR(tip.cx(), c.screen.x / 2.f, 1);
    // The finger lands on the gauge's face.
    const Box ring = BoxOf(Below(click, "Ring_Image"));
    EXPECT_TRUE(ring.cx() > face.x0 && ring.cx() < face.x1 && ring.cy() > face.y0 && ring.cy() < face.y1)
        << "ring at " << ring.cx() << "," << ring.cy() << "; gauge " << face.x0 << ".." << face.x1 << " x "
        << face.y0 << ".." << face.y1;
    EXPECT_GE(BoxOf(Below(click, "Hand")).y0, bannerTop);
    // The Arrow bar's hold and lift hands keep their lines above the banner too.
    for (const char* name : {"HoldHand_Case", "UpHand_Case"}) {
      GameObject* guide = game.Element("Game", name);
      ASSERT_NE(guide, nullptr);
      guide->SetActive(true);  // shown by the Arrow mode's tutorial only; laid out when shown
      game.Run(1);
      EXPECT_GE(BoxOf(Below(guide, "Tip_Text")).y0, bannerTop) << name;
      guide->SetActive(false);
    }
  }
}

// ---- 2: the figure cards answer from the first menu on ----

namespace {

// Every card button that shows an advert mark requests an advert when tapped; the experience button of a
// figure below its last skin offers one (adverts are available).
void ExpectCardsAnswer(Game& game) {
  SubstituteSdk* sdk = Sdk();
  ASSERT_NE(sdk, nullptr);
  GameObject* body = CardButton(game, 0, "Body_Button");
  ASSERT_NE(body, nullptr);
  GameObject* mark = Below(body, "Ads_Case");
  ASSERT_NE(mark, nullptr);
  EXPECT_TRUE(mark->activeInHierarchy()) << "the experience button offers an advert";
  EXPECT_EQ(game.gm()->currentFigureBodyButtonState, 2);
  for (const char* name : {"Item_Button", "Body_Button"}) {
    GameObject* button = CardButton(game, 0, name);
    GameObject* ads = Below(button, "Ads_Case");
    if (!ads || !ads->activeInHierarchy()) continue;
    ASSERT_EQ(sdk->screen(), SubstituteSdk::Screen::None);
    game.Tap(button);
    game.Run(3);
    EXPECT_EQ(sdk->screen(), SubstituteSdk::Screen::RewardedVideo) << name << " shows an advert mark but a tap plays none";
    sdk->PressClose();
    game.Run(3);
  }
}

}  // namespace

TEST(ScenarioNewPlayer, CardsAnswerOnTheFirstMenuAfterLaunch) {
  Game game("", 3, scenario::RecordAfterTutorial());
  ASSERT_TRUE(game.loaded());
  ASSERT_TRUE(game.RunUntil([&] { return game.OnMenu(); }, 400));
  game.Run(130);  // the fade from black
  ExpectCardsAnswer(game);
}

TEST(ScenarioNewPlayer, CardsAnswerOnTheMenuAfterTheTutorial) {
  Game game("perfect", 3);
  ASSERT_TRUE(game.loaded());
  ASSERT_TRUE(game.RunUntil([&] { return game.gm()->isTeach; }, 400));
  ASSERT_TRUE(game.RunUntil([&] { return game.PanelUp("Settlement"); }, 9000));
  ASSERT_TRUE(game.RunUntil([&] { return game.OnMenu(); }, 800));
  game.bot()->Enable(Autoplay::Aim::None);
  // An interstitial may come first (the tutorial was a game with progress); it closes by itself here.
  ASSERT_TRUE(game.RunUntil([&] { return Sdk() && Sdk()->screen() == SubstituteSdk::Screen::None; }, 400));
  game.Run(60);
  ASSERT_TRUE(game.OnMenu());
  ExpectCardsAnswer(game);
}

// ---- 4: the coins of a payout land on the money text ----

TEST(ScenarioNewPlayer, CoinsOfAPayoutLandOnTheMoneyText) {
  Game game("", 3, scenario::RecordAfterTutorial());
  ASSERT_TRUE(game.loaded());
  ASSERT_TRUE(game.RunUntil([&] { return game.OnMenu(); }, 400));
  game.Run(130);
  GameObject* moneyText = game.Element("Public", "Money_Text");
  ASSERT_NE(moneyText, nullptr);
  const Box target = BoxOf(moneyText);
  const int before = game.record()->money;
  game.gm()->AddMoney(50, Vector3(540, 960, 0), 40);  // 10 coins from the middle of the screen
  EXPECT_EQ(game.record()->money, before + 50);
  // Follow every coin; where it was last seen before it went out is where it landed.
  std::map<GameObject*, Vector3> last;
  GameObject* effects = game.Element("Public", "FlyParticle_Image");
  ASSERT_NE(effects, nullptr);
  Transform* parent = effects->transform()->parent();
  for (int frame = 0; frame < 400; ++frame) {
    game.Run(1);
    for (Transform* t : parent->children())
      if (t->gameObject() != effects && t->gameObject()->activeSelf()) last[t->gameObject()] = t->position();
  }
  ASSERT_EQ(last.size(), 10u);
  for (auto& [coin, at] : last) {
    EXPECT_NEAR(at.x, target.cx(), 40) << "a coin landed away from the money text";
    EXPECT_NEAR(at.y, target.cy(), 40) << "a coin landed away from the money text";
  }
  EXPECT_EQ(moneyText->GetComponent<Text>()->text, std::to_string(before + 50));
}

// ---- 3: the revive button plays its video after earlier adverts and a level-up ----

TEST(ScenarioNewPlayer, ReviveAfterTwoRewardedAdvertsAndALevelUpPlaysItsVideo) {
  Game game("", 3, scenario::RecordAfterTutorial());
  ASSERT_TRUE(game.loaded());
  SubstituteSdk* sdk = Sdk();
  ASSERT_NE(sdk, nullptr);
  ASSERT_TRUE(game.RunUntil([&] { return game.OnMenu(); }, 400));
  game.Run(130);
  auto watch = [&](GameObject* button) {
    // The rating popup may ask first on a settlement; the player answers it "later".
    while (!game.ui()->popupNameList.empty()) game.ui()->ClosePopup();
    game.Run(40);
    game.Tap(button);
    EXPECT_TRUE(game.RunUntil([&] { return sdk->screen() == SubstituteSdk::Screen::RewardedVideo; }, 10));
    EXPECT_TRUE(game.RunUntil([&] { return sdk->screen() == SubstituteSdk::Screen::None; }, 800));
  };
  // Rewarded advert 1: the experience of the Train card.
  watch(CardButton(game, 0, "Body_Button"));
  ASSERT_TRUE(game.RunUntil([&] { return game.OnMenu(); }, 800));
  // A won game with a level-up, then rewarded advert 2 on the settlement if offered.
  game.bot()->Enable(Autoplay::Aim::Perfect);
  const int level = game.record()->figureDatas[0].level;
  ASSERT_TRUE(game.RunUntil([&] { return game.record()->figureDatas[0].level > level; }, 20000));
  ASSERT_TRUE(game.RunUntil([&] { return game.PanelUp("Settlement"); }, 9000));
  game.bot()->Enable(Autoplay::Aim::None);
  game.Run(100);
  GameObject* settlement = game.ui()->sundries.objectTeam.Get("Panel", "Settlement");
  if (GameObject* multiply = ActiveBelow(settlement, "MultipleReward_Button")) watch(multiply);
  else game.Tap(ActiveBelow(settlement, "Return_Button"));
  ASSERT_TRUE(game.RunUntil([&] { return game.OnMenu() && sdk->screen() == SubstituteSdk::Screen::None; }, 1600));
  // A lost game offers the revive; its button plays a video.
  game.bot()->Enable(Autoplay::Aim::Miss);
  ASSERT_TRUE(game.RunUntil([&] { return game.PanelUp("Revive"); }, 9000));
  game.bot()->Enable(Autoplay::Aim::None);
  game.Run(100);
  game.Tap(game.Element("Revive", "Revive_Button"));
  EXPECT_TRUE(game.RunUntil([&] { return sdk->screen() == SubstituteSdk::Screen::RewardedVideo; }, 10))
      << "the revive button skipped its video";
  EXPECT_FALSE(game.PanelUp("Settlement"));
}
