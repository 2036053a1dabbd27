// What each engine owns for itself: its loaded assets, its sound output and its over-UI answers. Nothing
// loaded or set in one engine is seen by the next one, and a config that asks for silence gets the null
// device.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/AssetCache.h"
#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/ui/Font.h"

namespace {

std::unique_ptr<Engine> Quiet(bool nullAudio = false) {
  EngineConfig config;
  config.logToStderr = false;
  config.nullAudio = nullAudio;
  return std::make_unique<Engine>(std::move(config));
}

struct Thing {
  int value = 0;
};

}  // namespace

TEST(AssetCache, BuildsOncePerKeyAndKeepsAFailureOnlyWhenAsked) {
  hoist::AssetCache cache;
  int builds = 0;
  auto make = [&](int value) {
    return [&builds, value] {
      ++builds;
      return value ? std::make_unique<Thing>(Thing{value}) : nullptr;
    };
  };
  Thing* a = cache.GetOrMake<Thing>("a", make(1));
  EXPECT_EQ(cache.GetOrMake<Thing>("a", make(2)), a);  // the second ask finds the first
  EXPECT_EQ(a->value, 1);
  EXPECT_EQ(builds, 1);

  struct Case {
    const char* key;
    bool keepFailure;
    int buildsAfterTwoAsks;
  } cases[] = {{"retried", false, 2}, {"kept", true, 1}};
  for (const Case& c : cases) {
    builds = 0;
    EXPECT_EQ(cache.GetOrMake<Thing>(c.key, make(0), c.keepFailure), nullptr) << c.key;
    EXPECT_EQ(cache.GetOrMake<Thing>(c.key, make(0), c.keepFailure), nullptr) << c.key;
    EXPECT_EQ(builds, c.buildsAfterTwoAsks) << c.key;
  }

  // Kinds are apart: the same key of another kind builds its own.
  EXPECT_NE(cache.GetOrMake<std::string>("a", [] { return std::make_unique<std::string>("text"); }), nullptr);
  Thing* kept = cache.Keep(std::make_unique<Thing>(Thing{7}));
  EXPECT_EQ(kept->value, 7);
  EXPECT_EQ(cache.Count<Thing>(), 3u);  // "a", the kept failure and the unnamed one
  EXPECT_EQ(cache.Count<std::string>(), 1u);
}

TEST(EngineServices, AssetsLoadOncePerEngineAndANewEngineStartsEmpty) {
  {
    auto engine = Quiet();
    AudioClip* clip = AudioClip::Load("sounds/Button/Switch.wav");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(AudioClip::Load("sounds/Button/Switch"), clip);  // the same file by another spelling
    Material* missing = Material::Load("materials/none.json");
    EXPECT_EQ(Material::Load("materials/none.json"), missing);
    Font* named = Font::Load("fonts/none.ttf");  // unknown: the system chain under its own name
    EXPECT_EQ(Font::Load("fonts/none.ttf"), named);
    EXPECT_EQ(named->faces.size(), Font::Default()->faces.size());
    EXPECT_EQ(Font::Load("Default"), Font::Default());  // the system chains are not files: not kept here
    EXPECT_EQ(engine->assets().Count<AudioClip>(), 1u);
    EXPECT_EQ(engine->assets().Count<Material>(), 1u);
    EXPECT_EQ(engine->assets().Count<Font>(), 1u);
  }
  auto next = Quiet();
  EXPECT_EQ(next->assets().Count<AudioClip>(), 0u);
  EXPECT_EQ(next->assets().Count<Font>(), 0u);
  EXPECT_NE(AudioClip::Load("sounds/Button/Switch.wav"), nullptr);
  EXPECT_EQ(next->assets().Count<AudioClip>(), 1u);
}

TEST(EngineServices, EachEngineHasItsOwnSoundOutput) {
  auto outer = Quiet();
  AudioListener::SetVolume(0.25f);
  {
    auto inner = Quiet(/*nullAudio=*/true);
    EXPECT_EQ(&hoist::AudioSystem::Get(), &inner->audio());
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1);  // the outer engine's volume is its own
    EXPECT_TRUE(inner->nullAudio());
    EXPECT_EQ(inner->audio().device().name(), "null");
  }
  EXPECT_EQ(&hoist::AudioSystem::Get(), &outer->audio());
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0.25f);
  EXPECT_TRUE(outer->nullAudio());  // headless engines are silent whatever the config says
}
