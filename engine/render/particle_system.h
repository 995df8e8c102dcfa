#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/enum_table.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/render/material.h"
#include "engine/render/value_range.h"

namespace engine {

// Local: particles live in the emitter's space and move with it (a muzzle flash on a gun).
// World: once emitted they stay where the world put them (smoke, blood).
enum class ParticleSimulationSpace { Local, World };
ENGINE_ENUM(ParticleSimulationSpace, Local, World)

// Cone: from a disc of `shapeRadius` across the emitter's X and Y, heading along +Z and spread
// outwards up to `shapeAngle` degrees at the rim. Sphere: from inside a ball of `shapeRadius`,
// heading away from its centre.
enum class ParticleShape { Cone, Sphere };
ENGINE_ENUM(ParticleShape, Cone, Sphere)

// `count` particles at once, `time` seconds into each cycle.
struct ParticleBurst {
  ENGINE_TYPE(ParticleBurst);
  float time = 0.0f;
  int count = 1;
};

// One live particle, in the system's simulation space.
struct Particle {
  glm::vec3 position{0.0f};
  glm::vec3 velocity{0.0f};
  float age = 0.0f;
  float lifetime = 1.0f;
  float size = 1.0f;
  Color color;
};

// A simple particle effect. While playing it emits `emissionRate` particles a second and its
// bursts, in cycles of `duration` seconds, one cycle unless it loops. Every particle starts with
// a lifetime, speed, size and colour drawn from the start values with the scene's random
// generator, falls by `gravityModifier` times the world's gravity, optionally fades from the
// start colour to `endColor`, and dies at the end of its lifetime. The scene's
// ParticleSimulation advances every enabled system in game time after LateUpdate.
//
// isPlaying holds from Play until Stop, or for a single cycle until its last particle died;
// isEmitting until the cycle ends. Activating the object plays it when `playOnAwake` is set;
// deactivating it stops it and clears its particles. Play, Stop and Clear act on the systems
// of the child objects as well unless told otherwise, so one call drives a composed effect.
class ParticleSystem : public Component {
  ENGINE_TYPE(ParticleSystem);

  static constexpr float kGravity = 9.81f;  // metres per second squared, downwards along -Y

  // Starts a new cycle unless one is emitting; particles still alive carry on.
  void Play(bool withChildren = true);
  // Ends emission; the live particles die out unless `clear` removes them at once.
  void Stop(bool withChildren = true, bool clear = false);
  void Clear(bool withChildren = true);
  // Emits `count` particles now, whether or not the system plays.
  void Emit(int count);
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  bool isStopped() const { return !playing_ && particles_.empty(); }
  // Playing or with particles left.
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  // Seconds into the current cycle.
  float time() const { return time_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }

  // One simulation step of `seconds`; the ParticleSimulation calls it each frame.
  void Simulate(float seconds);

  float duration() const { return duration_; }
  void SetDuration(float seconds) { duration_ = seconds; }
  bool loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  ValueRange startLifetime() const { return startLifetime_; }
  void SetStartLifetime(ValueRange seconds) { startLifetime_ = seconds; }
  ValueRange startSpeed() const { return startSpeed_; }
  void SetStartSpeed(ValueRange speed) { startSpeed_ = speed; }
  ValueRange startSize() const { return startSize_; }
  void SetStartSize(ValueRange size) { startSize_ = size; }
  Color startColor() const { return startColor_; }
  void SetStartColor(Color color) { startColor_ = color; }
  bool colorOverLifetime() const { return colorOverLifetime_; }
  void SetColorOverLifetime(bool fade) { colorOverLifetime_ = fade; }
  Color endColor() const { return endColor_; }
  void SetEndColor(Color color) { endColor_ = color; }
  float gravityModifier() const { return gravityModifier_; }
  void SetGravityModifier(float modifier) { gravityModifier_ = modifier; }
  ParticleSimulationSpace simulationSpace() const { return simulationSpace_; }
  void SetSimulationSpace(ParticleSimulationSpace space) { simulationSpace_ = space; }
  bool playOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
  int maxParticles() const { return maxParticles_; }
  void SetMaxParticles(int count) { maxParticles_ = count; }
  float emissionRate() const { return emissionRate_; }
  void SetEmissionRate(float perSecond) { emissionRate_ = perSecond; }
  const std::vector<ParticleBurst>& bursts() const { return bursts_; }
  void SetBursts(std::vector<ParticleBurst> bursts) { bursts_ = std::move(bursts); }
  ParticleShape shape() const { return shape_; }
  void SetShape(ParticleShape shape) { shape_ = shape; }
  float shapeAngle() const { return shapeAngle_; }
  void SetShapeAngle(float degrees) { shapeAngle_ = degrees; }
  float shapeRadius() const { return shapeRadius_; }
  void SetShapeRadius(float radius) { shapeRadius_ = radius; }
  Material* material() const { return material_.Get(); }
  void SetMaterial(Material* material) { material_ = Ref<Material>(material); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<ParticleSystem*> Family(bool withChildren);
  void StartCycle();
  void AgeParticles(float seconds);
  void EmitOverTime(float seconds);
  void EmitBursts(float from, float to);
  void Spawn(int count);

  float duration_ = 5.0f;
  bool loop_ = true;
  ValueRange startLifetime_{5.0f};
  ValueRange startSpeed_{5.0f};
  ValueRange startSize_{1.0f};
  Color startColor_ = Color::White();
  bool colorOverLifetime_ = false;
  Color endColor_ = Color::White().WithAlpha(0.0f);
  float gravityModifier_ = 0.0f;
  ParticleSimulationSpace simulationSpace_ = ParticleSimulationSpace::Local;
  bool playOnAwake_ = true;
  int maxParticles_ = 1000;
  float emissionRate_ = 10.0f;
  std::vector<ParticleBurst> bursts_;
  ParticleShape shape_ = ParticleShape::Cone;
  float shapeAngle_ = 25.0f;
  float shapeRadius_ = 1.0f;
  Ref<Material> material_;

  bool playing_ = false;
  bool emitting_ = false;
  float time_ = 0.0f;
  bool cycleStartPending_ = false;  // bursts at the cycle's first instant are still due
  double emissionDebt_ = 0.0;       // fraction of a particle owed by the emission rate
  std::vector<Particle> particles_;
};
ENGINE_REGISTER(ParticleSystem)

}  // namespace engine
