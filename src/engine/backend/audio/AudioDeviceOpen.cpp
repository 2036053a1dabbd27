// Choosing the sound device at start-up.
#include <string>

#include "engine/audio/AudioDevice.h"
#include "engine/backend/audio/NullAudioDevice.h"
#include "engine/backend/audio/OpenAlAudioDevice.h"
#include "engine/render/MediaLog.h"

std::unique_ptr<AudioDevice> AudioDevice::CreateNull() { return std::make_unique<hoist::backend::NullAudioDevice>(); }

// Falls back to the null device when OpenAL does not open, so the caller gets a device either way
// and AudioSystem can use the result unchecked. The reason TryOpen leaves in `why` goes into the
// log line.
std::unique_ptr<AudioDevice> AudioDevice::Open(bool headless) {
  if (headless) {
    hoist::media::Log("audio: null device (headless run)");
    return CreateNull();
  }
  std::string why;
  if (auto al = hoist::backend::OpenAlAudioDevice::TryOpen(why)) {
    hoist::media::Log("audio: " + std::string(al->name()));
    return al;
  }
  hoist::media::Log("audio: playing without sound (" + why + ")");
  return CreateNull();
}
