#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/render/renderer.h"

namespace engine {

struct ShapeVertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f};
  glm::vec2 uv{0.0f};
};

// A triangle list. Every triangle (a, b, c) has (b - a) x (c - a) along its outward normal;
// the engine's camera mirrors Z, so front faces reach the screen clockwise.
using ShapeTriangles = std::vector<ShapeVertex>;

// The built-in shapes with the engine's sizes: box 1 x 1 x 1; sphere of diameter 1; capsule and
// cylinder of diameter 1 and height 2 along Y (as their colliders' defaults); plane 10 x 10
// facing +Y; quad 1 x 1 facing -Z. Texture coordinates run 0..1 across each face, with v up and
// u to the right as seen from outside, so a texture is never mirrored. None gives no triangles.
// The window draws these, and static batches merge them, so both show the same surface.
ShapeTriangles BuildPrimitiveShape(PrimitiveMesh primitive);

}  // namespace engine
