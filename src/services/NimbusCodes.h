#pragma once
// Message codes of the native services SDK that the game sends, and the callback types it hears.
namespace com::nimbus {

// NimbusAds.invokeAds
inline constexpr int NA_SHOW_BANNER = 101;
inline constexpr int NA_HIDE_BANNER = 102;
inline constexpr int NA_IS_NGS_CACHE = 104;  // "true" when an interstitial is ready
inline constexpr int NA_SHOW_NGS = 105;
inline constexpr int NA_IS_AV_CACHE = 106;   // "true" when a rewarded video is ready
inline constexpr int NA_SHOW_AV = 107;       // the outcome comes back by callback
inline constexpr int NA_ADD_UM_EVENT = 109;  // analytics event: "ngs", "av", "star1".."star5"
inline constexpr int NA_SHOW_NATIVE = 116;   // {"x":..,"y":..,"w":..,"h":..}
inline constexpr int NA_HIDE_NATIVE = 117;

// Callback types of the ads entry point.
inline constexpr int NA_IG_NGS = 0;
inline constexpr int NA_IG_RV = 1;

// NimbusNative.invokeNative
inline constexpr int NN_INIT = 100;        // three comma-separated fields, first and last empty
inline constexpr int NN_SHOWRATE = 106;
inline constexpr int NN_OTHER_GAME = 129;  // store id of the promoted game

}  // namespace com::nimbus
