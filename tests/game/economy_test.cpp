// Money, experience and the upgrade buttons on the real stage: coin counts, paying, the step tables of the
// two experience layers, committing and dropping provisional experience, the button states drawn on the
// figure card, and the purchases.
#include <climits>

#include "game/GameLinks.h"
#include "data/PlayerStorageData.h"
#include "data/PlayerStorageData_Ctrl.h"
#include "data/ShopData.h"
#include "engine/core/Debug.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "data/FigureSkin.h"
#include "data/GameData_Ctrl.h"
#include "input/Camera_Ctrl.h"
#include "ui/UiManager.h"
#include "util/Public_Ctrl.h"
#include "services/NimbusAdsInstance.h"
#include "stage_rig.h"

// The stage rig, for the money and experience cases.
class EconomyStage : public StageRig {
protected:
  // The money box and the coin template the real canvas has under "Public": AddMoney aims its coins at
  // the money text and flies copies of the template there.
  void AddMoneyBoxAndCoinTemplate() {
    // The helper looks up "Public" in the loaded scene, so call it after Load and before AddMoney.
    // A failed ASSERT here leaves only this helper, and the test would go on with moneyText still
    // null.
    GameObject* pub = Find("Public");
    ASSERT_NE(pub, nullptr);
    GameObject* box = GameObject::Create("Money_Case", pub);
    box->AddComponent<RectTransform>();
    box->AddComponent<Image>();
    GameObject* text = GameObject::Create("Money_Text", box);
    text->AddComponent<RectTransform>();
    moneyText = text->AddComponent<Text>();
    GameObject* coin = GameObject::Create("FlyParticle_Image", pub);
    coin->AddComponent<RectTransform>();
    coin->AddComponent<Image>();
    coin->SetActive(false);
  }
  static std::vector<GameObject*> CoinsInFlight() {
    std::vector<GameObject*> flying;
    // The pool can also list coins that have already landed, so the active flag picks out those
    // still flying.
    for (GameObject* o : Public_Ctrl::PoolObjects("Particle", "FlyParticle_Image"))
      if (o->activeSelf()) flying.push_back(o);
    return flying;
  }
  Text* moneyText = nullptr;
};

TEST(EconomyTables, CoinsAreAFifthOfTheAmountRoundedUpWithinTheLimit) {
  struct Case { int amount, limit, coins; };
  // The rule is ceil(amount / 5) capped at the limit. 1000 would give 200 coins and is held at 40,
  // 3 rounds up to 1, and 7 would give 2 but the limit allows 1. Zero and negative amounts give no
  // coins.
  for (const Case& c : {Case{100, 40, 20}, Case{1000, 40, 40}, Case{3, 40, 1}, Case{0, 40, 0}, Case{-50, 40, 0},
                        Case{7, 1, 1}, Case{25, 5, 5}})
    EXPECT_EQ(AddMoneyCoinCount(c.amount, c.limit), c.coins) << c.amount << " limit " << c.limit;
}

TEST(EconomyTables, RealExperienceFliesInEqualStepsAndTheLastShowsTheTotal) {
  // Twelve points split into three steps of 4, so the shown totals run 10 + 4, + 8, + 12. The
  // delays divide the half second into thirds and the first step starts at once.
  const auto steps = AddExpSteps(10, 12, 0.5f, 0);
  ASSERT_EQ(steps.size(), 3u);
  const float delays[] = {0, 0.5f / 3, 1.0f / 3};
  const int shown[] = {14, 18, 22};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(steps[i].delay, delays[i], 1e-6f);
    EXPECT_EQ(steps[i].shown, shown[i]);
    EXPECT_EQ(steps[i].dots, 1);
  }
  // The integer steps leave a remainder that only the last step shows; higher levels fly more dots.
  const auto uneven = AddExpSteps(0, 11, 1, 6);
  ASSERT_EQ(uneven.size(), 3u);
  // 11 / 3 is 3 in integer division, so the steps show 3 and 6. A third equal step would show 9,
  // two short of the real total, which is why the last one takes the total itself.
  EXPECT_EQ(uneven[0].shown, 3);
  EXPECT_EQ(uneven[1].shown, 6);
  EXPECT_EQ(uneven[2].shown, 11);
  EXPECT_EQ(uneven[0].dots, 3);
  // A large amount is held at 40 steps, and an amount of zero still yields one step, so taking
  // back() of the result is valid for both.
  EXPECT_EQ(AddExpSteps(0, 1000, 1, 2).size(), 40u);
  EXPECT_EQ(AddExpSteps(0, 0, 1, 2).size(), 1u);
}

TEST(EconomyTables, ProvisionalExperienceDotsAreNeverMoreThanAFractionOfASecondApart) {
  const auto many = AddViceExpSteps(0, 200, 2);
  ASSERT_EQ(many.size(), 40u);
  // 200 points over 2 seconds use 40 steps, and 2 / 40 is 0.05 s between them.
  EXPECT_NEAR(many[1].delay, 0.05f, 1e-6f);
  EXPECT_EQ(many.back().shown, 200);

  const auto few = AddViceExpSteps(5, 10, 2);
  // Ten steps over 2 seconds would be 0.2 s apart, so the count is raised until the gap is 0.12 s:
  // 2 / 0.12 is 16.7, rounded up to 17. The last step starts at 16 * 0.12 = 1.92 s.
  ASSERT_EQ(few.size(), 17u);
  for (size_t i = 0; i < few.size(); ++i) {
    EXPECT_NEAR(few[i].delay, 0.12f * i, 1e-5f);
    EXPECT_NEAR(few[i].value, 5 + (i + 1) * 10.f / 17, 1e-4f);
  }
  // The first value is 5 + 10 / 17, about 5.59, and shows as 6. The last must show exactly 15, so
  // a tiny float excess must not be rounded up to 16.
  EXPECT_EQ(few[0].shown, 6) << "shown rounded up";
  EXPECT_EQ(few.back().shown, 15);
}

TEST_F(EconomyStage, PayingMoreThanThePlayerHasChangesNothing) {
  Load(R"({"money":50})");
  EXPECT_FALSE(gm->PayMoney(51));
  EXPECT_EQ(store->playerData.money, 50);
  EXPECT_TRUE(Logged("金钱不够"));
  // A price equal to the balance is still affordable and leaves zero.
  EXPECT_TRUE(gm->PayMoney(50));
  EXPECT_EQ(store->playerData.money, 0);
}

TEST_F(EconomyStage, AddMoneyAddsAtOnceAndTheCoinsFollow) {
  Load(R"({"money":10})");
  AddMoneyBoxAndCoinTemplate();
  gm->AddMoney(100, Vector3(540, 960, 0), 40);
  EXPECT_EQ(store->playerData.money, 110);
  EXPECT_TRUE(store->saveRequested());
  // A coin for every fifth of the amount takes off; the money box counts up only when the first lands.
  const std::vector<GameObject*> coins = CoinsInFlight();
  EXPECT_EQ(coins.size(), static_cast<size_t>(AddMoneyCoinCount(100, 40)));
  for (GameObject* c : coins) EXPECT_EQ(c->GetComponent<Image>()->color, Color::white());
  // The balance is already 110 here while the text lags behind it, so the text can't be used to
  // read the player's money.
  EXPECT_NE(moneyText->text, "110");
  Seconds(2);
  EXPECT_TRUE(CoinsInFlight().empty()) << "every coin has landed";
  EXPECT_EQ(moneyText->text, "110");
  // Money taken away flies no coins.
  gm->AddMoney(-10, Vector3(), 40);
  EXPECT_EQ(store->playerData.money, 100);
  EXPECT_TRUE(CoinsInFlight().empty());
  Seconds(2);
}

TEST_F(EconomyStage, ProvisionalExperienceIsCommittedByAWinAndDroppedByALoss) {
  Load(R"({"figureDatas":[{"name":"Muscle","exp":7}]})");
  // Copying the real experience over the provisional one serves both as the starting point and,
  // further down, as the way to drop what a lost game earned.
  gm->ViceExpEqualRealExp();
  EXPECT_EQ(store->viceExp, 7);
  gm->AddViceExp(20, 1, Vector3());
  EXPECT_EQ(store->viceExp, 27);
  EXPECT_EQ(Record(0).exp, 7) << "the record holds the real experience only";
  gm->ViceExpEqualRealExp();
  EXPECT_EQ(store->viceExp, 7);
  gm->AddViceExp(5, 1, Vector3());
  // The copy in the other direction commits: 7 + 5 makes 12 in the record. AddExp below then adds
  // its 3 straight to the record.
  gm->RealExpEqualViceExp();
  EXPECT_EQ(Record(0).exp, 12);
  gm->AddExp(3, 0.5f, Vector3());
  EXPECT_EQ(Record(0).exp, 15);
  Seconds(2);
}

// Stored and earned values near the int limit: additions hold at the maximum (the sanitizer build stops on
// a signed overflow), and stored values beyond what the game uses are held at the edge of their range.
TEST_F(EconomyStage, AdditionsNearTheIntLimitSaturate) {
  // 2147483600 is 47 below INT_MAX, so adding 100 would overflow without saturation.
  Load(R"({"money":2147483600,"figureDatas":[{"name":"Muscle","exp":2147483600,"hideLevel":2147483647}]})");
  EXPECT_EQ(Record(0).hideLevel, kMaxStoredLevel) << "a stored level is held at the game's range";
  gm->AddMoney(100, Vector3(540, 960, 0), 40);
  EXPECT_EQ(store->playerData.money, INT_MAX);
  gm->AddMoney(INT_MAX, Vector3(540, 960, 0), 40);
  EXPECT_EQ(store->playerData.money, INT_MAX);
  gm->AddExp(100, 0.5f, Vector3());
  EXPECT_EQ(Record(0).exp, INT_MAX);
  gm->ViceExpEqualRealExp();
  gm->AddViceExp(INT_MAX, 1, Vector3());
  EXPECT_EQ(store->viceExp, INT_MAX);
  gm->RealExpEqualViceExp();
  Seconds(3);  // the level-up show and the flying dots run on these values too
  EXPECT_GE(Record(0).exp, 0);
  EXPECT_GE(store->playerData.money, 0);
  // Only 5 points are left below the maximum, so the total that the last step shows has to
  // saturate as well.
  const auto steps = AddExpSteps(INT_MAX - 5, INT_MAX, 1, 0);
  EXPECT_EQ(steps.back().shown, INT_MAX);
  // The lower end saturates too, and sums within the range are plain additions.
  EXPECT_EQ(SaturatingAdd(INT_MIN, -1), INT_MIN);
  EXPECT_EQ(SaturatingAdd(-3, 5), 2);
}

// The item and body button states as the card shows them.
class EconomyButtonStates : public StageRig {
protected:
  // Reads the state from what is drawn: 3 is the top of the ladder, 2 an advert offer, 1 a price
  // in red and 0 a payable price. The top is tested first because it outranks the other parts.
  int ItemState() {
    if (Find("Item_Button")->transform()->Find("Max_Case")->gameObject()->activeSelf()) return 3;
    if (Part("Item_Button", "Ads_Case")->activeSelf()) return 2;
    return Part("Item_Button", "Price_Text")->GetComponent<Text>()->color == Color::red() ? 1 : 0;
  }
  // Same numbering for the body button, except that 1 is told by a black item image and 2 is what
  // remains. No row of the table below expects 0.
  int BodyState() {
    if (Part("Body_Button", "Max_Case")->activeSelf()) return 3;
    if (Part("Body_Button", "Price_Case")->activeSelf()) return 0;
    return Part("Body_Button", "Item_Image")->GetComponent<Image>()->color == Color::black() ? 1 : 2;
  }
  GameObject* Part(const std::string& button, const std::string& name) {
    return Find(button)->FindDescendant(name);
  }
  void TearDown() override {
    // Statics outlive a single test, so they are cleared here to keep this test's adverts out of
    // the next one.
    NimbusAdsInstance::ResetStatics();
    StageRig::TearDown();
  }
};

TEST_F(EconomyButtonStates, TheStatesFollowMoneyTheLaddersAndTheAdvertOffers) {
  Load();
  ASSERT_FALSE(gm->isFirstHideAds);
  NimbusAdsInstance* ads = GameObject::Create("Ads")->AddComponent<NimbusAdsInstance>();
  // Using the exact price and one less puts the rows on both sides of the affordable limit.
  const int price = store->GetArrowShopPriceByLevel(0);
  struct Case {
    const char* what;
    int money, itemIndex, level;
    bool adverts, firstFrame;
    std::vector<std::string> taken;
    int item, body, itemFlag, bodyFlag;
  };
  // Drawn states and controller flags are separate columns because they differ: a poor player
  // without adverts sees 1 on the item button while its flag is 0. At item index 7 and level 4
  // both buttons draw 3, even with adverts on offer.
  const Case cases[] = {
      {"affordable, no adverts", price, 0, 0, false, false, {}, 0, 1, 0, 1},
      {"poor, no adverts", price - 1, 0, 0, false, false, {}, 1, 1, 0, 1},
      {"poor, adverts", 0, 0, 0, true, false, {}, 2, 2, 2, 2},
      {"affordable, adverts", price, 0, 0, true, false, {}, 0, 2, 0, 2},
      {"adverts already taken", 0, 0, 0, true, false, {"AdsItemLevelUp", "AdsAddExp"}, 1, 1, 0, 1},
      {"first frame", 0, 0, 0, true, true, {}, 1, 1, 0, 1},
      {"top of both ladders", 0, 7, 4, true, false, {}, 3, 3, 0, 1},
  };
  for (const Case& c : cases) {
    // Each row writes all the inputs, so none depends on the row before it. The fields are set
    // directly, hence the explicit refresh before reading.
    store->playerData.money = c.money;
    Record(0).itemIndex = c.itemIndex;
    Record(0).level = c.level;
    ads->isTestAds = c.adverts;
    gm->isFirstHideAds = c.firstFrame;
    gm->beenShowAdsList = c.taken;
    gm->RefreshFigureUiButton(0);
    EXPECT_EQ(ItemState(), c.item) << c.what;
    EXPECT_EQ(BodyState(), c.body) << c.what;
    EXPECT_EQ(gm->currentFigureItemButtonState, c.itemFlag) << c.what;
    EXPECT_EQ(gm->currentFigureBodyButtonState, c.bodyFlag) << c.what;
  }
  // The card's texts: price, level line and reward.
  Record(0).itemIndex = 2;
  Record(0).level = 1;
  gm->RefreshFigureUiButton(0);
  // The last row left no money and adverts on, yet the price text must still be filled in.
  EXPECT_EQ(Part("Item_Button", "Price_Text")->GetComponent<Text>()->text, std::to_string(store->GetArrowShopPriceByLevel(2)));
  // The index counts from zero and the label from one, so index 2 reads "Lv. 3".
  EXPECT_EQ(Part("Item_Button", "Level_Text")->GetComponent<Text>()->text, "Lv. 3");
  EXPECT_EQ(Part("Body_Button", "Reward_Text")->GetComponent<Text>()->text, "+" + std::to_string(store->GetExpByLevel(1)) + "Exp");
  EXPECT_EQ(Part("Item_Button", "Item_Image")->GetComponent<Image>()->sprite,
            GameData_Ctrl::instance->itemTeam[0]->goodsDatas[2].sprite);
}

TEST_F(EconomyStage, BuyingTheNextItemPaysItsPriceAndDressesTheFigure) {
  Load(R"({"money":100000})");
  const int price = store->GetArrowShopPriceByLevel(0);
  // Kept so that the old item can be examined after the purchase, which pools it and puts another
  // in its place.
  Unit_Base* before = Item(0);
  gm->PayMoneyUpCurrentFigureItemLevel();
  EXPECT_EQ(Record(0).itemIndex, 1);
  EXPECT_EQ(store->playerData.money, 100000 - price);
  EXPECT_NE(Item(0), before);
  EXPECT_FALSE(before->gameObject()->activeSelf()) << "the old item went back to the pool";

  store->playerData.money = 0;
  // The balance was changed directly, so the button state is brought up to date before the second
  // attempt.
  gm->RefreshFigureUiButton(0);
  gm->PayMoneyUpCurrentFigureItemLevel();
  EXPECT_EQ(Record(0).itemIndex, 1) << "not affordable and no advert: nothing";
}

TEST_F(EconomyStage, ExperienceCannotBeBoughtAtTheLastSkin) {
  // Level 4 is the top of the body ladder, and the ample money rules out the price as the reason
  // for the refusal.
  Load(R"({"money":100000,"figureDatas":[{"name":"Muscle","level":4,"exp":3}]})");
  gm->PayMoneyAddCurrentFigureExp();
  // Waiting half a second would expose a payment or gain that arrives late.
  Seconds(0.5f);
  EXPECT_EQ(Record(0).exp, 3);
  EXPECT_EQ(store->playerData.money, 100000);
}
