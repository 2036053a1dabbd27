#pragma once
// The seam between the game and the phone's native services SDK (adverts, rating dialog, store links,
// analytics). On a phone this is the activity bridge: the game calls the SDK with (code, message) and gets
// a string back; the SDK answers later with callback strings. On the desktop the substitute SDK stands here.
//
// Callbacks may be posted from any thread (a real SDK answers from its own threads); they are queued and
// handed to the listener on the main thread by DeliverPending(), which the frame calls at a frame
// boundary, so game code never sees a callback in the middle of its own update.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

// Which of the SDK's two entry points a call or a callback belongs to.
enum class NativeChannel { Ads, Native };

const char* NativeChannelName(NativeChannel channel);  // "ads" / "native"

class NativeBridge {
public:
  using Listener = std::function<void(const std::string& msg)>;

  virtual ~NativeBridge() = default;

  // One synchronous call into the SDK; the result is whatever the SDK returns ("" when it has nothing).
  virtual std::string Call(NativeChannel channel, int code, const std::string& msg) = 0;

  // Moves the SDK's own clock on (countdowns of its screens); unscaled seconds of the frame.
  virtual void Advance(float unscaledSeconds) { (void)unscaledSeconds; }

  // True while the SDK covers the game with a screen of its own (a video, an interstitial): the game gets
  // no pointer input then.
  virtual bool BlocksInput() const { return false; }

  // The receiver of the channel's callback strings ("type,message"); an empty listener drops them.
  void SetListener(NativeChannel channel, Listener listener);

  // Queues a callback string; thread-safe.
  void Post(NativeChannel channel, std::string msg);

  // Hands every queued callback to its listener, in the order posted. Main thread only. Callbacks posted
  // while delivering wait for the next call.
  void DeliverPending();

  size_t pendingCount() const;

  // The bridge the game talks to; nullptr when there is none (then every call answers ""). Not owned.
  static NativeBridge* Current();
  static void SetCurrent(NativeBridge* bridge);

private:
  mutable std::mutex mutex_;
  std::vector<std::pair<NativeChannel, std::string>> queue_;
  Listener adsListener_;
  Listener nativeListener_;
};
