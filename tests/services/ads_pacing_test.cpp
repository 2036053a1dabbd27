/*
 * Moves a hand-set clock past the advert component and checks when an interstitial may appear,
 * plus the banner, native and callback traffic with the SDK substitute. A request lowers ngsCount
 * even when it is refused; a shown advert puts the count back to 2 and restarts the 30 s minimum
 * from ngsTim. The tests judge this by return values, those two fields and the logged SDK calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backend/sdk/SubstituteSdk.h"
#include "services/NimbusAdsInstance.h"
#include "services/utils.h"
#include "services/ServicesTestRig.h"

using com::nimbus::utils;

namespace {

class AdsPacing : public ServicesTestRig {
protected:
  // Seconds count from set-up, not from the previous request. A call is no mere query: it uses up
  // one step of the countdown, so the order of calls matters.
  bool Request(int atSecond, bool force = false) {
    now = start + atSecond;
    return ads->ShowNGS(force);
  }
};

}  // namespace

TEST_F(AdsPacing, SetUpStartsTheFirstCycleWithACountdownOfThreeAndTheBanner) {
  EXPECT_EQ(NimbusAdsInstance::instance, ads);
  EXPECT_EQ(ads->ngsCount, 3);
  EXPECT_EQ(ads->ngsTim, start);
  EXPECT_TRUE(sdk->bannerOn());
  EXPECT_EQ(Calls("ads 101"), 1);
}

TEST_F(AdsPacing, TheFirstRequestShowsOnceFortySecondsHavePassedSinceSetUp) {
  EXPECT_TRUE(Request(40));
  EXPECT_EQ(ads->ngsCount, 2);
  EXPECT_EQ(ads->ngsTim, start + 40);
  EXPECT_EQ(Calls("ads 105"), 1);
  EXPECT_EQ(Calls("ads 109 \"ngs\""), 1);
}

TEST_F(AdsPacing, FirstRequestBefore40sIsHeldBackThenTheSecondAlwaysThenThirdAfter30s) {
  struct Step {
    int atSecond;
    bool shows;
    int countAfter;
  };
  const Step steps[] = {
      {39, false, 2},   // first: before 40 s
      {100, false, 1},  // second request of the first cycle: always held back
      {101, true, 2},   // third: 30 s since set-up suffice -> shows, a new cycle starts
      {110, false, 1},  // first of the new cycle: always held back
      {130, false, 0},  // second, but only 29 s since the advert
      {131, true, 2},   // 30 s since the advert
  };
  // State carries over from row to row: the count falls from 3 to 0 by 101 s, that advert resets
  // it to 2, and the next minimum runs from 101 s, so 131 s is the earliest success.
  for (const Step& s : steps) {
    EXPECT_EQ(Request(s.atSecond), s.shows) << "at " << s.atSecond << " s";
    EXPECT_EQ(ads->ngsCount, s.countAfter) << "at " << s.atSecond << " s";
  }
  EXPECT_EQ(Calls("ads 105"), 2);
}

TEST_F(AdsPacing, TheThirtySecondMinimumHoldsEvenAFirstRequestAfterFortySecondsOfARewardedVideo) {
  now = start + 50;
  EXPECT_TRUE(ads->ShowAV());
  // A rewarded video resets the same count and time as an interstitial, so the request at 95 s
  // lowers 2 to 1 and the one at 96 s reaches 0, 46 s after the video.
  EXPECT_EQ(ads->ngsCount, 2);
  EXPECT_EQ(ads->ngsTim, start + 50);
  EXPECT_EQ(Calls("ads 109 \"av\""), 1);
  EXPECT_FALSE(Request(50 + 45));  // first request after an advert: held back even after 40 s
  EXPECT_TRUE(Request(50 + 46));
}

TEST_F(AdsPacing, RefusedRequestsStillCountDownPastZero) {
  for (int i = 0; i < 6; ++i) EXPECT_FALSE(Request(5));
  EXPECT_EQ(ads->ngsCount, -3);
  EXPECT_TRUE(Request(30));  // negative countdown: 30 s suffice
}

TEST_F(AdsPacing, ForcedRequestSkipsTheCountdownButNotTheMinimumOrTheSdk) {
  EXPECT_FALSE(Request(29, true));
  EXPECT_TRUE(Request(30, true));
  EXPECT_EQ(ads->ngsCount, 2);
  sdk->SetFillMode(SdkFillMode::NoFill);
  EXPECT_FALSE(Request(90, true));
  // The minimum has passed (60 s since the advert), but with no fill nothing is shown, so the
  // count drops from 2 to 1 without a reset.
  EXPECT_EQ(ads->ngsCount, 1);
  EXPECT_EQ(Calls("ads 105"), 1);
}

TEST_F(AdsPacing, NothingShowsWhileAdvertsAreOff) {
  NimbusAdsInstance::isRun = false;
  EXPECT_FALSE(Request(500, true));
  EXPECT_EQ(ads->ngsCount, 2);
  EXPECT_EQ(Calls("ads 104"), 0);
}

TEST_F(AdsPacing, RewardedVideoNeedsAReadyVideoOrTestAds) {
  sdk->SetFillMode(SdkFillMode::NoFill);
  EXPECT_FALSE(NimbusAdsInstance::canShowAds());
  EXPECT_FALSE(ads->ShowAV());
  // Unlike a refused interstitial request, a refused video leaves the countdown untouched.
  EXPECT_EQ(ads->ngsCount, 3);
  ads->isTestAds = true;
  EXPECT_TRUE(NimbusAdsInstance::canShowAds());
  EXPECT_TRUE(ads->ShowAV());
}

TEST_F(AdsPacing, BannerSwitch) {
  ads->SwitchBanner(false);
  EXPECT_FALSE(sdk->bannerOn());
  EXPECT_FALSE(ads->needBanner);
  ads->adData.banner = false;
  ads->SwitchBanner(true);  // the banner may not show: nothing is sent
  EXPECT_FALSE(sdk->bannerOn());
  EXPECT_TRUE(ads->needBanner);
  EXPECT_EQ(Calls("ads 101"), 1);
  ads->SwitchBanner(false);  // hiding is always sent
  // The second hide is sent although the banner is already off.
  EXPECT_EQ(Calls("ads 102"), 2);
}

TEST_F(AdsPacing, NativeAdvertMessage) {
  EXPECT_EQ(NimbusAdsInstance::NativeRectMessage(0, 120.5f, 1080, 0.1f),
            "{\"x\":0,\"y\":120.5,\"w\":1080,\"h\":0.1}");
  ads->SwitchNativeAds(true, 10, 20, 300, 150);
  ASSERT_TRUE(sdk->nativeRect().has_value());
  EXPECT_FLOAT_EQ(sdk->nativeRect()->w, 300.f);
  ads->SwitchNativeAds(false, 10, 20, 300, 150);
  EXPECT_FALSE(sdk->nativeRect().has_value());
  EXPECT_EQ(Calls("ads 117 \"\""), 1);
}

TEST_F(AdsPacing, CallbacksReachTheListenerAtTheFrameBoundaryAndMalformedOnesAreDropped) {
  std::vector<std::pair<int, std::string>> heard;
  ads->mCallBack = [&](int type, const std::string& msg) { heard.emplace_back(type, msg); };
  for (const char* text : {"1,true", "", "true", "x,false", "0,close"}) sdk->Post(NativeChannel::Ads, text);
  // Posted callbacks wait in the substitute until DeliverPending, so the listener must have heard
  // nothing yet.
  EXPECT_TRUE(heard.empty());
  sdk->DeliverPending();
  EXPECT_EQ(heard, (std::vector<std::pair<int, std::string>>{{1, "true"}, {0, "close"}}));
  EXPECT_TRUE(Logged("malformed SDK callback \"x,false\""));
}

TEST_F(AdsPacing, OnlyTheFirstInstanceSetsUpButTheLatestIsCurrent) {
  // The clock moves off the set-up time so that a second set-up would show as a nonzero ngsTim.
  now = start + 7;
  auto* second = MakeAds();
  EXPECT_EQ(NimbusAdsInstance::instance, second);
  EXPECT_EQ(second->ngsTim, 0);
  EXPECT_EQ(Calls("ads 101"), 1);
}
