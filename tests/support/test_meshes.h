#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/render/mesh.h"

namespace testsupport {

// The positions and triangles of an axis-aligned box, four corners per face so each face is
// lit flat, every triangle wound outward.
struct BoxData {
  std::vector<glm::vec3> positions;
  std::vector<uint32_t> indices;
};

inline BoxData BoxCorners(glm::vec3 size, glm::vec3 center = glm::vec3(0.0f)) {
  BoxData box;
  const glm::vec3 half = size * 0.5f;
  for (int axis = 0; axis < 3; ++axis) {
    for (float side : {1.0f, -1.0f}) {
      const int u = (axis + 1) % 3;
      const int v = (axis + 2) % 3;
      const uint32_t first = static_cast<uint32_t>(box.positions.size());
      // Counter-clockwise seen from outside: (u, v) turns toward the face's normal.
      const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
      for (const auto& corner : corners) {
        glm::vec3 point = center;
        point[axis] += side * half[axis];
        point[u] += corner[0] * half[u];
        point[v] += corner[1] * half[v];
        box.positions.push_back(point);
      }
      const uint32_t quad[6] = {0, 1, 2, 0, 2, 3};
      const uint32_t flipped[6] = {0, 2, 1, 0, 3, 2};
      for (uint32_t index : side > 0 ? quad : flipped)
        box.indices.push_back(first + index);
    }
  }
  return box;
}

// A rigid box mesh.
inline void MakeBoxMesh(engine::Mesh& mesh, glm::vec3 size, glm::vec3 center = glm::vec3(0.0f)) {
  BoxData box = BoxCorners(size, center);
  auto problem = mesh.SetData(std::move(box.positions), std::move(box.indices));
  EXPECT_FALSE(problem) << problem->Describe();
}

// A skinned box that every vertex gives to bone 0, whose bind pose is `bind` (bone to mesh):
// `size` and `center` are in the bone's own space.
inline void MakeBoneBoxMesh(engine::Mesh& mesh, glm::vec3 size, glm::vec3 center,
                            const engine::BindPose& bind) {
  BoxData box = BoxCorners(size, center);
  for (glm::vec3& point : box.positions)
    point = bind.position + bind.quaternion() * point;
  std::vector<int> bones(box.positions.size(), 0);
  auto problem =
      mesh.SetData(std::move(box.positions), std::move(box.indices), {}, {}, bones, {bind});
  EXPECT_FALSE(problem) << problem->Describe();
}

// The fields of a mesh asset file for the same box.
inline nlohmann::json BoxMeshFields(glm::vec3 size) {
  BoxData box = BoxCorners(size);
  nlohmann::json fields;
  fields["positions"] = nlohmann::json::array();
  for (const glm::vec3& point : box.positions)
    fields["positions"].push_back({point.x, point.y, point.z});
  fields["indices"] = box.indices;
  return fields;
}

}  // namespace testsupport
