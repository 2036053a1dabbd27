// The animator and particle samples load and do what their headers say, headless.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"

namespace {

// Loads sample scenes into a real engine with stderr logging off, runs a fixed number of frames,
// then checks components on objects found by their path. LoadSample hands each test sole ownership
// of its engine, which has to stay alive while the test uses the pointers it found. A failed load
// is recorded but does not end the test; the null checks after Find do that.
std::unique_ptr<Engine> LoadSample(const char* name) {
  EngineConfig config;
  config.logToStderr = false;
  auto engine = std::make_unique<Engine>(std::move(config));
  std::string error;
  EXPECT_TRUE(engine->LoadScene(std::string(HOIST_SOURCE_DIR) + "/samples/" + name, error)) << error;
  return engine;
}

TEST(AnimSamples, TheFigureSwaysThenWavesAndSaysSo) {
  auto engine = LoadSample("anim_figure.json");
  GameObject* figure = engine->scene().Find("/Figure");
  ASSERT_NE(figure, nullptr);
  auto* animator = figure->GetComponent<Animator>();
  EXPECT_EQ(animator->currentStateName(), "Sway");
  engine->RunFrames(250);  // 3.1 s: three sways are over
  EXPECT_EQ(animator->currentStateName(), "Wave");
  engine->RunFrames(60);
  auto tail = Debug::Tail();
  // A substring search, so whatever else the log puts on the line does not matter. 310 frames, or
  // 3.875 s, have run by now.
  EXPECT_NE(std::find_if(tail.begin(), tail.end(),
                         [](const std::string& l) { return l.find("animation event: Waved") != std::string::npos; }),
            tail.end());
  engine->RunFrames(40);
  EXPECT_EQ(animator->currentStateName(), "Sway");
}

TEST(AnimSamples, TheParticleEffectsAllRun) {
  auto engine = LoadSample("particles_effects.json");
  engine->RunFrames(50);  // 0.625 s: the coin burst's first coins are still alive
  for (const char* path : {"/Fountain", "/CoinBurst", "/Canvas/Sparks"}) {
    SCOPED_TRACE(path);
    GameObject* go = engine->scene().Find(path);
    ASSERT_NE(go, nullptr);
    auto* ps = go->GetComponent<ParticleSystem>();
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_GT(ps->particleCount(), 10);
  }
}

}  // namespace
