/*
 * Simulates particle effects one time step after another. Each Simulate ages and moves the live
 * particles before it emits, so a new particle first ages in the following step. Emission walks
 * time_ through cycles and turns the rate and the bursts into Spawn calls; Emit goes to Spawn
 * directly. When a cycle ends without looping, emitting_ falls first and playing_ follows once the
 * last particle is gone.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/math/random.h"
#include "engine/render/particle_simulation.h"

namespace engine {
namespace {

// A cycle shorter than this counts as this long, so a zero duration cannot spin.
constexpr float kShortestCycle = 1e-3f;

}  // namespace

void ParticleSystem::OnEnable() {
  scene().GetSystem<ParticleSimulation>().Add(*this);
  // StartCycle acts on this system alone, where Play would also start those of the children.
  if (playOnAwake_) StartCycle();
}

void ParticleSystem::OnDisable() {
  if (auto* simulation = scene().FindSystem<ParticleSimulation>()) simulation->Remove(*this);
  Stop(false, true);
}

std::vector<ParticleSystem*> ParticleSystem::Family(bool withChildren) {
  if (!withChildren) return {this};
  return gameObject().GetComponentsInChildren<ParticleSystem>(true);
}

void ParticleSystem::Play(bool withChildren) {
  for (ParticleSystem* system : Family(withChildren))
    if (!system->emitting_) system->StartCycle();
}

// Restarts the cycle and drops the owed fraction, but keeps the live particles, which still count
// towards maxParticles_.
void ParticleSystem::StartCycle() {
  playing_ = true;
  emitting_ = true;
  time_ = 0.0f;
  emissionDebt_ = 0.0;
  cycleStartPending_ = true;
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
  for (ParticleSystem* system : Family(withChildren)) {
    system->playing_ = false;
    system->emitting_ = false;
    if (clear) system->particles_.clear();
  }
}

void ParticleSystem::Clear(bool withChildren) {
  for (ParticleSystem* system : Family(withChildren))
    system->particles_.clear();
}

void ParticleSystem::Emit(int count) {
  Spawn(count);
}

void ParticleSystem::Simulate(float seconds) {
  seconds = std::max(seconds, 0.0f);
  AgeParticles(seconds);
  if (emitting_) EmitOverTime(seconds);
  if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::AgeParticles(float seconds) {
  glm::vec3 gravity(0.0f, -kGravity * gravityModifier_, 0.0f);
  // Local particles move in emitter space, so world down is turned into that space; otherwise a
  // tilted emitter would tilt their fall.
  if (simulationSpace_ == ParticleSimulationSpace::Local)
    gravity = transform().InverseTransformDirection(gravity);
  // A dead particle is overwritten by the last one, so order is not kept. The index stays put
  // because the particle moved into slot i has not been aged yet.
  for (size_t i = 0; i < particles_.size();) {
    Particle& particle = particles_[i];
    particle.age += seconds;
    if (particle.age >= particle.lifetime) {
      particle = particles_.back();
      particles_.pop_back();
      continue;
    }
    // Velocity changes before position: from rest with gravityModifier_ 1, a 0.1 s step gives
    // -0.981 m/s and a drop of 0.0981 m.
    particle.velocity += gravity * seconds;
    particle.position += particle.velocity * seconds;
    if (colorOverLifetime_)
      particle.color = Lerp(startColor_, endColor_, particle.age / particle.lifetime);
    ++i;
  }
}

void ParticleSystem::EmitOverTime(float seconds) {
  const float cycle = std::max(duration_, kShortestCycle);
  float remaining = seconds;
  // Splits the step at cycle ends. With a 1 s cycle, time_ at 0.95 and a step of 0.1, the passes
  // cover 0.95 to 1.0 and 0 to 0.05. A looping step that ends exactly on the boundary still makes
  // a zero-length pass, which fires the bursts at time 0.
  while (true) {
    const float from = std::min(time_, cycle);
    const float to = std::min(from + remaining, cycle);
    // At 10 per second and steps of 0.016 s the debt grows by 0.16; the seventh step reaches 1.12,
    // spawns one and carries 0.12 over.
    emissionDebt_ += static_cast<double>(emissionRate_) * (to - from);
    const int due = static_cast<int>(std::floor(emissionDebt_));
    emissionDebt_ -= due;
    Spawn(due);
    EmitBursts(from, to);
    remaining -= to - from;
    time_ = to;
    if (time_ < cycle) return;
    if (!loop_) {
      emitting_ = false;
      return;
    }
    // The next cycle starts now: its bursts at the first instant fire in this step.
    time_ = 0.0f;
    cycleStartPending_ = true;
  }
}

void ParticleSystem::EmitBursts(float from, float to) {
  const bool includeFrom = cycleStartPending_;
  cycleStartPending_ = false;
  for (const ParticleBurst& burst : bursts_) {
    // The window excludes from and includes to, so a burst on the border of two steps fires once.
    // Only the first window of a cycle includes its start.
    const bool reached = burst.time > from || (includeFrom && burst.time == from);
    if (reached && burst.time <= to) Spawn(burst.count);
  }
}

void ParticleSystem::Spawn(int count) {
  if (count <= 0) return;
  Random& random = this->random();
  const Transform& emitter = transform();
  const bool world = simulationSpace_ == ParticleSimulationSpace::World;
  const float spread = std::tan(glm::radians(std::clamp(shapeAngle_, 0.0f, 89.0f)));
  // Particles beyond the cap are dropped, not postponed.
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles_; ++i) {
    glm::vec3 position(0.0f);
    glm::vec3 direction(0.0f, 0.0f, 1.0f);
    if (shape_ == ParticleShape::Cone) {
      const glm::vec2 disc = random.InsideUnitCircle();
      position = glm::vec3(disc * shapeRadius_, 0.0f);
      // At 25 degrees spread is about 0.466, so a particle from the rim leaves at 25 degrees and
      // one from half the radius at about 13.
      direction = glm::normalize(glm::vec3(disc * spread, 1.0f));
    } else {
      const glm::vec3 ball = random.InsideUnitSphere();
      position = ball * shapeRadius_;
      // A point almost at the centre has no usable direction and keeps +Z.
      if (glm::dot(ball, ball) > 1e-12f) direction = glm::normalize(ball);
    }
    Particle particle;
    // The lower bound keeps the division by lifetime in AgeParticles valid.
    particle.lifetime = std::max(startLifetime_.Pick(random), 1e-4f);
    const float speed = startSpeed_.Pick(random);
    particle.size = startSize_.Pick(random);
    particle.color = startColor_;
    particle.position = world ? emitter.TransformPoint(position) : position;
    particle.velocity = (world ? emitter.TransformDirection(direction) : direction) * speed;
    particles_.push_back(particle);
  }
}

}  // namespace engine

namespace engine {

void ParticleBurst::Reflect(::engine::TypeBuilder<ParticleBurst>& type) {
  type.Field("time", &ParticleBurst::time).Field("count", &ParticleBurst::count);
}

}  // namespace engine

namespace engine {

void ParticleSystem::Reflect(::engine::TypeBuilder<ParticleSystem>& type) {
  type.Field("duration", &ParticleSystem::duration_)
      .Field("loop", &ParticleSystem::loop_)
      .Field("startLifetime", &ParticleSystem::startLifetime_)
      .Field("startSpeed", &ParticleSystem::startSpeed_)
      .Field("startSize", &ParticleSystem::startSize_)
      .Field("startColor", &ParticleSystem::startColor_)
      .Field("colorOverLifetime", &ParticleSystem::colorOverLifetime_)
      .Field("endColor", &ParticleSystem::endColor_)
      .Field("gravityModifier", &ParticleSystem::gravityModifier_)
      .Field("simulationSpace", &ParticleSystem::simulationSpace_)
      .Field("playOnAwake", &ParticleSystem::playOnAwake_)
      .Field("maxParticles", &ParticleSystem::maxParticles_)
      .Field("emissionRate", &ParticleSystem::emissionRate_)
      .Field("bursts", &ParticleSystem::bursts_)
      .Field("shape", &ParticleSystem::shape_)
      .Field("shapeAngle", &ParticleSystem::shapeAngle_)
      .Field("shapeRadius", &ParticleSystem::shapeRadius_)
      .Field("material", &ParticleSystem::material_);
}

}  // namespace engine
