#pragma once

#include <map>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/window/gpu_mesh.h"
#include "engine/window/render_view.h"

namespace engine {

class Scene;
class ShaderProgram;
class TextureLibrary;

// Draws every enabled MeshRenderer and SkinnedMeshRenderer the camera sees: opaque ones first,
// then see-through ones (main colour alpha below 1) back to front with blending. Primitives are
// built once, a mesh asset when it is first drawn (again when its data changes). A skinned mesh
// is skinned on the GPU: each draw hands the shader one matrix per bone, and the vertices carry
// their bone index. A skinned mesh with more bones than the shader takes is reported once and
// drawn at its renderer's transform. Shaders whose name starts with "Unlit" skip lighting.
class MeshPass {
 public:
  MeshPass(ShaderProgram& program, TextureLibrary& textures);

  void Draw(const Scene& scene, const RenderView& view, const SceneLight& light);

 private:
  struct UploadedMesh {
    Ref<const Mesh> mesh;  // tells a freed mesh from a new one at the same address
    uint64_t version = 0;
    GpuMesh gpu;
  };

  const GpuMesh* MeshFor(const Renderer& renderer);
  const GpuMesh& Upload(const Mesh& mesh);
  // Appends the skin matrices of a skinned renderer to bones_; false when it draws rigidly.
  bool AddSkin(const SkinnedMeshRenderer& renderer);

  ShaderProgram& program_;
  TextureLibrary& textures_;
  std::map<PrimitiveMesh, GpuMesh> primitives_;
  std::unordered_map<const Mesh*, UploadedMesh> uploaded_;
  std::unordered_set<const Mesh*> reportedMeshes_;
  std::vector<glm::mat4> bones_;  // this frame's skin matrices, one run per skinned draw
  std::vector<glm::mat4> skinScratch_;
  Material defaultMaterial_;
};

}  // namespace engine
