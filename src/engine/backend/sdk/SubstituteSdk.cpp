/*
 * Imitates an advert SDK inside the process. Call logs each request and routes it by channel; a
 * request to show a full-screen advert only records the screen and its timers. Advance, or
 * PressClose, later ends it through CloseScreen, which reports the outcome with Send. Nothing
 * expires unless Advance is called, so adverts and toasts follow the caller's clock.
 */
#include "engine/backend/sdk/SubstituteSdk.h"

#include <cstdio>

#include <nlohmann/json.hpp>

// Matching is exact and case-sensitive; nullopt lets the caller tell an unknown word from a valid
// mode.
std::optional<SdkFillMode> ParseSdkFillMode(std::string_view text) {
  if (text == "fill") return SdkFillMode::Fill;
  if (text == "nofill" || text == "no-fill") return SdkFillMode::NoFill;
  if (text == "close-early" || text == "close_early" || text == "closeearly") return SdkFillMode::CloseEarly;
  return std::nullopt;
}

const char* SdkFillModeName(SdkFillMode mode) {
  switch (mode) {
    case SdkFillMode::Fill: return "fill";
    case SdkFillMode::NoFill: return "nofill";
    case SdkFillMode::CloseEarly: return "close-early";
  }
  return "fill";
}

namespace {
std::string Quoted(const std::string& s) { return "\"" + s + "\""; }
}  // namespace

SubstituteSdk::SubstituteSdk() : SubstituteSdk(Settings{}) {}

SubstituteSdk::SubstituteSdk(Settings settings) : settings_(settings) {
  log_ = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
}

void SubstituteSdk::SetFillMode(SdkFillMode mode) {
  settings_.fill = mode;
  Log(std::string("[sdk] fill mode ") + SdkFillModeName(mode));
}

void SubstituteSdk::Log(const std::string& line) {
  if (log_) log_(line);
}

void SubstituteSdk::Send(NativeChannel channel, int type, const std::string& msg) {
  // The type goes before the first comma, so type 7 with "true" becomes "7,true". A receiver
  // should split only there, as the message may hold commas of its own.
  std::string text = std::to_string(type) + "," + msg;
  Log(std::string("[sdk] callback ") + NativeChannelName(channel) + " " + Quoted(text));
  Post(channel, std::move(text));
}

void SubstituteSdk::Toast(std::string text) {
  // Logged before the move below empties `text`. A new toast replaces the one showing and restarts
  // its time.
  Log("[sdk] toast " + Quoted(text));
  toast_ = std::move(text);
  toastRemaining_ = settings_.toastSeconds;
}

std::string SubstituteSdk::Call(NativeChannel channel, int code, const std::string& msg) {
  Log(std::string("[sdk] call ") + NativeChannelName(channel) + " " + std::to_string(code) + " " + Quoted(msg));
  return channel == NativeChannel::Ads ? CallAds(code, msg) : CallNative(code, msg);
}

std::string SubstituteSdk::CallAds(int code, const std::string& msg) {
  switch (code) {
    case SdkCode::ShowBanner: bannerOn_ = true; return "";
    case SdkCode::HideBanner: bannerOn_ = false; return "";
    case SdkCode::IsNgsCache:
    // A missing advert is reported as an empty string, not as "false".
    case SdkCode::IsAvCache: return loaded() ? "true" : "";
    case SdkCode::ShowNgs:
      // A refused interstitial sends no callback, unlike a refused rewarded video, so a caller
      // must not wait for one.
      if (!loaded()) { Log("[sdk] no interstitial to show"); return ""; }
      if (screen_ != Screen::None) { Log("[sdk] busy: an advert is already on screen"); return ""; }
      screen_ = Screen::Interstitial;
      shownFor_ = 0;
      // A negative setting means no automatic close: Advance then leaves the timer alone and the
      // screen stays until PressClose.
      remaining_ = settings_.interstitialAutoCloseSeconds;
      return "";
    case SdkCode::ShowAv:
      if (!loaded()) {
        Log("[sdk] no rewarded video to show");
        // The refusal goes out as a callback too, so code waiting for the reward result gets an
        // answer.
        Send(NativeChannel::Ads, SdkCode::CallbackRv, "false");
        return "";
      }
      if (screen_ != Screen::None) {
        // The phone SDK reports a video it cannot show as failed; so does the stand-in.
        Log("[sdk] busy: an advert is already on screen");
        Send(NativeChannel::Ads, SdkCode::CallbackRv, "false");
        return "";
      }
      screen_ = Screen::RewardedVideo;
      shownFor_ = 0;
      remaining_ = settings_.rewardedSeconds;
      return "";
    case SdkCode::AddUmEvent: events_.push_back(msg); return "";
    case SdkCode::ShowNative: {
      // The last argument turns exceptions off. Malformed text gives a discarded value, which is
      // not an object, so each number below comes back empty.
      auto json = nlohmann::json::parse(msg, nullptr, false);
      auto number = [&](const char* key) -> std::optional<float> {
        if (!json.is_object() || !json.contains(key) || !json[key].is_number()) return std::nullopt;
        return json[key].get<float>();
      };
      auto x = number("x"), y = number("y"), w = number("w"), h = number("h");
      // All four numbers are required, and a refused request leaves the rectangle already showing
      // in place.
      if (!x || !y || !w || !h) {
        Log("[sdk] native advert: not a rectangle " + Quoted(msg));
        return "";
      }
      native_ = NativeRect{*x, *y, *w, *h};
      return "";
    }
    case SdkCode::HideNative: native_.reset(); return "";
    default: Log("[sdk] unknown ads code " + std::to_string(code)); return "";
  }
}

std::string SubstituteSdk::CallNative(int code, const std::string& msg) {
  switch (code) {
    case SdkCode::Init: initialised_ = true; return "";
    case SdkCode::ShowRate: Toast("Store rating dialog"); return "";
    case SdkCode::OtherGame: Toast("Store page: " + msg); return "";
    default: Log("[sdk] unknown native code " + std::to_string(code)); return "";
  }
}

// `early` matters only for a rewarded video, where it turns the reported result from "true" to
// "false"; an interstitial reports "close" either way.
void SubstituteSdk::CloseScreen(bool early) {
  Screen was = screen_;
  // Cleared before Send, so a receiver that reacts at once with another show request is not turned
  // away as busy.
  screen_ = Screen::None;
  remaining_ = 0;
  if (was == Screen::RewardedVideo) Send(NativeChannel::Ads, SdkCode::CallbackRv, early ? "false" : "true");
  else if (was == Screen::Interstitial) Send(NativeChannel::Ads, SdkCode::CallbackNgs, "close");
}

void SubstituteSdk::PressClose() {
  if (screen_ == Screen::None) return;
  Log("[sdk] close button");
  // Pressing close on a rewarded video counts as leaving early, so it reports "false".
  CloseScreen(true);
}

void SubstituteSdk::Advance(float unscaledSeconds) {
  if (unscaledSeconds < 0) unscaledSeconds = 0;
  // Handled before the screen test, so a toast runs out whether or not an advert is showing.
  if (toastRemaining_ > 0) {
    toastRemaining_ -= unscaledSeconds;
    if (toastRemaining_ <= 0) { toastRemaining_ = 0; toast_.clear(); }
  }
  if (screen_ == Screen::None) return;
  shownFor_ += unscaledSeconds;
  if (screen_ == Screen::RewardedVideo) {
    // The early close applies only if it falls before the natural end. With 3 s against a 5 s
    // video it reports "false" at 3 s; with 6 s the video runs its 5 s and reports "true". The
    // comparison also decides a long step that passes both times at once, in favour of the early
    // close.
    if (settings_.fill == SdkFillMode::CloseEarly && shownFor_ >= settings_.closeEarlySeconds &&
        settings_.closeEarlySeconds < settings_.rewardedSeconds) {
      Log("[sdk] video closed early");
      CloseScreen(true);
      // Leaving here keeps the countdown below from running on a screen that has just closed.
      return;
    }
    remaining_ -= unscaledSeconds;
    if (remaining_ <= 0) CloseScreen(false);
  } else if (screen_ == Screen::Interstitial && settings_.interstitialAutoCloseSeconds >= 0) {
    remaining_ -= unscaledSeconds;
    if (remaining_ <= 0) CloseScreen(true);
  }
}
