// Sound effects through the pooled players: per-name cool-downs, concurrent plays, figure voices that never
// repeat the last clip, the sound switch and the missing-effect log line.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "data/PlayerStorageData_Ctrl.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Haptics.h"
#include "game/AudioManager.h"
#include "game/GameManager.h"
#include "util/Public_Ctrl.h"

namespace {

// Builds the sound parts by hand instead of loading a scene: one root object with the stored data,
// the pool and both managers, and silent clips made from zero samples with known lengths.
class Voice : public ::testing::Test {
protected:
  void SetUp() override {
    EngineConfig config;
    config.logToStderr = false;
    engine = std::make_unique<Engine>(std::move(config));
    GameObject* root = GameObject::Create("GameManager");
    root->AddComponent<PlayerStorageData_Ctrl>();
    root->AddComponent<Public_Ctrl>();
    audio = root->AddComponent<AudioManager>();
    gm = root->AddComponent<GameManager>();
    GameObject* holder = GameObject::Create("Audios");
    GameObject* tmpl = GameObject::Create("Audio", holder->transform());
    tmpl->AddComponent<AudioSource>();
    // The template stays inactive; the tests look only at the pool's objects, whose active flag
    // marks a player as busy.
    tmpl->SetActive(false);
    audio->AudioTemplate = tmpl;

    shortClip = AudioClip::FromSamples("sounds/Effect/Dot.wav", 1, 8000, std::vector<int16_t>(800, 0));  // 0.1 s
    // 400 samples at 8000 per second last 0.05 s, shorter than the figure voices' cool-down, so a
    // clip has ended before the next one may start.
    for (int i = 0; i < 3; ++i)
      voices.push_back(AudioClip::FromSamples("sounds/Figure_0/" + std::to_string(i) + ".wav", 1, 8000,
                                              std::vector<int16_t>(400, 0)));
    VoiceGroup effect;
    effect.Name = "Effect";
    // The packs hold plain pointers; the fixture owns the clips.
    effect.voicePacks.push_back(VoicePack{"Dot", shortClip.get()});
    gm->sundries.voiceTeam.voiceGroups.push_back(effect);
  }

  // A player is switched off when its clip ends, so the active objects in a name's pool are the
  // sounds still playing.
  size_t Players(const std::string& name) {
    size_t playing = 0;
    for (GameObject* go : audio->Pool[name].gameObjects)
      if (go->activeSelf()) ++playing;
    return playing;
  }

  // At most 3 clips can be asked for, as many as SetUp made. The group is added and not replaced,
  // so a caller who wants a fresh one clears the list first.
  void AddFigureGroup(int clips) {
    VoiceGroup g;
    g.Name = "Figure_0";
    for (int i = 0; i < clips; ++i) g.voicePacks.push_back(VoicePack{std::to_string(i), voices[i].get()});
    gm->figureVoice.voiceGroups.push_back(g);
  }

  std::unique_ptr<Engine> engine;
  AudioManager* audio = nullptr;
  GameManager* gm = nullptr;
  std::unique_ptr<AudioClip> shortClip;
  std::vector<std::unique_ptr<AudioClip>> voices;
};

TEST_F(Voice, CoolDownBlocksRepeatsUntilItRunsOut) {
  engine->Frame();
  EXPECT_NE(audio->PlayVoice("Dot", 0.5f, false, shortClip.get(), 1, 1), nullptr);
  EXPECT_EQ(audio->PlayVoice("Dot", 0.5f, false, shortClip.get(), 1, 1), nullptr) << "inside the cool-down";
  EXPECT_TRUE(audio->IsCoolingDown("Dot"));
  // 0.75 s outlasts both the 0.5 s cool-down and the 0.1 s clip, so one wait covers both checks
  // below.
  engine->RunFrames(60);  // 0.75 s at 80 frames per second
  EXPECT_FALSE(audio->IsCoolingDown("Dot"));
  EXPECT_EQ(Players("Dot"), 0u) << "the 0.1 s clip has ended and its player is free again";
  EXPECT_NE(audio->PlayVoice("Dot", 0.5f, false, shortClip.get(), 1, 1), nullptr);
  EXPECT_EQ(audio->Pool["Dot"].gameObjects.size(), 1u) << "the freed player is reused";
}

TEST_F(Voice, NoCoolDownLetsTwoCopiesPlayTogether) {
  engine->Frame();
  AudioSource* a = audio->PlayVoice("Dot", 0, false, shortClip.get(), 1, 1);
  // No frame runs between the two plays, so the first player is still busy and the second play
  // must get another one. The last two arguments are the volume and the pitch.
  AudioSource* b = audio->PlayVoice("Dot", 0, false, shortClip.get(), 0.5f, 2);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(Players("Dot"), 2u);
  EXPECT_FLOAT_EQ(b->volume, 0.5f);
  EXPECT_FLOAT_EQ(b->pitch, 2.f);
}

TEST_F(Voice, FigureVoiceNeverRepeatsTheLastClip) {
  // One clip has no choice but to repeat, two must alternate, and three leave a real choice.
  for (int clips : {1, 2, 3}) {
    SCOPED_TRACE(clips);
    gm->figureVoice.voiceGroups.clear();
    AddFigureGroup(clips);
    engine->Frame();
    std::set<const AudioClip*> heard;
    const AudioClip* last = nullptr;
    // Forty plays make a missed clip very unlikely: with three clips, hearing only two would take
    // 38 returns in a row to the clip before last.
    for (int i = 0; i < 40; ++i) {
      gm->PlayFigureVoice("Figure_0", 1, 1);
      const AudioClip* now = nullptr;
      // Earlier clips have ended by now, so the active player is the one just started and its clip
      // is the one drawn.
      for (GameObject* go : audio->Pool["Figure_0"].gameObjects)
        if (auto* src = go->GetComponent<AudioSource>(); go->activeSelf() && src) {
          now = src->clip;
        }
      ASSERT_NE(now, nullptr);
      if (clips > 1) {
        EXPECT_NE(now, last) << "play " << i;
      }
      heard.insert(now);
      last = now;
      // 14 frames are 0.175 s. With a shorter wait the cool-down would refuse the next play, and
      // no active player would be found.
      engine->RunFrames(14);  // past the 0.16 s cool-down; the 0.05 s clip has ended
    }
    EXPECT_EQ(heard.size(), static_cast<size_t>(clips)) << "every clip can be drawn";
  }
}

TEST_F(Voice, SoundSwitchOffSilencesEveryPlay) {
  engine->Frame();
  gm->SetVoice(false);
  gm->PlayVoice("Effect", "Dot", 0, 1, 1);
  EXPECT_EQ(Players("Dot"), 0u);
  // Changing the switch also asks for a save, so the choice is kept.
  EXPECT_TRUE(PlayerStorageData_Ctrl::instance->saveRequested());
  EXPECT_EQ(AudioListener::volume(), 0.f) << "the game's whole output follows the switch";
  gm->SetVoice(true);
  EXPECT_EQ(AudioListener::volume(), 1.f);
  // The same call that was silent above now plays, which shows that the switch alone held it back.
  gm->PlayVoice("Effect", "Dot", 0, 1, 1);
  EXPECT_EQ(Players("Dot"), 1u);
}

TEST_F(Voice, MissingEffectIsLogged) {
  engine->Frame();
  // The group "Effect" exists and only the name is unknown, so it is the search inside the group
  // that must fail and log both names.
  gm->PlayVoice("Effect", "Nope", 0, 1, 1);
  EXPECT_TRUE(engine->log().Contains("找不到音效:Effect/Nope"));
}

// A haptics device that only remembers what it was asked to play.
class RecordingHaptics : public Haptics {
public:
  void Play(HapticImpact impact) override { played.push_back(impact); }
  std::vector<HapticImpact> played;
};

TEST_F(Voice, DeviceShakeIndexesAndTheVibrationSwitch) {
  // The device lives on the stack and is handed over by pointer, so it has to be taken out again
  // before the test returns. The checks in between do not stop the test when they fail, so that
  // last line is still reached.
  RecordingHaptics device;
  Haptics::SetCurrent(&device);
  engine->Frame();
  // Vibration is switched on explicitly because ChangeShake below only flips it; from a known on,
  // the flip must give off.
  gm->SetShake(true);
  for (int index : {0, 1, 2, 3, -1}) gm->DeviceShake(index);
  EXPECT_EQ(device.played,
            (std::vector<HapticImpact>{HapticImpact::Light, HapticImpact::Medium, HapticImpact::Heavy}))
      << "indexes 0..2 are light, medium, heavy; any other index does nothing";
  // The list is emptied so that it can show only what is played after the flip.
  device.played.clear();
  gm->ChangeShake();
  EXPECT_FALSE(PlayerStorageData_Ctrl::instance->playerData.haveShake);
  for (int index : {0, 1, 2}) gm->DeviceShake(index);
  EXPECT_TRUE(device.played.empty()) << "vibration off: no index does anything";
  Haptics::SetCurrent(nullptr);
}

}  // namespace
