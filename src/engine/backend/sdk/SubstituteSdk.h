#pragma once
// The desktop stand-in for the phone's native services SDK. It answers every call the game makes as the
// real SDK would, and keeps the state of the screens a tester needs to see (drawn by SubstituteSdkView):
//   - a rewarded video: a placeholder screen with a countdown (5 s); at the end it closes and sends
//     "1,true"; closed early with its close button it sends "1,false";
//   - an interstitial: a placeholder screen with a close button; closing sends "0,close";
//   - the banner strip at the bottom while the banner is on, and the native advert rectangle;
//   - a toast for store links and the rating dialog.
// Every call (code and message) and every callback it sends is written to the log.
// The fill behaviour is switchable: always fill, never fill, or fill but close every video early.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/NativeBridge.h"

enum class SdkFillMode { Fill, NoFill, CloseEarly };

// "fill", "nofill", "close-early" (also "close_early", "closeearly"); nullopt for anything else.
std::optional<SdkFillMode> ParseSdkFillMode(std::string_view text);
const char* SdkFillModeName(SdkFillMode mode);

// The codes the SDK understands (the game's own names for them live with its bridge components).
namespace SdkCode {
// ads entry point
inline constexpr int ShowBanner = 101;
inline constexpr int HideBanner = 102;
inline constexpr int IsNgsCache = 104;
inline constexpr int ShowNgs = 105;
inline constexpr int IsAvCache = 106;
inline constexpr int ShowAv = 107;
inline constexpr int AddUmEvent = 109;
inline constexpr int ShowNative = 116;
inline constexpr int HideNative = 117;
// native entry point
inline constexpr int Init = 100;
inline constexpr int ShowRate = 106;
inline constexpr int OtherGame = 129;
// callback types of the ads entry point
inline constexpr int CallbackNgs = 0;
inline constexpr int CallbackRv = 1;
}  // namespace SdkCode

class SubstituteSdk : public NativeBridge {
public:
  struct Settings {
    SdkFillMode fill = SdkFillMode::Fill;
    float rewardedSeconds = 5;               // length of the placeholder video
    float closeEarlySeconds = 1;             // CloseEarly: the video is closed after this long
    float interstitialAutoCloseSeconds = -1; // < 0: stays until its close button (headless runs set 2)
    float toastSeconds = 2;
  };

  enum class Screen { None, RewardedVideo, Interstitial };

  struct NativeRect {
    float x = 0, y = 0, w = 0, h = 0;
  };

  using LogSink = std::function<void(const std::string& line)>;

  SubstituteSdk();
  explicit SubstituteSdk(Settings settings);

  std::string Call(NativeChannel channel, int code, const std::string& msg) override;
  void Advance(float unscaledSeconds) override;
  bool BlocksInput() const override { return screen_ != Screen::None; }

  // The close button of the screen on show (nothing when none is shown).
  void PressClose();

  void SetFillMode(SdkFillMode mode);
  const Settings& settings() const { return settings_; }
  // Where log lines go; the engine log unless replaced (tests capture them).
  void SetLogSink(LogSink sink) { log_ = std::move(sink); }

  // What the view draws.
  Screen screen() const { return screen_; }
  float screenRemaining() const { return remaining_; }  // seconds left of the video countdown
  bool bannerOn() const { return bannerOn_; }
  const std::optional<NativeRect>& nativeRect() const { return native_; }
  const std::string& toastText() const { return toast_; }   // "" when no toast is up
  bool initialised() const { return initialised_; }
  const std::vector<std::string>& events() const { return events_; }  // analytics events received

  // "true" when an advert of either kind would be ready.
  bool loaded() const { return settings_.fill != SdkFillMode::NoFill; }

private:
  void Log(const std::string& line);
  void Send(NativeChannel channel, int type, const std::string& msg);
  void Toast(std::string text);
  void CloseScreen(bool early);
  std::string CallAds(int code, const std::string& msg);
  std::string CallNative(int code, const std::string& msg);

  Settings settings_;
  LogSink log_;
  Screen screen_ = Screen::None;
  float remaining_ = 0;  // video: countdown; interstitial: time to its automatic close
  float shownFor_ = 0;
  bool bannerOn_ = false;
  bool initialised_ = false;
  std::optional<NativeRect> native_;
  std::string toast_;
  float toastRemaining_ = 0;
  std::vector<std::string> events_;
};
