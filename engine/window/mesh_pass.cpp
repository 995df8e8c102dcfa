#include "engine/window/mesh_pass.h"

#include <algorithm>
#include <vector>

#include <glm/gtc/matrix_inverse.hpp>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/window/render_state.h"
#include "engine/window/shader_program.h"
#include "engine/window/texture_library.h"

namespace engine {
namespace {

struct DrawItem {
  const GpuMesh* mesh;
  const Material* material;
  glm::mat4 model;
  float depth;
};

}  // namespace

MeshPass::MeshPass(ShaderProgram& program, TextureLibrary& textures)
    : program_(program), textures_(textures) {
  for (PrimitiveMesh primitive :
       {PrimitiveMesh::Box, PrimitiveMesh::Sphere, PrimitiveMesh::Capsule, PrimitiveMesh::Cylinder,
        PrimitiveMesh::Plane, PrimitiveMesh::Quad})
    primitives_.emplace(primitive, GpuMesh(BuildPrimitiveMesh(primitive)));
}

const GpuMesh* MeshPass::MeshFor(const Renderer& renderer) {
  if (renderer.primitive() != PrimitiveMesh::None) return &primitives_.at(renderer.primitive());
  const std::string& name = renderer.meshName();
  if (name.empty()) return nullptr;
  if (reportedMeshes_.insert(name).second)
    LogWarning("mesh '" + name + "' (on '" + renderer.gameObject().name() +
               "') has no mesh data in the window renderer: drawn as a unit box");
  return &primitives_.at(PrimitiveMesh::Box);
}

void MeshPass::Draw(const Scene& scene, const RenderView& view, const SceneLight& light) {
  std::vector<DrawItem> opaque;
  std::vector<DrawItem> seeThrough;
  for (const Renderer* renderer : scene.FindObjectsOfType<Renderer>()) {
    if (!renderer->isActiveAndEnabled() || renderer->destroyRequested()) continue;
    if (!view.Sees(renderer->gameObject())) continue;
    const GpuMesh* mesh = MeshFor(*renderer);
    if (!mesh) continue;
    const Material* material = renderer->sharedMaterial();
    if (!material) material = &defaultMaterial_;
    const glm::mat4 model = renderer->transform().localToWorldMatrix();
    DrawItem item{mesh, material, model, view.Depth(glm::vec3(model[3]))};
    (material->color().a < 1.0f ? seeThrough : opaque).push_back(item);
  }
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

  const auto drawAll = [&](const std::vector<DrawItem>& items) {
    for (const DrawItem& item : items) {
      const Material& material = *item.material;
      // A mirroring scale turns the winding over.
      glFrontFace(glm::determinant(glm::mat3(item.model)) < 0.0f ? GL_CCW : GL_CW);
      program_.Set("uModel", item.model);
      program_.Set("uNormalMatrix", glm::inverseTranspose(glm::mat3(item.model)));
      const glm::vec2 scale = material.mainTextureScale();
      const glm::vec2 offset = material.mainTextureOffset();
      program_.Set("uUvTransform", glm::vec4(scale, offset));
      const Color color = material.color();
      program_.Set("uColor", glm::vec4(color.r, color.g, color.b, color.a));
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
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  drawAll(opaque);
  glEnable(GL_BLEND);
  SetAlphaBlending();
  glDepthMask(GL_FALSE);
  drawAll(seeThrough);
  glDepthMask(GL_TRUE);
  glFrontFace(GL_CW);
}

}  // namespace engine
