// Audio players on the null device: playback time follows the frame clock at the player's pitch, a clip
// that ends stops playing, loops wrap, pause holds the time, the global volume stays in range, and clips
// that are missing or broken load as nothing or as silence.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"

namespace {

class AudioTest : public ::testing::Test {
protected:
  AudioTest() {
    EngineConfig config;
    config.logToStderr = false;
    engine = std::make_unique<Engine>(std::move(config));
    hoist::AudioSystem::Get().UseDevice(AudioDevice::CreateNull());
    // One second of silence at 8000 frames per second.
    clip = AudioClip::FromSamples("test/one_second", 1, 8000, std::vector<int16_t>(8000, 0));
    source = GameObject::Create("Music")->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->clip = clip.get();
    engine->Frame();
  }
  ~AudioTest() override { AudioListener::SetVolume(1); }
  // Frames of 12.5 ms: 80 make a second.
  void Frames(int n) { engine->RunFrames(n); }

  std::unique_ptr<Engine> engine;
  std::unique_ptr<AudioClip> clip;
  AudioSource* source = nullptr;
};

TEST_F(AudioTest, TimeFollowsTheFramesAtThePitchAndAClipThatEndsStopsPlaying) {
  EXPECT_FLOAT_EQ(source->length(), 1);
  EXPECT_FALSE(source->isPlaying());
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  Frames(40);
  EXPECT_NEAR(source->time(), 0.5f, 1e-3f);
  source->pitch = 2;
  Frames(10);  // 0.125 s at double speed
  EXPECT_NEAR(source->time(), 0.75f, 1e-3f);
  Frames(11);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_FLOAT_EQ(source->time(), 0);

  // The game scales its time; the music keeps real time.
  source->pitch = 1;
  source->Play();
  Time::SetTimeScale(0.25f);
  Frames(40);
  Time::SetTimeScale(1);
  EXPECT_NEAR(source->time(), 0.5f, 1e-3f);
}

TEST_F(AudioTest, PauseHoldsTheTimeLoopsWrapAndTimeCanBeSet) {
  source->Play();
  Frames(20);
  source->Pause();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(source->isPaused());
  Frames(40);
  EXPECT_NEAR(source->time(), 0.25f, 1e-3f);
  source->UnPause();
  Frames(20);
  EXPECT_NEAR(source->time(), 0.5f, 1e-3f);

  source->loop = true;
  Frames(60);  // 1.25 s in all
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.25f, 1e-3f);

  source->SetTime(0.9f);
  EXPECT_NEAR(source->time(), 0.9f, 1e-4f);
  source->SetTime(5);  // past the end: clamped into the clip
  EXPECT_LE(source->time(), 1.f);
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  // Set while stopped: the next Play starts there.
  source->SetTime(0.5f);
  source->loop = false;
  source->Play();
  Frames(20);
  EXPECT_NEAR(source->time(), 0.75f, 1e-3f);
}

TEST_F(AudioTest, OneShotsPlayBesideTheClipAndTheGlobalVolumeStaysInRange) {
  auto blip = AudioClip::FromSamples("test/blip", 1, 8000, std::vector<int16_t>(800, 0));
  source->Play();
  source->PlayOneShot(blip.get(), 0.5f);
  source->PlayOneShot(nullptr);
  Frames(20);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.25f, 1e-3f);

  struct Case {
    float set, expect;
  } cases[] = {{0.5f, 0.5f}, {0, 0}, {1, 1}, {-3, 0}, {7, 1}, {std::nanf(""), 0}};
  for (const Case& c : cases) {
    AudioListener::SetVolume(c.set);
    EXPECT_FLOAT_EQ(AudioListener::volume(), c.expect);
    EXPECT_FLOAT_EQ(hoist::AudioSystem::Get().device().masterVolume(), c.expect);
  }
}

TEST_F(AudioTest, PlayOnAwakeDisableAndASwappedClip) {
  GameObject* g = GameObject::Create("Auto");
  g->SetActive(false);
  auto* a = g->AddComponent<AudioSource>();
  a->clip = clip.get();
  g->SetActive(true);  // playOnAwake
  EXPECT_TRUE(a->isPlaying());
  g->SetActive(false);
  EXPECT_FALSE(a->isPlaying());

  source->Play();
  auto other = AudioClip::FromSamples("test/other", 1, 8000, std::vector<int16_t>(16000, 0));
  source->clip = other.get();  // the sound playing belonged to the old clip
  EXPECT_FALSE(source->isPlaying());
  Frames(1);
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_FLOAT_EQ(source->length(), 2);
  source->clip = nullptr;
  source->Play();  // nothing to play: no crash, not playing
  EXPECT_FALSE(source->isPlaying());
  EXPECT_FLOAT_EQ(source->time(), 0);
}

TEST_F(AudioTest, TheNullDeviceKeepsTimeWithTheFrameClockForTenMinutes) {
  // The null device stands in for the sound card in headless runs and on machines without one; the rhythm
  // mode spawns and judges its notes by the music's playback time, so over a long piece that time must
  // stay with the frame clock (a Perfect is about 0.02 s wide). Ten minutes of 12.5 ms frames.
  constexpr int kRate = 1000;
  constexpr int kSeconds = 660;
  auto piece = AudioClip::FromSamples("test/long_piece", 1, kRate, std::vector<int16_t>(kRate * kSeconds, 0));
  source->clip = piece.get();
  source->Play();
  const double start = Time::unscaledTimeAsDouble();
  double worst = 0, worstAt = 0;
  for (int frame = 1; frame <= 600 * 80; ++frame) {
    engine->Frame();
    const double heard = source->time();
    const double clock = Time::unscaledTimeAsDouble() - start;
    if (std::fabs(heard - clock) > worst) {
      worst = std::fabs(heard - clock);
      worstAt = clock;
    }
  }
  EXPECT_LT(worst, 1e-4) << "the music is " << worst << " s off the frame clock at " << worstAt << " s";
  EXPECT_TRUE(source->isPlaying());
  // The same at double speed: 300 s of frames move the music 600 s on.
  source->SetTime(0);
  source->pitch = 2;
  engine->RunFrames(300 * 80);
  EXPECT_NEAR(source->time(), 600.0, 1e-4);
}

// A sound file's samples are the device's alone: the null device needs only the length, so the loaded clip
// keeps none, and it plays, loops and ends exactly as the fully decoded file would.
TEST_F(AudioTest, ALoadedSoundKeepsItsLengthButNotItsSamples) {
  for (const char* path : {"sounds/Music/Menu.ogg", "sounds/Effect/upup.wav"}) {
    SCOPED_TRACE(path);
    auto bytes = Resources::LoadBytes(path);
    ASSERT_TRUE(bytes.has_value());
    auto decoded = AudioClip::Decode(path, bytes->data(), bytes->size());
    ASSERT_TRUE(decoded->valid);
    EXPECT_FALSE(decoded->samplesReleased());  // not loaded through the asset cache: nobody took them
    AudioClip* loaded = AudioClip::Load(path);
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->valid);
    EXPECT_TRUE(loaded->samplesReleased());
    EXPECT_TRUE(loaded->data.empty());
    EXPECT_EQ(loaded->samples(), decoded->samples());
    EXPECT_EQ(loaded->frequency, decoded->frequency);
    EXPECT_EQ(loaded->channels, decoded->channels);
    EXPECT_FLOAT_EQ(loaded->length(), decoded->length());
    EXPECT_EQ(AudioClip::Load(path), loaded);  // decoded once per process

    source->clip = loaded;
    source->loop = true;
    source->Play();
    const int framesPerPass = static_cast<int>(std::ceil(loaded->length() * 80));
    Frames(framesPerPass + 8);  // a loop wraps at the clip's length
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), (framesPerPass + 8) * 0.0125 - loaded->length(), 1e-3);
    source->loop = false;
    Frames(framesPerPass + 1);
    EXPECT_FALSE(source->isPlaying());
  }
  source->clip = clip.get();
  EXPECT_FALSE(clip->samplesReleased());  // a clip made in code keeps its samples
  EXPECT_EQ(clip->data.size(), 8000u);
}

TEST_F(AudioTest, MissingAndBrokenSoundFiles) {
  EXPECT_EQ(AudioClip::Load("sounds/not_there.wav"), nullptr);
  std::string problem;
  EXPECT_EQ(AudioClip::LoadAsset("sounds/not_there.wav", problem), nullptr);
  EXPECT_NE(problem.find("not_there"), std::string::npos);

  const uint8_t junk[] = {'R', 'I', 'F', 'F', 1, 2, 3, 4, 'W', 'A', 'V', 'E', 0, 0};
  auto broken = AudioClip::Decode("sounds/broken.wav", junk, sizeof junk);
  ASSERT_NE(broken, nullptr);
  EXPECT_FALSE(broken->valid);
  EXPECT_GT(broken->length(), 0);  // a short silence stands in
  source->clip = broken.get();
  source->Play();
  Frames(80);
  EXPECT_FALSE(source->isPlaying());  // and ends like any clip
}

}  // namespace
