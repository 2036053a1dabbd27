/*
 * Holds the callback queue between the SDK and the game: Post appends under the mutex, and
 * DeliverPending hands the strings to their channel's listener.
 */
#include "engine/platform/NativeBridge.h"

namespace {
NativeBridge* gCurrent = nullptr;
}

const char* NativeChannelName(NativeChannel channel) {
  return channel == NativeChannel::Ads ? "ads" : "native";
}

void NativeBridge::SetListener(NativeChannel channel, Listener listener) {
  (channel == NativeChannel::Ads ? adsListener_ : nativeListener_) = std::move(listener);
}

void NativeBridge::Post(NativeChannel channel, std::string msg) {
  std::lock_guard<std::mutex> lock(mutex_);
  queue_.emplace_back(channel, std::move(msg));
}

void NativeBridge::DeliverPending() {
  std::vector<std::pair<NativeChannel, std::string>> batch;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (queue_.empty()) return;
    // Taking the whole queue lets the lock go before listeners run, so a listener may call Post
    // without deadlock; its message waits in the emptied queue_.
    batch.swap(queue_);
  }
  for (auto& [channel, msg] : batch) {
    // Copy the listener: a callback may install another one.
    Listener listener = channel == NativeChannel::Ads ? adsListener_ : nativeListener_;
    if (listener) listener(msg);
  }
}

size_t NativeBridge::pendingCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return queue_.size();
}

NativeBridge* NativeBridge::Current() { return gCurrent; }
void NativeBridge::SetCurrent(NativeBridge* bridge) { gCurrent = bridge; }
