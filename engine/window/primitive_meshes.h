#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/render/renderer.h"

namespace engine {

struct MeshVertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f};
  glm::vec2 uv{0.0f};
  float bone = 0.0f;      // which skin matrix moves the vertex; primitives never skin
  glm::vec4 color{1.0f};  // multiplies the material's colour
};

// A triangle list. Every triangle (a, b, c) has (b - a) x (c - a) along its outward normal;
// the engine's camera mirrors Z, so front faces reach the screen clockwise.
using MeshData = std::vector<MeshVertex>;

// A built-in shape (BuildPrimitiveShape, which sizes and lays out each one) ready to upload.
MeshData BuildPrimitiveMesh(PrimitiveMesh primitive);

// A mesh asset as a triangle list, each vertex carrying its bone (0 for a rigid mesh).
MeshData BuildAssetMesh(const Mesh& mesh);

}  // namespace engine
