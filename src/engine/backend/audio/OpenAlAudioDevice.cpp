#include "engine/backend/audio/OpenAlAudioDevice.h"

#include <cstdio>
#include <cstdlib>

#if defined(__unix__) && !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <unistd.h>
#endif

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace hoist::backend {

namespace {

// Opening the default device on a machine without a sound card makes ALSA and OpenAL Soft write a
// dozen lines of their own to stderr before they give up. The game says it in one line instead, so
// their words go nowhere while the device opens (OpenAL Soft's own log is also turned down unless
// ALSOFT_LOGLEVEL asks otherwise).
ALCdevice* OpenDefaultQuietly() {
#if defined(__unix__) && !defined(__EMSCRIPTEN__)
  setenv("ALSOFT_LOGLEVEL", "0", 0);
  std::fflush(stderr);
  const int saved = dup(2);
  const int devnull = open("/dev/null", O_WRONLY);
  if (saved >= 0 && devnull >= 0) dup2(devnull, 2);
  if (devnull >= 0) close(devnull);
  ALCdevice* dev = alcOpenDevice(nullptr);
  std::fflush(stderr);
  if (saved >= 0) {
    dup2(saved, 2);
    close(saved);
  }
  return dev;
#else
  return alcOpenDevice(nullptr);
#endif
}

}  // namespace

std::unique_ptr<OpenAlAudioDevice> OpenAlAudioDevice::TryOpen(std::string& why) {
  ALCdevice* dev = OpenDefaultQuietly();
  if (dev == nullptr) {
    why = "no sound device opens";
    return nullptr;
  }
  ALCcontext* ctx = alcCreateContext(dev, nullptr);
  if (ctx == nullptr || alcMakeContextCurrent(ctx) != ALC_TRUE) {
    if (ctx) alcDestroyContext(ctx);
    alcCloseDevice(dev);
    why = "alcCreateContext failed";
    return nullptr;
  }
  std::unique_ptr<OpenAlAudioDevice> d(new OpenAlAudioDevice());
  d->device_ = dev;
  d->context_ = ctx;
  const ALCchar* n = alcGetString(dev, ALC_DEVICE_SPECIFIER);
  d->name_ = std::string("OpenAL Soft (") + (n ? n : "default") + ")";
  return d;
}

// The order matters: OpenAL refuses to delete a buffer still attached to a source, so sources go
// first. The context must be released as current before it is destroyed, and the device can close
// only after its contexts are gone.
OpenAlAudioDevice::~OpenAlAudioDevice() {
  for (auto& [id, s] : voices_) {
    alSourceStop(s.source);
    alDeleteSources(1, &s.source);
  }
  for (auto& [id, b] : buffers_) alDeleteBuffers(1, &b);
  alcMakeContextCurrent(nullptr);
  if (context_) alcDestroyContext(static_cast<ALCcontext*>(context_));
  if (device_) alcCloseDevice(static_cast<ALCdevice*>(device_));
}

unsigned OpenAlAudioDevice::BufferFor(const AudioClip& clip) {
  if (auto it = buffers_.find(clip.id()); it != buffers_.end()) return it->second;
  if (clip.data.empty()) return 0;
  alGetError();
  ALuint b = 0;
  alGenBuffers(1, &b);
  if (alGetError() != AL_NO_ERROR) return 0;
  alBufferData(b, clip.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, clip.data.data(),
               static_cast<ALsizei>(clip.data.size() * sizeof(int16_t)), clip.frequency);
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &b);
    return 0;
  }
  buffers_[clip.id()] = b;
  return b;
}

void OpenAlAudioDevice::Adopt(AudioClip& clip) {
  // OpenAL copies the samples into its buffer: the clip's own copy is not needed after that. A clip whose
  // buffer could not be made keeps its samples for a later try.
  if (BufferFor(clip) != 0) clip.ReleaseSamples();
}

AudioDevice::Voice OpenAlAudioDevice::Play(const AudioClip& clip, float startSeconds, float gain, float pitch,
                                           bool loop) {
  if (clip.samples() <= 0) return 0;
  // Ended voices are collected here rather than every frame: a new sound is the moment a source is needed.
  for (auto it = voices_.begin(); it != voices_.end();) {
    ALint state = 0;
    alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
    if (state == AL_STOPPED) {
      alDeleteSources(1, &it->second.source);
      it = voices_.erase(it);
    } else {
      ++it;
    }
  }
  const ALuint buffer = BufferFor(clip);
  if (buffer == 0) return 0;
  alGetError();
  ALuint src = 0;
  alGenSources(1, &src);
  if (alGetError() != AL_NO_ERROR) return 0;
  alSourcei(src, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcef(src, AL_GAIN, std::max(0.f, gain));
  alSourcef(src, AL_PITCH, std::max(0.01f, pitch));
  alSourcei(src, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  float t = std::isfinite(startSeconds) ? std::clamp(startSeconds, 0.f, clip.length()) : 0.f;
  alSourcef(src, AL_SEC_OFFSET, t);
  alSourcePlay(src);
  Voice v = next_++;
  if (next_ == 0) next_ = 1;
  voices_[v] = {src, false};
  return v;
}

void OpenAlAudioDevice::Stop(Voice voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  alSourceStop(it->second.source);
  alDeleteSources(1, &it->second.source);
  voices_.erase(it);
}

void OpenAlAudioDevice::SetPaused(Voice voice, bool paused) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  // Playing a paused source continues from where it paused, but playing one that is already
  // running restarts it from the beginning, so unpause only a paused voice.
  if (paused) alSourcePause(it->second.source);
  else alSourcePlay(it->second.source);
  it->second.paused = paused;
}

void OpenAlAudioDevice::SetGain(Voice voice, float gain) {
  if (auto it = voices_.find(voice); it != voices_.end()) alSourcef(it->second.source, AL_GAIN, std::max(0.f, gain));
}
void OpenAlAudioDevice::SetPitch(Voice voice, float pitch) {
  if (auto it = voices_.find(voice); it != voices_.end()) alSourcef(it->second.source, AL_PITCH, std::max(0.01f, pitch));
}
void OpenAlAudioDevice::SetLoop(Voice voice, bool loop) {
  if (auto it = voices_.find(voice); it != voices_.end()) alSourcei(it->second.source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}
void OpenAlAudioDevice::SetTime(Voice voice, float seconds) {
  if (auto it = voices_.find(voice); it != voices_.end()) {
    alSourcef(it->second.source, AL_SEC_OFFSET, std::isfinite(seconds) ? std::max(0.f, seconds) : 0.f);
  }
}
bool OpenAlAudioDevice::IsPlaying(Voice voice) const {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return false;
  ALint state = 0;
  alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}
float OpenAlAudioDevice::Time(Voice voice) const {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return 0;
  ALfloat t = 0;
  alGetSourcef(it->second.source, AL_SEC_OFFSET, &t);
  return t;
}
void OpenAlAudioDevice::SetMasterVolume(float volume) {
  master_ = std::clamp(volume, 0.f, 1.f);
  alListenerf(AL_GAIN, master_);
}
void OpenAlAudioDevice::Advance(double) {}

}  // namespace hoist::backend
