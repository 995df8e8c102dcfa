#pragma once

#include <map>
#include <string>
#include <unordered_set>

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
// built once; a mesh asset name has no mesh data here and draws as a unit box, reported once
// per name. Skinned meshes draw at their object's transform, unposed. Shaders whose name starts
// with "Unlit" skip lighting.
class MeshPass {
 public:
  MeshPass(ShaderProgram& program, TextureLibrary& textures);

  void Draw(const Scene& scene, const RenderView& view, const SceneLight& light);

 private:
  const GpuMesh* MeshFor(const Renderer& renderer);

  ShaderProgram& program_;
  TextureLibrary& textures_;
  std::map<PrimitiveMesh, GpuMesh> primitives_;
  std::unordered_set<std::string> reportedMeshes_;
  Material defaultMaterial_;
};

}  // namespace engine
