#pragma once
// A simple particle emitter: a rate over time plus timed bursts, particles leaving a circle outwards (or
// straight up without a shape), pulled by gravity, their size and colour changing over their life.
//
// Units: the space of the object. In the world that is world units; under a canvas it is canvas units
// (pixels of the logical screen on an overlay canvas), so a canvas effect authors speeds and sizes in
// pixels, and a gravity modifier of 100 pulls at about 981 pixels/s².
//
// Particles live in one buffer sized once to `maxParticles` when the system first plays; a steady frame
// allocates nothing. The renderer reads them through `particles()` (see ParticleView below).
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Gradient.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/render/Sprite.h"

// Where live particles are kept: Local follows the emitter as it moves; World leaves a trail behind it.
enum class ParticleSimulationSpace { Local = 0, World = 1 };
HOIST_ENUM(ParticleSimulationSpace, Local, World)

// Drawn with the world's sprites (sorting layer + order), or inside the canvas at the emitter's place in
// the hierarchy.
enum class ParticleRenderSpace { World = 0, Canvas = 1 };
HOIST_ENUM(ParticleRenderSpace, World, Canvas)

// `count` particles at `time` seconds into each loop of the system, repeated `cycles` times `interval`
// seconds apart.
struct ParticleBurst {
  float time = 0;
  int count = 10;
  int cycles = 1;
  float interval = 0.01f;
  template <class V> void Reflect(V& v) {
    v("time", time);
    v("count", count);
    v("cycles", cycles);
    v("interval", interval);
  }
};

// Emission from a circle in the object's x/y plane: particles start inside it (or on its edge) and fly
// outwards from its centre. `arc` (degrees, 360 a full circle) starts at the object's +x axis and runs
// counter-clockwise. Disabled: every particle starts at the centre and flies along the object's +y axis.
struct ParticleShape {
  bool enabled = true;
  float radius = 1;
  float arc = 360;
  bool emitFromEdge = false;
  template <class V> void Reflect(V& v) {
    v("enabled", enabled);
    v("radius", radius);
    v("arc", arc);
    v("emitFromEdge", emitFromEdge);
  }
};

// One live particle. `position` is in the simulation space (see ParticleSystem::WorldPosition).
struct Particle {
  Vector3 position;
  Vector3 velocity;      // units per second
  float rotation = 0;    // degrees, counter-clockwise
  float angularVelocity = 0;
  float startSize = 1;
  float size = 1;        // current size (units across), after sizeOverLifetime
  Color startColor = Color::white();
  Color color = Color::white();  // current colour, after colorOverLifetime
  float age = 0;         // seconds lived
  float lifetime = 1;    // seconds it lives
  float normalizedAge() const { return lifetime > 0 ? age / lifetime : 1.f; }
};

class ParticleSystem : public Component {
  HOIST_COMPONENT(ParticleSystem)
public:
  // ---- authored ----
  float duration = 5;          // seconds of one loop (bursts are timed within it)
  bool looping = true;
  bool playOnAwake = true;
  Vector2 startLifetime{1, 1};   // seconds, random in [x, y]
  Vector2 startSpeed{5, 5};      // units per second, random in [x, y]
  Vector2 startSize{1, 1};       // units, random in [x, y]
  Vector2 startRotation{0, 0};   // degrees, random in [x, y]
  Vector2 angularVelocity{0, 0}; // degrees per second, random in [x, y]
  Color startColor = Color::white();
  float gravityModifier = 0;     // × 9.81 units/s² towards -y
  int maxParticles = 1000;       // new particles beyond this are not born
  bool enableEmission = true;    // off: no new particles (rate and bursts); live ones finish their lives
  float rateOverTime = 10;       // particles per second
  std::vector<ParticleBurst> bursts;
  ParticleShape shape;
  bool sizeOverLifetimeEnabled = false;
  AnimationCurve sizeOverLifetime;   // factor of the start size over the normalised age 0..1
  bool colorOverLifetimeEnabled = false;
  Gradient colorOverLifetime;        // multiplies the start colour over the normalised age 0..1
  ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
  ParticleRenderSpace renderSpace = ParticleRenderSpace::World;
  float simulationSpeed = 1;
  bool useUnscaledTime = false;
  uint32_t randomSeed = 0;           // 0: seeded once from the object's instance id; else again at each Play
  // How particles look.
  Sprite* sprite = nullptr;          // null: a white square
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;

  template <class V> void Reflect(V& v) {
    v("duration", duration);
    v("looping", looping);
    v("playOnAwake", playOnAwake);
    v("startLifetime", startLifetime);
    v("startSpeed", startSpeed);
    v("startSize", startSize);
    v("startRotation", startRotation);
    v("angularVelocity", angularVelocity);
    v("startColor", startColor);
    v("gravityModifier", gravityModifier);
    v("maxParticles", maxParticles);
    v("enableEmission", enableEmission);
    v("rateOverTime", rateOverTime);
    v("bursts", bursts);
    v("shape", shape);
    v("sizeOverLifetimeEnabled", sizeOverLifetimeEnabled);
    v("sizeOverLifetime", sizeOverLifetime);
    v("colorOverLifetimeEnabled", colorOverLifetimeEnabled);
    v("colorOverLifetime", colorOverLifetime);
    v("simulationSpace", simulationSpace);
    v("renderSpace", renderSpace);
    v("simulationSpeed", simulationSpeed);
    v("useUnscaledTime", useUnscaledTime);
    v("randomSeed", randomSeed);
    v("sprite", sprite);
    v("sortingLayerName", sortingLayerName);
    v("sortingOrder", sortingOrder);
  }

  // ---- control ----
  // Starts (or restarts) emission from the beginning of a loop; live particles stay.
  void Play();
  // Stops emitting; live particles finish their lives unless `clear`.
  void Stop(bool clear = false);
  void Pause();    // freezes everything until Play
  void Clear();    // removes every live particle
  // Emits `count` particles now (even when emission is off or the system is stopped).
  void Emit(int count);
  // Moves the simulation on by `seconds` (what Update does each frame with the frame's time).
  void Simulate(float seconds);

  bool isPlaying() const { return playing_ && !paused_; }
  bool isPaused() const { return paused_; }
  // Playing, emission on, and within the loop (always for a looping system).
  bool isEmitting() const;
  // True while playing or while particles are alive.
  bool IsAlive() const { return isPlaying() || !live_.empty(); }
  int particleCount() const { return static_cast<int>(live_.size()); }
  float time() const { return loopTime_; }  // seconds into the current loop

  // ---- for the renderer ----
  // The live particles, oldest first; valid until the next Simulate/Emit/Clear.
  std::span<const Particle> particles() const { return {live_.data(), live_.size()}; }
  // A particle's position in world space (for a canvas system: the canvas's own space, as every UI element).
  Vector3 WorldPosition(const Particle& p) const;
  // A particle's size in world units (a Local system scales with its object).
  float WorldSize(const Particle& p) const;

  void Awake() override;
  void OnEnable() override;
  void Update() override;

private:
  void Reserve();
  void EmitOne();
  void EmitFromTimeline(float from, float to);

  std::vector<Particle> live_;
  hoist::RandomState random_;
  float loopTime_ = 0;
  float rateCarry_ = 0;
  bool playing_ = false;
  bool paused_ = false;
  bool seeded_ = false;
};
