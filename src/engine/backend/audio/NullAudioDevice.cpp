/*
 * Simulates playback without output: each voice is a position that Advance moves by elapsed time
 * times pitch until it reaches the clip's length. Play copies the length into the voice, so the
 * clip's samples are not needed afterwards. An ended voice stays in the map, reporting not playing
 * and time 0, until Stop erases it or SetTime revives it.
 */
#include "engine/backend/audio/NullAudioDevice.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"

namespace hoist::backend {

void NullAudioDevice::Adopt(AudioClip& clip) { clip.ReleaseSamples(); }

AudioDevice::Voice NullAudioDevice::Play(const AudioClip& clip, float startSeconds, float gain, float pitch,
                                         bool loop) {
  if (clip.samples() <= 0) return 0;
  State s;
  s.length = clip.frequency > 0 ? static_cast<double>(clip.samples()) / clip.frequency : 0.0;
  s.time = std::clamp(std::isfinite(startSeconds) ? double{startSeconds} : 0.0, 0.0, s.length);
  s.gain = gain;
  // Zero, negative and NaN pitches all become 0, which holds the position still without pausing
  // the voice.
  s.pitch = pitch > 0 ? pitch : 0;
  s.loop = loop;
  Voice v = next_++;
  // When the counter wraps round it skips 0, which means no voice.
  if (next_ == 0) next_ = 1;
  voices_[v] = s;
  // At 4096 entries the oldest 2048 go, so the log holds 2049 after the push below.
  if (started_.size() >= kStartedKept) started_.erase(started_.begin(), started_.begin() + kStartedKept / 2);
  started_.push_back(Started{clip.name, gain, s.pitch, loop});
  return v;
}

void NullAudioDevice::SetPaused(Voice voice, bool paused) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = paused;
}
void NullAudioDevice::SetGain(Voice voice, float gain) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.gain = gain;
}
void NullAudioDevice::SetPitch(Voice voice, float pitch) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.pitch = pitch > 0 ? pitch : 0;
}
void NullAudioDevice::SetLoop(Voice voice, bool loop) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.loop = loop;
}
void NullAudioDevice::SetTime(Voice voice, float seconds) {
  if (auto it = voices_.find(voice); it != voices_.end()) {
    it->second.time = std::clamp(std::isfinite(seconds) ? double{seconds} : 0.0, 0.0, it->second.length);
    // Seeking brings an ended voice back to life, and it plays on from the new position at the
    // next Advance.
    it->second.ended = false;
  }
}
bool NullAudioDevice::IsPlaying(Voice voice) const {
  auto it = voices_.find(voice);
  return it != voices_.end() && !it->second.ended && !it->second.paused;
}
float NullAudioDevice::Time(Voice voice) const {
  auto it = voices_.find(voice);
  if (it == voices_.end() || it->second.ended) return 0;
  return static_cast<float>(it->second.time);
}

void NullAudioDevice::Advance(double unscaledSeconds) {
  if (!(unscaledSeconds > 0)) return;
  for (auto& [id, s] : voices_) {
    if (s.paused || s.ended) continue;
    s.time += unscaledSeconds * s.pitch;
    if (s.time >= s.length) {
      if (s.loop && s.length > 0) {
        // Keeps the overshoot so loops do not drift: a 2 s clip at 1.9 s moved on by 0.3 s lands
        // at 0.2 s. A step longer than several rounds also wraps correctly.
        s.time = std::fmod(s.time, s.length);
      } else {
        s.time = 0;
        s.ended = true;
      }
    }
  }
}

}  // namespace hoist::backend
