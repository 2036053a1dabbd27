/*
 * Runs a particle emitter: each frame Update scales the frame time and passes it to Simulate,
 * which ages and moves the live particles, then walks the loop clock and emits what falls due.
 * Rate, bursts and Emit all end in EmitOne, which draws a particle's random values and appends it
 * to live_. loopTime_ and rateCarry_ carry the timeline from step to step; Stop and a fresh Play
 * reset them. Reserve comes before emission, since it also seeds the generator.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

HOIST_REGISTER_COMPONENT(ParticleSystem)

namespace {
constexpr int kParticleCap = 100000;  // an absurd maxParticles must not reserve gigabytes
constexpr float kGravity = 9.81f;
}  // namespace

void ParticleSystem::Reserve() {
  int cap = std::clamp(maxParticles, 0, kParticleCap);
  if (live_.capacity() < static_cast<size_t>(cap)) live_.reserve(static_cast<size_t>(cap));
  // Seeding happens once, so later Reserve calls do not restart the random sequence; only Play
  // with a fixed seed does that.
  if (!seeded_) {
    uint32_t seed = randomSeed != 0 ? randomSeed : static_cast<uint32_t>(gameObject()->GetInstanceID()) * 2654435761u + 17u;
    random_.Seed(seed);
    seeded_ = true;
  }
}

void ParticleSystem::Awake() { Reserve(); }

void ParticleSystem::OnEnable() {
  if (playOnAwake && !playing_) Play();
}

void ParticleSystem::Play() {
  Reserve();
  if (paused_ && playing_) {
    paused_ = false;
    return;
  }
  paused_ = false;
  playing_ = true;
  loopTime_ = 0;
  rateCarry_ = 0;
  if (randomSeed != 0) random_.Seed(randomSeed);  // a fixed seed: every play looks the same
}

void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  paused_ = false;
  loopTime_ = 0;
  rateCarry_ = 0;
  if (clear) Clear();
}

void ParticleSystem::Pause() {
  if (playing_) paused_ = true;
}

void ParticleSystem::Clear() { live_.clear(); }

bool ParticleSystem::isEmitting() const {
  return playing_ && !paused_ && enableEmission && (looping || loopTime_ < duration);
}

void ParticleSystem::Emit(int count) {
  Reserve();
  for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
  int cap = std::clamp(maxParticles, 0, kParticleCap);
  if (static_cast<int>(live_.size()) >= cap) return;
  Particle p;
  Vector3 start, dir{0, 1, 0};
  if (shape.enabled) {
    float arc = std::clamp(shape.arc, 0.f, 360.f);
    float angle = random_.Range(0.f, arc) * Mathf::Deg2Rad;
    float radius = std::max(0.f, shape.radius);
    // Uniform over the disc's area: the radius goes with the square root.
    float r = shape.emitFromEdge ? radius : radius * std::sqrt(random_.Value());
    // dir has length 1, so r is the distance from the centre. A random 0.25 gives r = half the
    // radius, and that inner disc holds a quarter of the area.
    dir = {std::cos(angle), std::sin(angle), 0};
    start = dir * r;
  }
  float speed = random_.Range(startSpeed.x, startSpeed.y);
  Vector3 velocity = dir * speed;
  if (simulationSpace == ParticleSimulationSpace::World) {
    const Transform* t = transform();
    start = t->TransformPoint(start);
    velocity = t->TransformVector(velocity);
  }
  p.position = start;
  p.velocity = velocity;
  p.rotation = random_.Range(startRotation.x, startRotation.y);
  p.angularVelocity = random_.Range(angularVelocity.x, angularVelocity.y);
  p.startSize = std::max(0.f, random_.Range(startSize.x, startSize.y));
  p.startColor = startColor;
  p.lifetime = std::max(0.f, random_.Range(startLifetime.x, startLifetime.y));
  p.age = 0;
  p.size = p.startSize * (sizeOverLifetimeEnabled ? sizeOverLifetime.Evaluate(0) : 1.f);
  p.color = colorOverLifetimeEnabled ? p.startColor * colorOverLifetime.Evaluate(0) : p.startColor;
  if (p.lifetime <= 0) return;  // a particle that would be dead on arrival
  live_.push_back(p);
}

// Emits what the rate and the bursts give for loop times [from, to) (to ≤ duration).
void ParticleSystem::EmitFromTimeline(float from, float to) {
  if (!enableEmission || !(to > from)) return;
  if (rateOverTime > 0) {
    // The fraction of a particle left over waits for later steps: at 10/s, steps of 1/60 s add
    // about 0.167 each, so one particle is born on every sixth step.
    rateCarry_ += rateOverTime * (to - from);
    int n = static_cast<int>(rateCarry_ + 1e-4f);  // 80 steps of 1/80 s at 10/s make 10, not 9.9999
    rateCarry_ -= static_cast<float>(n);
    for (int i = 0; i < n; ++i) EmitOne();
  }
  for (const ParticleBurst& b : bursts) {
    int cycles = std::max(1, b.cycles);
    for (int c = 0; c < cycles; ++c) {
      float at = b.time + static_cast<float>(c) * std::max(0.f, b.interval);
      // The range is half open, so a burst exactly on a step boundary fires in the step that
      // starts there and not in both. Time 0.5, 3 cycles and interval 0.2 give bursts at 0.5, 0.7
      // and 0.9.
      if (at >= from && at < to) {
        for (int i = 0; i < b.count; ++i) EmitOne();
      }
    }
  }
}

void ParticleSystem::Simulate(float seconds) {
  if (paused_ || !(seconds > 0) || !std::isfinite(seconds)) return;
  Reserve();
  // Age and move the live particles first, so the ones born this step start fresh.
  const float fall = gravityModifier * kGravity * seconds;
  // The predicate also moves the survivors, so one pass does both. remove_if keeps their order,
  // which leaves live_ oldest first.
  auto dead = std::remove_if(live_.begin(), live_.end(), [&](Particle& p) {
    p.age += seconds;
    if (p.age >= p.lifetime) return true;
    p.velocity.y -= fall;
    p.position += p.velocity * seconds;
    p.rotation += p.angularVelocity * seconds;
    float t = p.normalizedAge();
    p.size = p.startSize * (sizeOverLifetimeEnabled ? sizeOverLifetime.Evaluate(t) : 1.f);
    p.color = colorOverLifetimeEnabled ? p.startColor * colorOverLifetime.Evaluate(t) : p.startColor;
    return false;
  });
  live_.erase(dead, live_.end());

  if (!playing_) return;
  const float loop = duration > 0.001f ? duration : 0.001f;
  float from = loopTime_;
  float to = from + seconds;
  // A long step may cross several loop ends; a handful is enough to catch up without spinning.
  for (int wraps = 0; wraps < 8 && to >= loop; ++wraps) {
    EmitFromTimeline(from, loop);
    if (!looping) {
      playing_ = false;
      loopTime_ = loop;
      return;
    }
    from = 0;
    to -= loop;
  }
  // Matters once eight wraps are used up: the time still beyond the loop is dropped.
  to = std::min(to, loop);
  EmitFromTimeline(from, to);
  loopTime_ = to;
}

void ParticleSystem::Update() {
  float dt = useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
  Simulate(dt * std::max(0.f, simulationSpeed));
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
  if (simulationSpace == ParticleSimulationSpace::World) return p.position;
  return transform()->TransformPoint(p.position);
}

float ParticleSystem::WorldSize(const Particle& p) const {
  if (simulationSpace == ParticleSimulationSpace::World) return p.size;
  Vector3 s = transform()->lossyScale();
  // A mirrored object has a negative x scale; the size stays positive.
  return p.size * std::fabs(s.x);
}
