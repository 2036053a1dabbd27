// Rewarded adverts through Interface_Ctrl.ShowAds, the promotion of other games on the menu, and the
// one-time rating popup.
#include <gtest/gtest.h>

#include "ServicesTestRig.h"
#include "data/PlayerStorageData_Ctrl.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "services/Interface_Ctrl.h"
#include "services/RatePanel.h"
#include "util/Public_Ctrl.h"

namespace {

class RewardedAds : public ServicesTestRig {
protected:
  void Show() {
    Interface_Ctrl::ShowAds([this] { ++rewards; }, [this] { ++fails; });
  }
  // Lets the placeholder video run (and its callback arrive) frame by frame.
  void RunVideo(float seconds) {
    for (float t = 0; t < seconds; t += 0.0125f) {
      sdk->Advance(0.0125f);
      sdk->DeliverPending();
    }
  }
  int rewards = 0, fails = 0;
};

TEST_F(RewardedAds, WatchedVideoRewardsClosedEarlyFails) {
  Show();
  EXPECT_EQ(Calls("ads 107"), 1);
  RunVideo(6);
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(fails, 0);

  Show();
  sdk->PressClose();
  RunVideo(0.1f);
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(fails, 1) << "closed early: the failure action";
}

// Nothing cached: no video is asked for, and the request fails at once instead of leaving the caller
// (a stopped revive countdown, a card) waiting for an answer that never comes.
TEST_F(RewardedAds, NothingCachedFailsAtOnce) {
  sdk->SetFillMode(SdkFillMode::NoFill);
  Show();
  RunVideo(6);
  EXPECT_EQ(Calls("ads 107"), 0);
  EXPECT_EQ(rewards, 0);
  EXPECT_EQ(fails, 1);
}

// A listener answers its own request once: a later answer of another advert (or a repeated one) must not
// pay out again, which is how a revive could be decided by an earlier advert's answer.
TEST_F(RewardedAds, AListenerAnswersItsOwnRequestOnce) {
  Show();
  ads->AdsCallback(0, "true");  // any type
  ads->AdsCallback(1, "maybe");
  ads->AdsCallback(1, "");
  ads->AdsCallback(1, "true");
  ads->AdsCallback(1, "false");
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(fails, 0);
}

// A video asked for while an interstitial is on screen cannot be shown: the request fails.
TEST_F(RewardedAds, AVideoAskedForOverAnInterstitialFails) {
  now += 60;  // past the pacing minimum
  ASSERT_TRUE(ads->ShowNGS(true));
  ASSERT_EQ(sdk->screen(), SubstituteSdk::Screen::Interstitial);
  Show();
  RunVideo(0.1f);
  EXPECT_EQ(rewards, 0);
  EXPECT_EQ(fails, 1);
}

class EditorAds : public ServicesTestRig {
protected:
  EditorAds() : ServicesTestRig(PlatformKind::DesktopEditor) {}
};

TEST_F(EditorAds, RewardRunsAtOnceWithoutTheSdk) {
  int rewards = 0;
  Interface_Ctrl::ShowAds([&] { ++rewards; }, nullptr);
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(Calls("ads 107"), 0);
}

// A menu with the promotion: Canvas/Panel/Menu/OtherGame/Case/{Kelvara,Mirrowen,Tosvik}, found through a
// bare object-group stand-in (UiManager absent: the promotion then does nothing, which is also tested).
class Promotion : public ServicesTestRig {
protected:
  void SetUp() override {
    root = GameObject::Create("GameManager");
    store = root->AddComponent<PlayerStorageData_Ctrl>();
    root->AddComponent<Public_Ctrl>();
    iface = root->AddComponent<Interface_Ctrl>();
    iface->otherGameNames = {"Kelvara", "Mirrowen", "Tosvik"};
    iface->appStoreIds = {"100001", "100002", "100003"};
    iface->packageIds = {"com.nimbus.kelvara", "com.nimbus.mirrowen", "com.nimbus.tosvik"};
  }
  GameObject* root = nullptr;
  PlayerStorageData_Ctrl* store = nullptr;
  Interface_Ctrl* iface = nullptr;
};

TEST_F(Promotion, PressSendsTheStoreIdRemembersTheTapAndSaves) {
  iface->PressOtherGame("Mirrowen");
  EXPECT_EQ(Calls("native 129"), 1);
  EXPECT_EQ(Calls("com.nimbus.mirrowen"), 1);
  ASSERT_EQ(store->playerData.otherGameNames.size(), 1u);
  EXPECT_EQ(store->playerData.otherGameNames[0], "Mirrowen");
  EXPECT_TRUE(store->saveRequested());

  iface->PressOtherGame("Unknown");
  EXPECT_EQ(Calls("native 129"), 1) << "an unknown name sends nothing";
  EXPECT_EQ(store->playerData.otherGameNames.size(), 2u) << "but is remembered";
}

TEST_F(Promotion, StoreIdsPerPlatform) {
  EXPECT_EQ(iface->StoreId("Tosvik", false), "com.nimbus.tosvik");
  EXPECT_EQ(iface->StoreId("Kelvara", true), "100001");
  EXPECT_EQ(iface->StoreId("Nope", false), "");
  iface->appStoreIds.resize(1);  // a game without an id in the scene sends nothing
  EXPECT_EQ(iface->StoreId("Mirrowen", true), "");
}

class Rating : public ServicesTestRig {
protected:
  void SetUp() override {
    RatePanel::isBeenShow = false;
    GameObject* root = GameObject::Create("GameManager");
    store = root->AddComponent<PlayerStorageData_Ctrl>();
    root->AddComponent<Public_Ctrl>();
    popup = GameObject::Create("Score");
    popup->SetActive(false);
    panel = popup->AddComponent<RatePanel>();
    for (int i = 0; i < 5; ++i) {
      GameObject* star = GameObject::Create("Star_" + std::to_string(i), popup->transform());
      panel->starList.push_back(star->AddComponent<Image>());
    }
  }
  void TearDown() override { RatePanel::isBeenShow = false; }
  PlayerStorageData_Ctrl* store = nullptr;
  GameObject* popup = nullptr;
  RatePanel* panel = nullptr;
};

TEST_F(Rating, ShowingMarksTheRecordAndTheRunOnce) {
  EXPECT_TRUE(RatePanel::CanShow());
  popup->SetActive(true);
  EXPECT_EQ(Calls("ads 117"), 1) << "the native advert is hidden";
  EXPECT_FALSE(RatePanel::CanShow());
  EXPECT_EQ(std::count(store->playerData.sundries.begin(), store->playerData.sundries.end(), "EvaluateState"), 1);
  popup->SetActive(false);
  popup->SetActive(true);
  EXPECT_EQ(std::count(store->playerData.sundries.begin(), store->playerData.sundries.end(), "EvaluateState"), 1)
      << "the flag is added once";

  RatePanel::isBeenShow = false;  // a new run of the app: the stored flag still holds
  EXPECT_FALSE(RatePanel::CanShow());
}

TEST_F(Rating, StarsSendTheEventAndOnlyTheFifthOpensTheStoreDialog) {
  struct Case {
    int star;
    int rateDialogs;
  };
  for (Case c : {Case{0, 0}, Case{3, 0}, Case{4, 1}}) {
    SCOPED_TRACE(c.star);
    sdkLog.clear();
    popup->SetActive(false);
    popup->SetActive(true);
    panel->OnStar(panel->starList[static_cast<size_t>(c.star)]);
    EXPECT_EQ(Calls("\"star" + std::to_string(c.star + 1) + "\""), 1);
    EXPECT_EQ(Calls("native 106"), c.rateDialogs);
    panel->OnStar(panel->starList[0]);
    panel->OnClose();
    EXPECT_EQ(Calls("ads 109"), 1) << "a second tap or a close after a star does nothing";
  }
}

}  // namespace
