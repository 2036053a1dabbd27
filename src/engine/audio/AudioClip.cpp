/*
 * Makes clips from encoded bytes or ready samples, and shares file-loaded ones through the
 * engine's asset cache. Load forwards to LoadAsset, which resolves the path, decodes on a cache
 * miss and gives the new clip to the audio system. From there the device may call ReleaseSamples,
 * after which only the frame count remains.
 */
#include "engine/audio/AudioClip.h"

#include <atomic>
#include <map>
#include <mutex>

#include "engine/audio/AudioSystem.h"
#include "engine/backend/audio/SoundDecoder.h"
#include "engine/core/AssetCache.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/render/MediaLog.h"

namespace {
std::atomic<uint32_t> gNextClipId{1};
}

AudioClip::AudioClip() : id_(gNextClipId++) {}

void AudioClip::ReleaseSamples() {
  if (released_) return;
  // The count must be taken while released_ is still false: afterwards samples() answers
  // releasedFrames_, which would still be 0.
  releasedFrames_ = samples();
  released_ = true;
  // Swapping with an empty temporary gives the memory back; clear() would keep the capacity.
  std::vector<int16_t>().swap(data);
}

std::unique_ptr<AudioClip> AudioClip::Decode(std::string_view name, const uint8_t* bytes, size_t size,
                                             float silentSeconds) {
  auto clip = std::make_unique<AudioClip>();
  clip->name = std::string(name);
  hoist::backend::DecodedSound sound;
  std::string why;
  if (hoist::backend::DecodeSound(bytes, size, sound, why)) {
    clip->channels = sound.channels;
    clip->frequency = sound.sampleRate;
    clip->data = std::move(sound.samples);
    clip->valid = true;
  } else {
    hoist::media::LogErrorOnce("sound:" + clip->name, "sound " + clip->name + " does not decode (" + why + "): silent clip");
    clip->channels = 1;
    clip->frequency = 22050;
    // The default 0.1 s gives 2205 zero frames. A length of zero or less still gives one frame,
    // because devices refuse to play a clip without samples.
    clip->data.assign(static_cast<size_t>(silentSeconds > 0 ? silentSeconds * 22050 : 1), 0);
    clip->valid = false;
  }
  return clip;
}

std::unique_ptr<AudioClip> AudioClip::FromSamples(std::string_view name, int channels, int frequency,
                                                  std::vector<int16_t> samples) {
  auto clip = std::make_unique<AudioClip>();
  clip->name = std::string(name);
  clip->channels = channels == 2 ? 2 : 1;
  clip->frequency = frequency > 0 ? frequency : 44100;
  clip->data = std::move(samples);
  clip->valid = !clip->data.empty();
  return clip;
}

AudioClip* AudioClip::Load(std::string_view resourcePath) {
  std::string problem;
  return LoadAsset(std::string(resourcePath), problem);
}

AudioClip* AudioClip::LoadAsset(const std::string& path, std::string& problem) {
  auto resolved = Resources::Resolve(path);
  // A missing file returns before the cache is touched, so a later call looks for it again.
  if (!resolved) {
    problem = "missing sound '" + path + "'";
    return nullptr;
  }
  Engine* engine = Engine::Current();
  return engine->assets().GetOrMake<AudioClip>(
      resolved->string(),
      [&] {
        auto bytes = Resources::LoadBytes(path);
        auto clip = bytes ? Decode(path, bytes->data(), bytes->size()) : Decode(path, nullptr, 0);
        // The device takes the samples now (OpenAL into its buffer, the null device not at all), so the
        // clip does not hold a second copy for the rest of the process.
        engine->audio().Adopt(*clip);
        return clip;
      },
      /*keepFailure=*/true);
}
