// libFuzzer entry: any bytes handed to the sound decoder (the boundary where our code gives a file to
// libsndfile) either decode into a consistent sound or fail with a reason; a clip made from them is
// playable on the null device either way.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/backend/audio/SoundDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  hoist::backend::DecodedSound sound;
  std::string error;
  // A short limit keeps hostile headers that promise hours of sound from taking the run's memory.
  if (hoist::backend::DecodeSound(data, size, sound, error, 30)) {
    if (sound.channels < 1 || sound.channels > 2 || sound.sampleRate <= 0) __builtin_trap();
    if (sound.samples.size() % static_cast<size_t>(sound.channels) != 0) __builtin_trap();
  } else if (error.empty()) {
    __builtin_trap();
  }
  auto clip = AudioClip::FromSamples("fuzz", sound.channels, sound.sampleRate, std::move(sound.samples));
  auto device = AudioDevice::CreateNull();
  AudioDevice::Voice v = device->Play(*clip, 0, 1, 1.5f, false);
  device->Advance(clip->length() + 1);
  if (v != 0 && device->IsPlaying(v)) __builtin_trap();  // a non-looping clip has ended
  return 0;
}
