#pragma once
// The one player of sound effects. Each play takes a pooled sound-player object (class "Audio", group =
// the sound's name) copied from `AudioTemplate`, plays the clip on it and frees the object once the clip
// has ended. A play may hold a per-name cool-down so the same sound is not retriggered too often.
//
// It also plays the background music (AudioManager_Music.cpp): a menu loop and a TossUp loop, chosen each
// frame from what is on screen and cross-faded over `musicFadeSeconds` of real time. The rhythm game plays
// its own music, so nothing loops under it; with the sound switched off no music plays at all. The rhythm
// game's judgements are heard as short hits (a tick, a clap, a soft miss).
#include <map>
#include <string>

#include "data/BoolObjectList.h"
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

class AudioClip;
class AudioSource;

class AudioManager : public Component {
  HOIST_COMPONENT(AudioManager)

public:
  static AudioManager* instance;

  GameObject* AudioTemplate = nullptr;    // scene: an inactive object with an AudioSource; its parent holds the copies
  std::map<std::string, BoolObjectList> Pool;  // per sound name: OnOff false during its cool-down

  AudioClip* menuMusic = nullptr;    // scene: the loop of the menu and the force-bar games
  AudioClip* tossUpMusic = nullptr;  // scene: the loop of the toss game
  float musicVolume = 0.3f;          // scene: the loops' level against the effects (which play at 1)
  float musicFadeSeconds = 1.2f;     // real seconds of a cross-fade
  float musicDuck = 0.4f;            // share of the level kept while the game is paused

  template <class V> void Reflect(V& v) {
    v("AudioTemplate", AudioTemplate);
    v("menuMusic", menuMusic);
    v("tossUpMusic", tossUpMusic);
    v("musicVolume", musicVolume);
    v("musicFadeSeconds", musicFadeSeconds);
    v("musicDuck", musicDuck);
  }

  void Awake() override;
  void OnDestroy() override;
  void Update() override;  // the music: picks the loop for the screen, moves the cross-fade on

  // ---- background music ----
  enum class MusicTrack { None, Menu, TossUp };
  // The loop the screen asks for now: none with the sound off or while the rhythm game plays its music,
  // the TossUp loop during the toss game and its settlement, the menu loop everywhere else.
  MusicTrack WantedMusic() const;
  // The loop that is (or is fading towards being) the one heard; the volume a loop plays at now, before
  // the master volume (0 when it does not play).
  MusicTrack currentMusic() const { return in_ >= 0 ? slots_[in_].track : MusicTrack::None; }
  float musicLevel(MusicTrack track) const;
  // Whether `source` is one of the music's own players.
  bool IsMusicPlayer(const AudioSource* source) const {
    return source && (source == slots_[0].player || source == slots_[1].player);
  }
  // Lowers the music while the game is paused (and brings it back).
  void SetMusicDucked(bool ducked) { ducked_ = ducked; }

  // Plays `audioClip` under `name`. `time` > 0 holds the name's cool-down for that many seconds (real
  // seconds when `real`, so it runs out while the game is frozen). Returns the player used, or nullptr
  // when nothing played (cooling down, no clip, no template).
  AudioSource* PlayVoice(const std::string& name, float time, bool real, AudioClip* audioClip, float volume,
                         float pitch);
  // True while the name's cool-down holds.
  bool IsCoolingDown(const std::string& name) const;

private:
  struct MusicSlot {
    MusicTrack track = MusicTrack::None;
    AudioSource* player = nullptr;
    float level = 0;  // 0..1 of musicVolume, moved towards the target by the fade
  };
  AudioSource* MusicPlayer(int slot);
  AudioClip* ClipOf(MusicTrack track) const;
  void StepMusic(float seconds);
  void StepRhythmHits();
  int hitCounts_[3] = {-1, -1, -1};  // the rhythm game's Good, Perfect and Miss counts at the last look
  // The current mode as the rhythm game (null when it is another), worked out again only when the mode
  // or the components change.
  const void* rhythmOf_ = nullptr;
  uint64_t rhythmLives_ = ~0ull;
  class Mode_Rhythm_0* rhythm_ = nullptr;

  MusicSlot slots_[2];
  int in_ = -1;         // the slot that fades in (or plays); every other one fades out
  bool ducked_ = false;
};
