#include "engine/window/primitive_meshes.h"

#include <string>

#include <gtest/gtest.h>

namespace engine::testing {
namespace {

struct Shape {
  PrimitiveMesh primitive;
  glm::vec3 halfExtents;
};

const Shape kShapes[] = {
    {PrimitiveMesh::Box, {0.5f, 0.5f, 0.5f}},     {PrimitiveMesh::Sphere, {0.5f, 0.5f, 0.5f}},
    {PrimitiveMesh::Capsule, {0.5f, 1.0f, 0.5f}}, {PrimitiveMesh::Cylinder, {0.5f, 1.0f, 0.5f}},
    {PrimitiveMesh::Plane, {5.0f, 0.0f, 5.0f}},   {PrimitiveMesh::Quad, {0.5f, 0.5f, 0.0f}},
};

TEST(PrimitiveMeshes, HaveTheEngineSizesAndOutwardWinding) {
  for (const Shape& shape : kShapes) {
    const std::string label(EnumName(shape.primitive));
    const MeshData mesh = BuildPrimitiveMesh(shape.primitive);
    ASSERT_FALSE(mesh.empty()) << label;
    ASSERT_EQ(mesh.size() % 3, 0u) << label;
    glm::vec3 low(1e9f);
    glm::vec3 high(-1e9f);
    for (size_t i = 0; i < mesh.size(); i += 3) {
      const glm::vec3 a = mesh[i].position;
      const glm::vec3 b = mesh[i + 1].position;
      const glm::vec3 c = mesh[i + 2].position;
      const glm::vec3 face = glm::cross(b - a, c - a);
      // Every shape here is convex, so outward means away from the centre; flat shapes have
      // their centre in their plane and face along their normal.
      const glm::vec3 out = (a + b + c) / 3.0f + mesh[i].normal;
      EXPECT_GT(glm::dot(face, out), 0.0f) << label << " triangle " << i / 3;
      for (size_t k = i; k < i + 3; ++k) {
        EXPECT_NEAR(glm::length(mesh[k].normal), 1.0f, 1e-4f) << label;
        EXPECT_GE(mesh[k].uv.x, 0.0f) << label;
        EXPECT_LE(mesh[k].uv.y, 1.0f) << label;
        low = glm::min(low, mesh[k].position);
        high = glm::max(high, mesh[k].position);
      }
    }
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(high[axis], shape.halfExtents[axis], 1e-4f) << label << " axis " << axis;
      EXPECT_NEAR(low[axis], -shape.halfExtents[axis], 1e-4f) << label << " axis " << axis;
    }
  }
  EXPECT_TRUE(BuildPrimitiveMesh(PrimitiveMesh::None).empty());
}

// Seen from in front (from -Z, the side a camera looking along +Z sees), u grows to the right
// and v upwards, so textures are neither mirrored nor upside down.
TEST(PrimitiveMeshes, QuadTextureRunsRightAndUpAsSeenFromItsFront) {
  for (const MeshVertex& vertex : BuildPrimitiveMesh(PrimitiveMesh::Quad)) {
    EXPECT_FLOAT_EQ(vertex.uv.x, vertex.position.x + 0.5f);
    EXPECT_FLOAT_EQ(vertex.uv.y, vertex.position.y + 0.5f);
    EXPECT_EQ(vertex.normal, glm::vec3(0, 0, -1));
  }
}

}  // namespace
}  // namespace engine::testing
