/*
 * Drives the substitute SDK without a device or a real advert service. A call goes in as a
 * channel, a numeric code and a text, and its direct answer is the returned string. The outcome of
 * an advert comes later as a message that waits in a queue until DeliverPending hands it to the
 * channel's listener. SdkRig collects log lines and messages in vectors, so a test starts
 * something, runs game time and then compares whole vectors, which also catches an extra message.
 * The NativeBridge tests skip the adverts and post straight into the queue to check its order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/NativeBridge.h"
#include "engine/backend/sdk/SubstituteSdk.h"

namespace {

struct SdkRig {
  // The lambdas keep `this`, so a rig must stay where it was built and must not be copied or
  // moved.
  explicit SdkRig(SdkFillMode mode) : sdk(Settings(mode)) {
    sdk.SetLogSink([this](const std::string& line) { log.push_back(line); });
    sdk.SetListener(NativeChannel::Ads, [this](const std::string& msg) { ads.push_back(msg); });
    sdk.SetListener(NativeChannel::Native, [this](const std::string& msg) { native.push_back(msg); });
  }
  // Static because it runs while `sdk` is being constructed, before the vectors exist, so it may
  // touch no member.
  static SubstituteSdk::Settings Settings(SdkFillMode mode) {
    SubstituteSdk::Settings s;
    s.fill = mode;
    return s;
  }
  std::string Ads(int code, const std::string& msg = "") { return sdk.Call(NativeChannel::Ads, code, msg); }
  std::string Native(int code, const std::string& msg = "") {
    return sdk.Call(NativeChannel::Native, code, msg);
  }
  // Runs `seconds` of frames of 1/80 s, delivering callbacks at each frame boundary like the engine does.
  void Run(float seconds) {
    for (float t = 0; t < seconds; t += 0.0125f) {
      sdk.DeliverPending();
      sdk.Advance(0.0125f);
    }
    // The loop ends with an Advance, so an outcome queued by that last step would stay pending
    // without this extra delivery.
    sdk.DeliverPending();
  }
  // Matches part of a line, so a test can ask for "busy" without knowing the rest of the text.
  bool Logged(const std::string& text) const {
    for (const auto& l : log)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }

  SubstituteSdk sdk;
  std::vector<std::string> log, ads, native;
};

}  // namespace

TEST(SubstituteSdk, CacheQueriesFollowTheFillMode) {
  struct Case {
    SdkFillMode mode;
    const char* answer;
  };
  // NoFill answers an empty string, not "false", so a caller has to compare with "true".
  for (const Case& c : {Case{SdkFillMode::Fill, "true"}, Case{SdkFillMode::NoFill, ""},
                        Case{SdkFillMode::CloseEarly, "true"}}) {
    SdkRig rig(c.mode);
    EXPECT_EQ(rig.Ads(SdkCode::IsAvCache), c.answer);
    EXPECT_EQ(rig.Ads(SdkCode::IsNgsCache), c.answer);
  }
}

TEST(SubstituteSdk, RewardedVideoGrantsTheRewardAfterItsCountdown) {
  SdkRig rig(SdkFillMode::Fill);
  EXPECT_EQ(rig.Ads(SdkCode::ShowAv), "");
  EXPECT_EQ(rig.sdk.screen(), SubstituteSdk::Screen::RewardedVideo);
  EXPECT_TRUE(rig.sdk.BlocksInput());
  rig.Run(4.5f);
  EXPECT_TRUE(rig.ads.empty()) << "no outcome before the video has run its 5 s";
  EXPECT_GT(rig.sdk.screenRemaining(), 0.f);
  // 4.5 s and 1 s make 5.5 s, just past the 5 s video, so the reward must arrive within this
  // second run.
  rig.Run(1.0f);
  EXPECT_EQ(rig.ads, std::vector<std::string>{"1,true"});
  EXPECT_EQ(rig.sdk.screen(), SubstituteSdk::Screen::None);
  EXPECT_FALSE(rig.sdk.BlocksInput());
}

TEST(SubstituteSdk, AVideoClosedEarlyNeverRewards) {
  SdkRig rig(SdkFillMode::Fill);
  rig.Ads(SdkCode::ShowAv);
  rig.Run(2);
  rig.sdk.PressClose();
  // The 10 s would cover the whole 5 s video again. The vector still holds one message, so the
  // stopped countdown adds no late reward.
  rig.Run(10);
  EXPECT_EQ(rig.ads, std::vector<std::string>{"1,false"});
}

TEST(SubstituteSdk, CloseEarlyModeClosesEveryVideoBeforeItsEnd) {
  SdkRig rig(SdkFillMode::CloseEarly);
  rig.Ads(SdkCode::ShowAv);
  // Nothing presses the close button here, so the single "1,false" comes from the mode itself.
  rig.Run(10);
  EXPECT_EQ(rig.ads, std::vector<std::string>{"1,false"});
}

TEST(SubstituteSdk, NoFillAnswersAVideoRequestWithNoReward) {
  SdkRig rig(SdkFillMode::NoFill);
  rig.Ads(SdkCode::ShowAv);
  rig.Ads(SdkCode::ShowNgs);
  EXPECT_EQ(rig.sdk.screen(), SubstituteSdk::Screen::None);
  rig.Run(0.1f);
  // Two requests but one message: the unfilled ShowAv is answered, while the unfilled ShowNgs
  // sends nothing.
  EXPECT_EQ(rig.ads, std::vector<std::string>{"1,false"});
}

TEST(SubstituteSdk, InterstitialStaysUntilItsCloseButton) {
  SdkRig rig(SdkFillMode::Fill);
  rig.Ads(SdkCode::ShowNgs);
  rig.Run(30);
  EXPECT_EQ(rig.sdk.screen(), SubstituteSdk::Screen::Interstitial);
  EXPECT_TRUE(rig.sdk.BlocksInput());
  rig.sdk.PressClose();
  rig.Run(0.1f);
  EXPECT_EQ(rig.sdk.screen(), SubstituteSdk::Screen::None);
  // The interstitial's callback is neither "true" nor "false", so it never looks like a video outcome.
  EXPECT_EQ(rig.ads, std::vector<std::string>{"0,close"});
}

TEST(SubstituteSdk, ASecondAdvertWhileOneIsOnScreenIsRefused) {
  SdkRig rig(SdkFillMode::Fill);
  rig.Ads(SdkCode::ShowNgs);
  rig.Ads(SdkCode::ShowAv);
  EXPECT_EQ(rig.sdk.screen(), SubstituteSdk::Screen::Interstitial);
  EXPECT_TRUE(rig.Logged("busy"));
}

TEST(SubstituteSdk, BannerNativeRectangleAndToasts) {
  SdkRig rig(SdkFillMode::Fill);
  rig.Ads(SdkCode::ShowBanner);
  EXPECT_TRUE(rig.sdk.bannerOn());
  rig.Ads(SdkCode::HideBanner);
  EXPECT_FALSE(rig.sdk.bannerOn());

  rig.Ads(SdkCode::ShowNative, "{\"x\":1.5,\"y\":2,\"w\":300,\"h\":120}");
  ASSERT_TRUE(rig.sdk.nativeRect().has_value());
  EXPECT_FLOAT_EQ(rig.sdk.nativeRect()->x, 1.5f);
  EXPECT_FLOAT_EQ(rig.sdk.nativeRect()->h, 120.f);
  rig.Ads(SdkCode::HideNative);
  EXPECT_FALSE(rig.sdk.nativeRect().has_value());
  // In turn: no text, an unfinished object, an array, a missing "h" and a string where a number
  // belongs. The rectangle was hidden just before, so the loop proves that bad input creates none.
  for (const char* bad : {"", "{", "[1,2,3,4]", "{\"x\":1,\"y\":2,\"w\":3}", "{\"x\":\"1\",\"y\":2,\"w\":3,\"h\":4}"}) {
    rig.Ads(SdkCode::ShowNative, bad);
    EXPECT_FALSE(rig.sdk.nativeRect().has_value()) << bad;
  }

  rig.Native(SdkCode::OtherGame, "com.example.game");
  EXPECT_NE(rig.sdk.toastText().find("com.example.game"), std::string::npos);
  rig.Run(3);
  EXPECT_EQ(rig.sdk.toastText(), "");
  rig.Native(SdkCode::ShowRate);
  EXPECT_NE(rig.sdk.toastText(), "");

  rig.Ads(SdkCode::AddUmEvent, "star5");
  EXPECT_EQ(rig.sdk.events(), std::vector<std::string>{"star5"});
}

TEST(SubstituteSdk, LogsEveryCallAndEveryCallback) {
  SdkRig rig(SdkFillMode::Fill);
  rig.Native(SdkCode::Init, ",hoist,");
  rig.Ads(SdkCode::ShowAv);
  rig.sdk.PressClose();
  EXPECT_TRUE(rig.Logged("[sdk] call native 100 \",hoist,\""));
  EXPECT_TRUE(rig.Logged("[sdk] call ads 107 \"\""));
  // No DeliverPending has run since PressClose, so this line must be logged when the outcome is
  // queued, not when the listener gets it.
  EXPECT_TRUE(rig.Logged("[sdk] callback ads \"1,false\""));
  EXPECT_TRUE(rig.sdk.initialised());
  rig.Ads(999);
  EXPECT_TRUE(rig.Logged("unknown ads code 999"));
}

TEST(SubstituteSdk, FillModeNames) {
  EXPECT_EQ(ParseSdkFillMode("fill"), SdkFillMode::Fill);
  EXPECT_EQ(ParseSdkFillMode("nofill"), SdkFillMode::NoFill);
  EXPECT_EQ(ParseSdkFillMode("close-early"), SdkFillMode::CloseEarly);
  EXPECT_FALSE(ParseSdkFillMode("sometimes").has_value());
  // Name and parser must agree in both directions. A new mode is covered only once it is added to
  // this list.
  for (SdkFillMode m : {SdkFillMode::Fill, SdkFillMode::NoFill, SdkFillMode::CloseEarly})
    EXPECT_EQ(ParseSdkFillMode(SdkFillModeName(m)), m);
}

TEST(NativeBridge, CallbacksWaitForTheFrameBoundaryAndKeepTheirOrder) {
  SdkRig rig(SdkFillMode::Fill);
  rig.sdk.Post(NativeChannel::Ads, "1,true");
  rig.sdk.Post(NativeChannel::Native, "5,x");
  rig.sdk.Post(NativeChannel::Ads, "0,close");
  EXPECT_TRUE(rig.ads.empty());
  EXPECT_EQ(rig.sdk.pendingCount(), 3u);
  rig.sdk.DeliverPending();
  // Each channel has its own vector, so what is compared is the order within a channel: "1,true"
  // before "0,close", with the Native message taken out.
  EXPECT_EQ(rig.ads, (std::vector<std::string>{"1,true", "0,close"}));
  EXPECT_EQ(rig.native, std::vector<std::string>{"5,x"});
}

TEST(NativeBridge, ACallbackPostedWhileDeliveringWaitsForTheNextFrame) {
  SubstituteSdk sdk;
  sdk.SetLogSink({});
  std::vector<std::string> got;
  sdk.SetListener(NativeChannel::Ads, [&](const std::string& msg) {
    got.push_back(msg);
    // Only "1,a" posts again. Without this condition "1,b" would post itself anew at each delivery
    // and the queue would never run dry.
    if (msg == "1,a") sdk.Post(NativeChannel::Ads, "1,b");
  });
  sdk.Post(NativeChannel::Ads, "1,a");
  sdk.DeliverPending();
  // A delivery takes only what was queued when it began. Looping until the queue is empty would
  // put "1,b" in the same frame and fail here.
  EXPECT_EQ(got, std::vector<std::string>{"1,a"});
  sdk.DeliverPending();
  EXPECT_EQ(got, (std::vector<std::string>{"1,a", "1,b"}));
}
