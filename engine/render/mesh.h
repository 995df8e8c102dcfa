#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/asset.h"
#include "engine/core/type_registry.h"

namespace engine {

// A bone's pose in the mesh's space at bind time (bone to mesh). The rotation is authored as a
// unit quaternion [x, y, z, w] and kept as written, so a file with a rotation that is not unit
// is refused rather than quietly normalised.
struct BindPose {
  ENGINE_TYPE(BindPose);
  glm::vec3 position{0.0f};
  glm::vec4 rotation{0.0f, 0.0f, 0.0f, 1.0f};  // x, y, z, w

  glm::quat quaternion() const { return glm::quat(rotation.w, rotation.x, rotation.y, rotation.z); }
  // Mesh space to the bone's space.
  glm::mat4 inverseMatrix() const;
};

// Where a mesh's data is unusable: the field, the element within it (-1 for the whole field),
// the member of that element ("" for all of it) and what is wrong.
struct MeshProblem {
  std::string field;
  int index = -1;
  std::string member;
  std::string message;

  // "bindPoses/2/rotation: ..."
  std::string Describe() const;
};

// A triangle mesh asset (metres, Y up, +Z forward). `positions` are in mesh space; every
// triangle (a, b, c) of `indices` has (b - a) x (c - a) pointing outward. `normals` are one per
// position, or computed flat at load when none are authored; `uvs` are one per position or
// none (all zero). A skinned mesh gives each position one bone: `boneIndices[v]` indexes the
// SkinnedMeshRenderer's `bones` and `bindPoses`, and the vertex is drawn at
// boneWorld[i] * inverse(bindPoses[i]) * position.
class Mesh : public Asset {
  ENGINE_TYPE(Mesh);

  Mesh() = default;

  // Replaces the data of a mesh built in code, its tints cleared. Fails like a load would,
  // without changing the mesh; missing normals are computed.
  std::optional<MeshProblem> SetData(std::vector<glm::vec3> positions,
                                     std::vector<uint32_t> indices,
                                     std::vector<glm::vec3> normals = {},
                                     std::vector<glm::vec2> uvs = {},
                                     std::vector<int> boneIndices = {},
                                     std::vector<BindPose> bindPoses = {});

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::vector<glm::vec3>& positions() const { return positions_; }
  const std::vector<glm::vec3>& normals() const { return normals_; }
  // One per position, or empty.
  const std::vector<glm::vec2>& uvs() const { return uvs_; }
  const std::vector<uint32_t>& indices() const { return indices_; }
  // One per position, or empty for a rigid mesh.
  const std::vector<int>& boneIndices() const { return boneIndices_; }
  const std::vector<BindPose>& bindPoses() const { return bindPoses_; }
  bool skinned() const { return !boneIndices_.empty(); }
  // Tints multiplying the material's colour, one per position, or empty for none (white): a
  // mesh merged from parts of several colours carries each part's colour on its vertices.
  const std::vector<glm::vec4>& colors() const { return colors_; }
  // Fails, leaving the tints as they were, unless there is one per position (or none).
  std::optional<MeshProblem> SetColors(std::vector<glm::vec4> colors);
  // The bone most vertices follow (the lowest of equals); -1 for a rigid mesh.
  int mainBone() const { return mainBone_; }
  int vertexCount() const { return static_cast<int>(positions_.size()); }
  int triangleCount() const { return static_cast<int>(indices_.size() / 3); }

  // Changes to the data count up, so a renderer knows to upload the mesh again.
  uint64_t version() const { return version_; }

  void FinishLoad(LoadContext& context) override;

 private:
  // The first problem of the current data, if any; with none, fills in missing normals and
  // finds the main bone.
  std::optional<MeshProblem> Check();

  std::string name_;
  std::vector<glm::vec3> positions_;
  std::vector<glm::vec3> normals_;
  std::vector<glm::vec2> uvs_;
  std::vector<uint32_t> indices_;
  std::vector<int> boneIndices_;
  std::vector<BindPose> bindPoses_;
  std::vector<glm::vec4> colors_;
  int mainBone_ = -1;
  uint64_t version_ = 0;
};
ENGINE_REGISTER(Mesh)

// Normals from the triangles: each position gets the area-weighted mean of the faces that use it,
// so a mesh whose triangles share no positions is lit flat, face by face. A position no triangle
// uses gets +Y.
std::vector<glm::vec3> FaceNormals(const std::vector<glm::vec3>& positions,
                                   const std::vector<uint32_t>& indices);

}  // namespace engine
