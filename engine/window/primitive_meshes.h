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

// The built-in shapes with the engine's sizes: box 1 x 1 x 1; sphere of diameter 1; capsule and
// cylinder of diameter 1 and height 2 along Y (as their colliders' defaults); plane 10 x 10
// facing +Y; quad 1 x 1 facing -Z. Texture coordinates run 0..1 across each face, with v up and
// u to the right as seen from outside, so a texture is never mirrored. None gives no triangles.
MeshData BuildPrimitiveMesh(PrimitiveMesh primitive);

// A mesh asset as a triangle list, each vertex carrying its bone (0 for a rigid mesh).
MeshData BuildAssetMesh(const Mesh& mesh);

}  // namespace engine
