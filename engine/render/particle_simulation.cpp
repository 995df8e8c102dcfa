/*
 * Steps every registered particle system by the same scaled clock delta, read once per late
 * update.
 */
#include "engine/render/particle_simulation.h"

#include "engine/core/scene.h"
#include "engine/render/particle_system.h"

namespace engine {

void ParticleSimulation::OnLateUpdate() {
  const float seconds = scene_.clock().deltaTime();
  systems_.ForEach([seconds](ParticleSystem& system) { system.Simulate(seconds); });
}

}  // namespace engine
