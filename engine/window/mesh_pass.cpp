/*
 * Gathers what one view can see into draw items, then draws them in two rounds, solid surfaces
 * first and blended ones after. For each renderer Draw asks MeshFor for a GPU mesh, which comes
 * from the fixed primitives or, through Upload, from a cache that outlives the frame. AddSkin
 * appends a skinned renderer's matrices to one shared vector, and the item keeps an index into it,
 * because a pointer would dangle when the vector grows. Gathering has to finish before drawing
 * starts: the blended round needs its full list to sort.
 */
#include "engine/window/mesh_pass.h"

#include <algorithm>
#include <vector>

#include <glm/gtc/matrix_inverse.hpp>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/window/render_state.h"
#include "engine/window/shader_program.h"
#include "engine/window/shaders.h"
#include "engine/window/texture_library.h"

namespace engine {
namespace {

struct DrawItem {
  const GpuMesh* mesh;
  const Material* material;
  // Both chooses the round and becomes the alpha sent to the shader.
  float opacity;
  glm::mat4 model;  // rigid meshes; for skinned ones the main bone's matrix (depth, winding)
  float depth;
  int firstBone;  // into the frame's skin matrices; -1 for a rigid draw
  int boneCount;
};

}  // namespace

// MeshFor looks primitives up with at(), which throws for a shape not built here, so a new
// PrimitiveMesh value has to join this list as well.
MeshPass::MeshPass(ShaderProgram& program, TextureLibrary& textures)
    : program_(program), textures_(textures) {
  for (PrimitiveMesh primitive :
       {PrimitiveMesh::Box, PrimitiveMesh::Sphere, PrimitiveMesh::Capsule, PrimitiveMesh::Cylinder,
        PrimitiveMesh::Plane, PrimitiveMesh::Quad})
    primitives_.emplace(primitive, GpuMesh(BuildPrimitiveMesh(primitive)));
}

const GpuMesh& MeshPass::Upload(const Mesh& mesh) {
  // The address alone does not prove a hit. The stored reference must still point at this mesh and
  // the version must match, otherwise the GPU copy is rebuilt.
  auto found = uploaded_.find(&mesh);
  if (found != uploaded_.end()) {
    if (found->second.mesh.Get() == &mesh && found->second.version == mesh.version())
      return found->second.gpu;
    // The stale entry has to go first, since emplace leaves an existing key untouched.
    uploaded_.erase(found);
  }
  UploadedMesh entry{Ref<const Mesh>(&mesh), mesh.version(), GpuMesh(BuildAssetMesh(mesh))};
  return uploaded_.emplace(&mesh, std::move(entry)).first->second.gpu;
}

// A primitive takes precedence over a mesh asset; null means the renderer has nothing to draw.
const GpuMesh* MeshPass::MeshFor(const Renderer& renderer) {
  if (renderer.primitive() != PrimitiveMesh::None) return &primitives_.at(renderer.primitive());
  const Mesh* mesh = renderer.mesh();
  return mesh ? &Upload(*mesh) : nullptr;
}

// Needs a renderer with a mesh, which Draw ensures by calling MeshFor first. Both refusals return
// before bones_ is touched.
bool MeshPass::AddSkin(const SkinnedMeshRenderer& renderer) {
  const Mesh& mesh = *renderer.mesh();
  if (!mesh.skinned()) return false;
  if (static_cast<int>(mesh.bindPoses().size()) > shaders::kMaxSkinBones) {
    // insert reports true only for a mesh not yet in the set, which keeps the warning from
    // repeating every frame.
    if (reportedMeshes_.insert(&mesh).second)
      LogWarning("mesh '" + mesh.assetPath() + "' (on '" + renderer.gameObject().name() +
                 "') has " + std::to_string(mesh.bindPoses().size()) + " bones, more than the " +
                 std::to_string(shaders::kMaxSkinBones) +
                 " a draw can skin: drawn unposed at its renderer");
    return false;
  }
  renderer.SkinMatrices(skinScratch_);
  bones_.insert(bones_.end(), skinScratch_.begin(), skinScratch_.end());
  return true;
}

void MeshPass::Draw(const Scene& scene, const RenderView& view, const SceneLight& light) {
  // Drops the copies of freed meshes before any item points into the map. Later uploads may rehash
  // it, but an unordered_map keeps its elements in place, so the items' mesh pointers hold until
  // drawing ends.
  std::erase_if(uploaded_, [](const auto& entry) { return !entry.second.mesh; });
  bones_.clear();
  std::vector<DrawItem> opaque;
  std::vector<DrawItem> seeThrough;
  for (const Renderer* renderer : scene.FindObjectsOfType<Renderer>()) {
    if (!renderer->isActiveAndEnabled() || renderer->destroyRequested()) continue;
    if (!view.Sees(renderer->gameObject())) continue;
    const GpuMesh* mesh = MeshFor(*renderer);
    if (!mesh) continue;
    const Material* material = renderer->sharedMaterial();
    if (!material) material = &defaultMaterial_;
    // A material faded out all the way (an after-image at its end) is not drawn at all.
    const float opacity = material->opacity();
    if (opacity <= 0.0f) continue;
    DrawItem item{mesh, material, opacity, renderer->transform().localToWorldMatrix(), 0.0f, -1, 0};
    const auto* skinned = dynamic_cast<const SkinnedMeshRenderer*>(renderer);
    // A skinned renderer showing a primitive stays rigid: AddSkin would dereference a mesh that
    // MeshFor did not check in that case.
    if (skinned && renderer->primitive() == PrimitiveMesh::None) {
      const int first = static_cast<int>(bones_.size());
      if (AddSkin(*skinned)) {
        item.firstBone = first;
        item.boneCount = static_cast<int>(bones_.size()) - first;
        // A negative main bone falls back to the first of the run: with first 12 and mainBone -1
        // this reads bones_[12], with mainBone 3 bones_[15].
        item.model = bones_[first + std::max(skinned->mainBone(), 0)];
      }
    }
    // Column 3 is the translation, so an item is sorted by one point, not by its extent.
    item.depth = view.Depth(glm::vec3(item.model[3]));
    (opacity < 1.0f || material->additive() ? seeThrough : opaque).push_back(item);
  }
  // Farthest first, so nearer surfaces blend over what lies behind them; equal depths keep the
  // order in which they were gathered.
  std::stable_sort(seeThrough.begin(), seeThrough.end(),
                   [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });

  program_.Use();
  program_.Set("uViewProjection", view.viewProjection);
  program_.Set("uTexture", 0);
  program_.Set("uToLight", light.toLight);
  program_.Set("uLightColor", light.color);
  program_.Set("uAmbient", light.ambient);
  glActiveTexture(GL_TEXTURE0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);

  // Relies on clockwise front faces for ordinary transforms. A scale of (-1, 1, 1) has determinant
  // -1 and switches that item to counter-clockwise, without which culling would remove its outer
  // side.
  const auto drawAll = [&](const std::vector<DrawItem>& items) {
    for (const DrawItem& item : items) {
      const Material& material = *item.material;
      // A mirroring scale turns the winding over.
      glFrontFace(glm::determinant(glm::mat3(item.model)) < 0.0f ? GL_CCW : GL_CW);
      if (item.firstBone >= 0) {
        program_.Set("uSkinned", 1);
        program_.Set("uBones", &bones_[item.firstBone], item.boneCount);
      } else {
        program_.Set("uSkinned", 0);
        program_.Set("uModel", item.model);
        // The inverse transpose keeps normals perpendicular under uneven scale: scaling x by 2
        // scales the normal's x by 0.5.
        program_.Set("uNormalMatrix", glm::inverseTranspose(glm::mat3(item.model)));
      }
      const glm::vec2 scale = material.mainTextureScale();
      const glm::vec2 offset = material.mainTextureOffset();
      program_.Set("uUvTransform", glm::vec4(scale, offset));
      const Color color = material.color();
      // Alpha is the opacity that picked the round, not color.a.
      program_.Set("uColor", glm::vec4(color.r, color.g, color.b, item.opacity));
      if (material.additive())
        SetAdditiveBlending();
      else
        SetAlphaBlending();
      program_.Set("uLit", material.shader().starts_with("Unlit") ? 0.0f : 1.0f);
      // Without an emission colour a material does not glow.
      const Color emission = material.HasProperty(Material::kEmissionColor)
                                 ? material.GetColor(Material::kEmissionColor)
                                 : Color(0.0f, 0.0f, 0.0f);
      program_.Set("uEmission", glm::vec3(emission.r, emission.g, emission.b));
      glBindTexture(GL_TEXTURE_2D, textures_.MaterialTexture(material.mainTexture()).id());
      item.mesh->Draw();
    }
  };
  // With blending off, the blend function drawAll sets for each item has no effect in this round.
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  drawAll(opaque);
  glEnable(GL_BLEND);
  // Blended items are still tested against the solid depth but do not write their own, so they
  // cannot cut each other out.
  glDepthMask(GL_FALSE);
  drawAll(seeThrough);
  // Undoes what the last item may have left behind. The depth mask matters beyond drawing, as
  // glClear does not clear depth while it is off. Blending, depth testing and culling stay
  // enabled.
  SetAlphaBlending();
  glDepthMask(GL_TRUE);
  glFrontFace(GL_CW);
}

}  // namespace engine
