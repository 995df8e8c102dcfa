#include "engine/window/shadow_pass.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/scene.h"
#include "engine/render/blob_shadow.h"
#include "engine/window/render_state.h"
#include "engine/window/render_view.h"
#include "engine/window/shader_program.h"
#include "engine/window/sprite_batch.h"

namespace engine {
namespace {

constexpr int kDiscPixels = 32;
constexpr float kShadowLift = 0.01f;  // metres along the ground's normal

// Black, solid over the middle half and falling off smoothly to nothing at the rim: seen from
// eye height a disc on the ground is a thin ellipse, and a soft middle would vanish.
Texture SoftDisc() {
  std::vector<uint8_t> rgba(static_cast<size_t>(kDiscPixels * kDiscPixels * 4), 0);
  for (int y = 0; y < kDiscPixels; ++y) {
    for (int x = 0; x < kDiscPixels; ++x) {
      const float dx = (x + 0.5f) / kDiscPixels * 2.0f - 1.0f;
      const float dy = (y + 0.5f) / kDiscPixels * 2.0f - 1.0f;
      const float d = std::sqrt(dx * dx + dy * dy);
      const float edge = std::clamp((d - 0.45f) / 0.55f, 0.0f, 1.0f);
      const float t = 1.0f - edge * edge * (3.0f - 2.0f * edge);
      rgba[static_cast<size_t>((y * kDiscPixels + x) * 4 + 3)] =
          static_cast<uint8_t>(255.0f * t + 0.5f);
    }
  }
  return Texture::FromRgba(rgba.data(), kDiscPixels, kDiscPixels, TextureWrap::Clamp, false);
}

}  // namespace

ShadowPass::ShadowPass(ShaderProgram& program, SpriteBatch& batch)
    : program_(program), batch_(batch), disc_(SoftDisc()) {}

void ShadowPass::Draw(const Scene& scene, const RenderView& view) {
  for (const BlobShadow* shadow : scene.FindObjectsOfType<BlobShadow>()) {
    // Not culled by the object's layer: the shadow lies on the ground, which the camera sees
    // even where it leaves out the bodies that cast it (a ragdoll's hips, say).
    if (!shadow->isActiveAndEnabled() || !shadow->visible()) continue;
    const glm::vec3 normal = shadow->groundNormal();
    // Any two directions across the ground.
    const glm::vec3 helper =
        std::fabs(normal.y) < 0.9f ? glm::vec3(0.0f, 1.0f, 0.0f) : glm::vec3(1.0f, 0.0f, 0.0f);
    const glm::vec3 across = glm::normalize(glm::cross(helper, normal)) * shadow->radius();
    const glm::vec3 along = glm::normalize(glm::cross(normal, across)) * shadow->radius();
    const glm::vec3 center = shadow->groundPoint() + normal * kShadowLift;
    const glm::vec4 tint(1.0f, 1.0f, 1.0f, shadow->strength());
    const auto corner = [&](float u, float v) {
      return SpriteVertex{center + across * (u * 2.0f - 1.0f) + along * (v * 2.0f - 1.0f),
                          glm::vec2(u, v), tint};
    };
    batch_.Quad(disc_.id(), corner(0, 0), corner(1, 0), corner(1, 1), corner(0, 1));
  }
  FlushOntoSurfaces(batch_, program_, view.viewProjection, 2.0f);
}

}  // namespace engine
