/*
 * Turns the decals a view can see into world-space quads and draws them in one flush. Draw
 * collects the quads in quads_, sorts them, then hands them to the shared sprite batch. quads_ is
 * emptied at the start of each call, and being a member it can reuse its storage from camera to
 * camera.
 */
#include "engine/window/decal_pass.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/render/decal_projector.h"
#include "engine/window/render_state.h"
#include "engine/window/render_view.h"
#include "engine/window/sprite_batch.h"
#include "engine/window/texture_library.h"

namespace engine {
namespace {

constexpr float kLift = 0.005f;  // metres towards the projector

}  // namespace

void DecalPass::Draw(const Scene& scene, const RenderView& view) {
  quads_.clear();
  for (const DecalProjector* decal : scene.FindObjectsOfType<DecalProjector>()) {
    if (!decal->isActiveAndEnabled() || decal->destroyRequested()) continue;
    const Material* material = decal->material();
    if (!material || !view.Sees(decal->gameObject())) continue;
    const Transform& at = decal->transform();
    // Forward points into the marked surface, so subtracting it lifts the quad off the wall.
    const glm::vec3 center = at.position() - at.forward() * kLift;
    const glm::vec3 right = at.right() * (decal->size().x * 0.5f);
    const glm::vec3 up = at.up() * (decal->size().y * 0.5f);
    Color color = material->color();
    color.a *= decal->fadeFactor();
    const glm::vec4 tint = ToVec4(color);
    const glm::vec2 scale = material->mainTextureScale();
    const glm::vec2 offset = material->mainTextureOffset();
    const auto corner = [&](float u, float v) {
      // Maps 0..1 to -1..1 times the half extents: with size.x = 2, u = 0 lands 1 m against
      // right() from the centre and u = 1 lands 1 m along it.
      return SpriteVertex{center + right * (u * 2.0f - 1.0f) + up * (v * 2.0f - 1.0f),
                          glm::vec2(u, v) * scale + offset, tint};
    };
    quads_.push_back({textures_.MaterialTexture(material->mainTexture()).id(),
                      {corner(0, 0), corner(1, 0), corner(1, 1), corner(0, 1)}});
  }
  // Grouped by texture, so a fight's blood, pools and bullet holes go out in a draw call each
  // however they interleave in the scene.
  std::stable_sort(quads_.begin(), quads_.end(),
                   [](const Quad& a, const Quad& b) { return a.texture < b.texture; });
  for (const Quad& quad : quads_)
    batch_.Quad(quad.texture, quad.corners[0], quad.corners[1], quad.corners[2], quad.corners[3]);
  FlushOntoSurfaces(batch_, program_, view.viewProjection, 4.0f);
}

}  // namespace engine
