/*
 * Carries a code and a message to the SDK through the current NativeBridge and hands callback
 * strings back to the subclasses. Outgoing calls meet in CallBridge, which answers "" in the
 * editor or when no bridge is installed. Incoming strings pass through ReadCallback, and
 * AdsCallback or NativeCallback runs only for one that parses.
 */
#include "services/NimbusAds.h"

#include "engine/platform/NativeBridge.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "services/NimbusMessage.h"

namespace com::nimbus {
namespace {

std::string CallBridge(NativeChannel channel, int type, const std::string& msg) {
  if (Application::isEditor()) return "";
  NativeBridge* bridge = NativeBridge::Current();
  if (!bridge) return "";
  return bridge->Call(channel, type, msg);
}

// Splits a callback string; logs and returns nothing when it is malformed.
std::optional<NimbusMessage> ReadCallback(const char* where, const std::string& msg) {
  auto parsed = ParseNimbusMessage(msg);
  if (!parsed) Debug::LogWarning(std::string(where) + ": malformed SDK callback \"" + msg + "\", ignored");
  return parsed;
}

}  // namespace

std::string NimbusAds::invokeAds(int type, const std::string& msg) {
  return CallBridge(NativeChannel::Ads, type, msg);
}

void NimbusAds::invokeAdsCallback(const std::string& msg) {
  if (auto parsed = ReadCallback("invokeAdsCallback", msg)) AdsCallback(parsed->type, parsed->msg);
}

std::string NimbusNative::invokeNative(int type, const std::string& msg) {
  // CallBridge would give the same answer, but returning here also keeps the log line below out of
  // editor runs.
  if (Application::isEditor()) return "";
  std::string ret = CallBridge(NativeChannel::Native, type, msg);
  Debug::Log("invokeNative done! ret : " + ret);
  return ret;
}

void NimbusNative::invokeNativeCallback(const std::string& msg) {
  if (auto parsed = ReadCallback("invokeNativeCallback", msg)) NativeCallback(parsed->type, parsed->msg);
}

}  // namespace com::nimbus
