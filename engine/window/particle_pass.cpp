/*
 * Turns live particles into camera-facing quads and sends them through a shared sprite batch. Draw
 * sorts the systems by depth, then the particles within each, and adds their quads in that order.
 * The blend mode is GL state and not part of a quad, so the batch is flushed whenever the mode
 * changes between systems and once more at the end.
 */
#include "engine/window/particle_pass.h"

#include <algorithm>
#include <vector>

#include "engine/core/scene.h"
#include "engine/render/particle_system.h"
#include "engine/window/render_state.h"
#include "engine/window/render_view.h"
#include "engine/window/sprite_batch.h"
#include "engine/window/texture_library.h"

namespace engine {
namespace {

// A particle ready to draw: center in world space, color already tinted.
struct Billboard {
  glm::vec3 center;
  float size;
  Color color;
  float depth;
};

Color Multiply(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace

void ParticlePass::Draw(const Scene& scene, const RenderView& view) {
  std::vector<const ParticleSystem*> systems;
  for (const ParticleSystem* system : scene.FindObjectsOfType<ParticleSystem>())
    if (system->isActiveAndEnabled() && !system->destroyRequested() &&
        system->particleCount() > 0 && view.Sees(system->gameObject()))
      systems.push_back(system);
  if (systems.empty()) return;
  // Each system is placed by its transform's position alone, so the particles of two overlapping
  // systems are not interleaved.
  std::stable_sort(systems.begin(), systems.end(), [&](const auto* a, const auto* b) {
    return view.Depth(a->transform().position()) > view.Depth(b->transform().position());
  });

  glEnable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  // Solid surfaces still hide particles, but particles do not write depth and so do not clip one
  // another.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  std::vector<Billboard> billboards;
  // Systems go out together until the blending changes: neighbours with one texture share a
  // draw call.
  bool pendingAdditive = false;
  for (const ParticleSystem* system : systems) {
    const Material* material = system->material();
    const Color tint = material ? material->color() : Color::White();
    const GLuint texture = material && !material->mainTexture().empty()
                               ? textures_.MaterialTexture(material->mainTexture()).id()
                               : textures_.spot().id();
    // Local particles are carried to the world by the system's matrix; others are already there.
    // Only the position is transformed, so the system's scale does not change a particle's size.
    const bool local = system->simulationSpace() == ParticleSimulationSpace::Local;
    const glm::mat4 toWorld = system->transform().localToWorldMatrix();

    const bool additive = material && material->additive();
    // Has to run before pendingAdditive changes, because the waiting quads belong to the old mode.
    // For systems alpha, alpha, additive, the first two go out here together and the third in the
    // final flush.
    if (additive != pendingAdditive && !batch_.empty()) Flush(pendingAdditive, view);
    pendingAdditive = additive;

    billboards.clear();
    for (const Particle& particle : system->particles()) {
      const glm::vec3 center =
          local ? glm::vec3(toWorld * glm::vec4(particle.position, 1.0f)) : particle.position;
      billboards.push_back(
          {center, particle.size, Multiply(particle.color, tint), view.Depth(center)});
    }
    std::stable_sort(billboards.begin(), billboards.end(),
                     [](const Billboard& a, const Billboard& b) { return a.depth > b.depth; });
    for (const Billboard& b : billboards) {
      // Half the size to either side of the center: a size of 2 reaches 1 unit each way.
      const glm::vec3 right = view.right * (b.size * 0.5f);
      const glm::vec3 up = view.up * (b.size * 0.5f);
      const glm::vec4 color = ToVec4(b.color);
      batch_.Quad(texture, {b.center - right - up, {0, 0}, color},
                  {b.center + right - up, {1, 0}, color}, {b.center + right + up, {1, 1}, color},
                  {b.center - right + up, {0, 1}, color});
    }
  }
  // The last run of systems has no mode change after it to send it out.
  Flush(pendingAdditive, view);
  glDepthMask(GL_TRUE);
}

void ParticlePass::Flush(bool additive, const RenderView& view) {
  if (additive)
    SetAdditiveBlending();
  else
    SetAlphaBlending();
  batch_.Flush(program_, view.viewProjection);
}

}  // namespace engine
