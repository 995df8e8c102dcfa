#pragma once

#include "engine/window/gl_api.h"

#include "engine/window/primitive_meshes.h"

namespace engine {

// A triangle list uploaded once: positions at attribute 0, normals at 1, texture coordinates
// at 2, bone index at 3, tint at 4. It moves but never copies.
class GpuMesh {
 public:
  explicit GpuMesh(const MeshData& mesh);
  ~GpuMesh();
  GpuMesh(GpuMesh&& other) noexcept;
  GpuMesh& operator=(GpuMesh&&) = delete;
  GpuMesh(const GpuMesh&) = delete;
  GpuMesh& operator=(const GpuMesh&) = delete;

  void Draw() const;

 private:
  GLuint vertexArray_ = 0;
  GLuint buffer_ = 0;
  GLsizei count_ = 0;
};

}  // namespace engine
