// The particle emitter: how many particles the rate and the bursts give, how long they live, the cap,
// emission switched off and on, stop and a loop that ends, gravity and the life curves, and a steady
// effect that never grows its buffer.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"

namespace {

class Particles : public ::testing::Test {
protected:
  Particles() {
    EngineConfig config;
    config.logToStderr = false;
    engine = std::make_unique<Engine>(std::move(config));
    go = GameObject::Create("Effect");
    ps = go->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->rateOverTime = 0;
    ps->startLifetime = {1, 1};
    ps->randomSeed = 7;
  }
  // Simulates `seconds` in steps of a 80-per-second frame.
  void Run(float seconds) {
    int frames = static_cast<int>(std::lround(seconds / 0.0125f));
    for (int i = 0; i < frames; ++i) ps->Simulate(0.0125f);
  }
  std::unique_ptr<Engine> engine;
  GameObject* go = nullptr;
  ParticleSystem* ps = nullptr;
};

TEST_F(Particles, RateAndBurstsGiveTheirCountsAndParticlesDieAtTheEndOfTheirLife) {
  struct Case {
    float rate;
    std::vector<ParticleBurst> bursts;
    float lifetime;
    float seconds;
    int alive;
  } cases[] = {
      {10, {}, 5, 1, 10},                        // 10 per second for a second
      {10, {}, 0.55f, 2, 6},                     // only those born in the last 0.55 s are alive
      {0, {{0, 30, 1, 0}}, 5, 0.5f, 30},         // a burst at the start
      {0, {{0.2f, 5, 3, 0.1f}}, 5, 1, 15},       // three cycles of five
      {0, {{0.2f, 5, 3, 0.1f}}, 5, 0.25f, 5},    // only the first cycle so far
      {4, {{0, 10, 1, 0}}, 0.45f, 1, 2},         // the burst has died; the rate's last two live
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rate << " per s, " << c.bursts.size() << " bursts, " << c.seconds << " s");
    ps->Stop(true);
    ps->rateOverTime = c.rate;
    ps->bursts = c.bursts;
    ps->startLifetime = {c.lifetime, c.lifetime};
    ps->Play();
    Run(c.seconds);
    EXPECT_EQ(ps->particleCount(), c.alive);
  }
}

TEST_F(Particles, TheCapEmissionOffStopAndAnEndingLoop) {
  ps->maxParticles = 20;
  ps->bursts = {{0, 50, 1, 0}};
  ps->Play();
  Run(0.1f);
  EXPECT_EQ(ps->particleCount(), 20);

  // Emission off: no new ones, the live ones finish their lives.
  ps->Stop(true);
  ps->maxParticles = 1000;
  ps->bursts.clear();
  ps->rateOverTime = 20;
  ps->Play();
  Run(0.5f);
  EXPECT_EQ(ps->particleCount(), 10);
  ps->enableEmission = false;
  EXPECT_FALSE(ps->isEmitting());
  Run(0.5f);
  EXPECT_EQ(ps->particleCount(), 10);
  Run(0.6f);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_TRUE(ps->isPlaying());
  ps->enableEmission = true;
  Run(0.5f);
  EXPECT_EQ(ps->particleCount(), 10);

  // Stop: the same, and the system is no longer playing.
  ps->Stop();
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_TRUE(ps->IsAlive());
  Run(1.1f);
  EXPECT_FALSE(ps->IsAlive());

  // A loop that does not repeat stops emitting after its duration.
  ps->looping = false;
  ps->duration = 0.5f;
  ps->Play();
  Run(2);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(Particles, GravityShapeAndLifeCurvesShapeEachParticle) {
  ps->startSpeed = {0, 0};
  ps->shape.enabled = false;
  ps->gravityModifier = 1;
  ps->startSize = {2, 2};
  ps->sizeOverLifetimeEnabled = true;
  ps->sizeOverLifetime = AnimationCurve::Linear(0, 1, 1, 0);
  ps->colorOverLifetimeEnabled = true;
  ps->colorOverLifetime.SetKeys({{Color::white(), 0}, {Color::red(), 1}}, {{1, 0}, {0, 1}});
  ps->Emit(1);
  Run(0.5f);
  ASSERT_EQ(ps->particleCount(), 1);
  const Particle& p = ps->particles()[0];
  // Falling from rest for half a second under 9.81 units/s² (stepped each frame, so a little ahead of ½gt²).
  EXPECT_NEAR(p.position.y, -0.5f * 9.81f * 0.25f, 0.1f);
  EXPECT_NEAR(p.velocity.y, -9.81f * 0.5f, 1e-3f);
  EXPECT_NEAR(p.size, 1, 1e-3f);
  EXPECT_NEAR(p.color.g, 0.5f, 1e-3f);
  EXPECT_NEAR(p.color.a, 0.5f, 1e-3f);

  // A circle shape: every particle starts inside the radius and flies outwards from the centre.
  ps->Clear();
  ps->gravityModifier = 0;
  ps->shape.enabled = true;
  ps->shape.radius = 3;
  ps->startSpeed = {4, 4};
  go->transform()->SetPosition({100, 50, 0});
  ps->Emit(50);
  for (const Particle& q : ps->particles()) {
    EXPECT_LE(Vector2(q.position).magnitude(), 3.0001f);
    EXPECT_NEAR(Vector2(q.velocity).magnitude(), 4, 1e-3f);
    EXPECT_GE(Vector2::Dot(Vector2(q.position), Vector2(q.velocity)), -1e-3f);
    Vector3 w = ps->WorldPosition(q);  // a local system follows its object
    EXPECT_NEAR(w.x, 100 + q.position.x, 1e-3f);
  }
}

TEST_F(Particles, ASteadyEffectKeepsItsBufferAndTheSameSeedRepeatsItself) {
  ps->rateOverTime = 40;
  ps->shape.radius = 1;
  ps->startSpeed = {1, 3};
  ps->Play();
  Run(2);
  const Particle* buffer = ps->particles().data();
  int count = ps->particleCount();
  Run(3);
  EXPECT_EQ(ps->particles().data(), buffer);
  EXPECT_NEAR(ps->particleCount(), count, 1);

  GameObject* twin = GameObject::Create("Twin");
  auto* other = twin->AddComponent<ParticleSystem>();
  other->playOnAwake = false;
  other->rateOverTime = 40;
  other->shape.radius = 1;
  other->startSpeed = {1, 3};
  other->randomSeed = 7;
  ps->Stop(true);
  ps->Play();
  other->Play();
  for (int i = 0; i < 40; ++i) {
    ps->Simulate(0.0125f);
    other->Simulate(0.0125f);
  }
  ASSERT_EQ(ps->particleCount(), other->particleCount());
  for (int i = 0; i < ps->particleCount(); ++i) EXPECT_EQ(ps->particles()[i].position, other->particles()[i].position);
}

TEST_F(Particles, PlayOnAwakeStartsWithTheFrames) {
  GameObject* g = GameObject::Create("Auto");
  auto* auto_ = g->AddComponent<ParticleSystem>();
  auto_->rateOverTime = 80;
  engine->RunFrames(80);  // one second
  EXPECT_TRUE(auto_->isPlaying());
  EXPECT_NEAR(auto_->particleCount(), 80, 1);
}

}  // namespace
