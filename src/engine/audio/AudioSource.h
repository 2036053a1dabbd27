#pragma once
// A player of one clip at a time (plus fire-and-forget one-shots) on the process's sound device.
//
// The authored fields may be changed at any time; a playing sound takes the new volume, pitch and loop at
// the next Update. Time is seconds into the clip; it runs at `pitch` times real time and ignores the game's
// time scale (music keeps its beat in slow motion). `isPlaying()` is false while paused, and once a
// non-looping clip has played to its end; `time()` is then 0.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

class AudioSource : public Component {
  HOIST_COMPONENT(AudioSource)
public:
  AudioClip* clip = nullptr;
  float volume = 1;       // 0..1 (× the global volume)
  float pitch = 1;        // playback speed; 1 normal, 2 an octave up and twice as fast
  bool loop = false;
  bool playOnAwake = true;
  bool mute = false;

  template <class V> void Reflect(V& v) {
    v("clip", clip);
    v("volume", volume);
    v("pitch", pitch);
    v("loop", loop);
    v("playOnAwake", playOnAwake);
    v("mute", mute);
  }

  // Plays `clip` from the start (from the time set while stopped, if any); restarts a playing one.
  void Play();
  void Pause();
  void UnPause();
  void Stop();
  // Plays `other` once over whatever is playing, at `volumeScale` × volume; time() does not follow it.
  void PlayOneShot(AudioClip* other, float volumeScale = 1);

  bool isPlaying() const;
  bool isPaused() const { return voice_ != 0 && paused_; }
  float time() const;               // seconds into the clip
  void SetTime(float seconds);      // clamped into the clip
  float length() const { return clip ? clip->length() : 0.f; }  // seconds of the clip at pitch 1

  // Brings volume, pitch and loop to the device (the audio system calls it before the device moves on).
  void PushSettings(AudioDevice& device);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;
  ~AudioSource() override;

private:
  float EffectiveGain() const;
  void StopOneShots();

  AudioDevice::Voice voice_ = 0;
  const AudioClip* voiceClip_ = nullptr;  // the clip voice_ plays (clip may be reassigned meanwhile)
  std::vector<AudioDevice::Voice> oneShots_;
  float pendingTime_ = 0;
  float pushedGain_ = -1, pushedPitch_ = -1;
  bool pushedLoop_ = false;
  bool paused_ = false;
};
