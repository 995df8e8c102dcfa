/*
 * Validates mesh data and derives what may be left out of it: the normals and the main bone.
 * SetData and FinishLoad both rely on Check, which stops at the first problem. SetData runs it on
 * a scratch mesh and takes the data over only on success, while FinishLoad checks the loaded mesh
 * in place and reports the problem under its path in the asset. The order of tests in Check
 * matters, because later steps index arrays with values that earlier ones have verified.
 */
#include "engine/render/mesh.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/reflection.h"

namespace engine {
namespace {

// How far from 1 the length of an authored rotation may be: a quaternion written with six
// decimals is well within this.
constexpr float kUnitTolerance = 1e-3f;

template <int N>
bool Finite(const glm::vec<N, float>& value) {
  for (int i = 0; i < N; ++i)
    if (!std::isfinite(value[i])) return false;
  return true;
}

// The reported index is that of the whole element, not of the component that is NaN or infinite.
template <class T>
std::optional<MeshProblem> FirstNonFinite(const std::vector<T>& values, const char* field) {
  for (size_t i = 0; i < values.size(); ++i)
    if (!Finite(values[i]))
      return MeshProblem{field, static_cast<int>(i), "", "not a finite number"};
  return std::nullopt;
}

std::optional<MeshProblem> CountMismatch(size_t count, size_t positions, const char* field,
                                         const char* what) {
  // An empty list passes because the fields checked here are optional. Otherwise 3 normals for 4
  // positions is a problem of the whole field, hence the index of -1.
  if (count == 0 || count == positions) return std::nullopt;
  return MeshProblem{field, -1, "",
                     std::to_string(count) + " " + what + " for " + std::to_string(positions) +
                         " positions (give one per position, or none)"};
}

}  // namespace

// The pose maps p to R * p + t, so its inverse is R' * p - R' * t, where R' undoes R. The
// conjugate equals that inverse only for a unit quaternion, which Check enforces. With no rotation
// and position (1, 0, 0), the translation column becomes (-1, 0, 0).
glm::mat4 BindPose::inverseMatrix() const {
  const glm::quat turn = glm::conjugate(quaternion());
  glm::mat4 inverse = glm::mat4_cast(turn);
  inverse[3] = glm::vec4(turn * -position, 1.0f);
  return inverse;
}

// Every index must be below positions.size(); nothing here tests it, so Check calls this only
// after its own range test.
std::vector<glm::vec3> FaceNormals(const std::vector<glm::vec3>& positions,
                                   const std::vector<uint32_t>& indices) {
  std::vector<glm::vec3> sums(positions.size(), glm::vec3(0.0f));
  // Written as t + 2 < size because size - 2 would wrap around for an empty list. Leftover indices
  // are ignored: with 7, the loop runs for t = 0 and 3 and stops at 6.
  for (size_t t = 0; t + 2 < indices.size(); t += 3) {
    const uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
    // The cross product's length is twice the area: larger faces weigh more.
    const glm::vec3 face = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
    for (uint32_t corner : {a, b, c})
      sums[corner] += face;
  }
  for (glm::vec3& sum : sums) {
    const float length = glm::length(sum);
    // The sum is also near zero when a position's faces have no area or cancel each other out; the
    // threshold avoids dividing by that length.
    sum = length > 1e-20f ? sum / length : glm::vec3(0.0f, 1.0f, 0.0f);
  }
  return sums;
}

std::optional<MeshProblem> Mesh::SetData(std::vector<glm::vec3> positions,
                                         std::vector<uint32_t> indices,
                                         std::vector<glm::vec3> normals, std::vector<glm::vec2> uvs,
                                         std::vector<int> boneIndices,
                                         std::vector<BindPose> bindPoses) {
  // All the work happens on a scratch mesh, so a failed check leaves this one's data, tints and
  // version untouched.
  Mesh candidate;
  candidate.positions_ = std::move(positions);
  candidate.indices_ = std::move(indices);
  candidate.normals_ = std::move(normals);
  candidate.uvs_ = std::move(uvs);
  candidate.boneIndices_ = std::move(boneIndices);
  candidate.bindPoses_ = std::move(bindPoses);
  if (std::optional<MeshProblem> problem = candidate.Check()) return problem;
  positions_ = std::move(candidate.positions_);
  indices_ = std::move(candidate.indices_);
  // May hold normals that Check has just computed, not only those passed in.
  normals_ = std::move(candidate.normals_);
  uvs_ = std::move(candidate.uvs_);
  boneIndices_ = std::move(candidate.boneIndices_);
  bindPoses_ = std::move(candidate.bindPoses_);
  // Tints are one per position of the old data and would no longer match the new count.
  colors_.clear();
  mainBone_ = candidate.mainBone_;
  ++version_;
  return std::nullopt;
}

// An empty list passes both checks and removes the tints. The version rises only on success, so a
// refused call triggers no new upload.
std::optional<MeshProblem> Mesh::SetColors(std::vector<glm::vec4> colors) {
  if (auto problem = CountMismatch(colors.size(), positions_.size(), "colors", "colors"))
    return problem;
  if (auto problem = FirstNonFinite(colors, "colors")) return problem;
  colors_ = std::move(colors);
  ++version_;
  return std::nullopt;
}

std::string MeshProblem::Describe() const {
  std::string where = field;
  if (index >= 0) where += "/" + std::to_string(index);
  if (!member.empty()) where += "/" + member;
  return where + ": " + message;
}

// Builds the path step by step: the field, then the element, then its member, failing at the
// deepest level the problem names. Each Fail has to leave the function, since otherwise an index
// of -1 would be cast to a huge size_t below.
void Mesh::FinishLoad(LoadContext& context) {
  std::optional<MeshProblem> problem = Check();
  if (!problem) return;
  LoadContext::Scope field(context, problem->field);
  if (problem->index < 0) context.Fail(problem->message);
  LoadContext::Scope element(context, static_cast<size_t>(problem->index));
  if (problem->member.empty()) context.Fail(problem->message);
  LoadContext::Scope member(context, problem->member);
  context.Fail(problem->message);
}

std::optional<MeshProblem> Mesh::Check() {
  const size_t count = positions_.size();
  if (count == 0) return MeshProblem{"positions", -1, "", "a mesh needs positions"};
  if (indices_.empty()) return MeshProblem{"indices", -1, "", "a mesh needs at least one triangle"};
  if (indices_.size() % 3 != 0)
    return MeshProblem{"indices", -1, "",
                       std::to_string(indices_.size()) +
                           " indices do not make whole triangles (three per triangle)"};
  // Must come before FaceNormals, which reads positions through these indices. With 4 positions
  // the highest valid index is 3.
  for (size_t i = 0; i < indices_.size(); ++i)
    if (indices_[i] >= count)
      return MeshProblem{"indices", static_cast<int>(i), "",
                         "index " + std::to_string(indices_[i]) + " is past the last position (" +
                             std::to_string(count - 1) + ")"};
  if (auto problem = FirstNonFinite(positions_, "positions")) return problem;
  if (auto problem = CountMismatch(normals_.size(), count, "normals", "normals")) return problem;
  if (auto problem = FirstNonFinite(normals_, "normals")) return problem;
  if (auto problem = CountMismatch(uvs_.size(), count, "uvs", "uvs")) return problem;
  if (auto problem = FirstNonFinite(uvs_, "uvs")) return problem;
  if (auto problem = CountMismatch(boneIndices_.size(), count, "boneIndices", "bone indices"))
    return problem;
  for (size_t i = 0; i < boneIndices_.size(); ++i) {
    const int bone = boneIndices_[i];
    // The negative test comes first because the cast would turn -1 into a huge number. With no
    // bind poses, every bone index is refused.
    if (bone < 0 || static_cast<size_t>(bone) >= bindPoses_.size())
      return MeshProblem{"boneIndices", static_cast<int>(i), "",
                         "bone " + std::to_string(bone) + " has no bind pose (" +
                             std::to_string(bindPoses_.size()) + " given)"};
  }
  // Bind poses are checked even when no vertex refers to them.
  for (size_t i = 0; i < bindPoses_.size(); ++i) {
    const BindPose& pose = bindPoses_[i];
    if (!Finite(pose.position))
      return MeshProblem{"bindPoses", static_cast<int>(i), "position", "not a finite number"};
    if (!Finite(pose.rotation))
      return MeshProblem{"bindPoses", static_cast<int>(i), "rotation", "not a finite number"};
    // Length of the quaternion's four components: 1.0005 passes, 1.01 is refused.
    const float length = glm::length(pose.rotation);
    if (std::abs(length - 1.0f) > kUnitTolerance)
      return MeshProblem{"bindPoses", static_cast<int>(i), "rotation",
                         "not a unit quaternion (length " + std::to_string(length) + ")"};
  }
  // Runs only once all the data has passed, so a mesh with a problem never gets computed normals.
  if (normals_.empty()) normals_ = FaceNormals(positions_, indices_);
  // Reset first, so a rigid mesh does not keep a bone from an earlier check.
  mainBone_ = -1;
  if (!boneIndices_.empty()) {
    std::vector<int> counts(bindPoses_.size(), 0);
    for (int bone : boneIndices_)
      ++counts[bone];
    // max_element returns the first of equal maxima: counts of {2, 5, 5} give bone 1. The counts
    // cannot be empty here, since every bone index was found to have a bind pose.
    mainBone_ = static_cast<int>(std::max_element(counts.begin(), counts.end()) - counts.begin());
  }
  return std::nullopt;
}

}  // namespace engine

namespace engine {

void BindPose::Reflect(::engine::TypeBuilder<BindPose>& type) {
  type.Field("position", &BindPose::position).Field("rotation", &BindPose::rotation);
}

}  // namespace engine

namespace engine {

// Tints and the main bone are not fields: the first come from SetColors, the second from Check.
void Mesh::Reflect(::engine::TypeBuilder<Mesh>& type) {
  type.Field("name", &Mesh::name_)
      .Field("positions", &Mesh::positions_)
      .Field("normals", &Mesh::normals_)
      .Field("uvs", &Mesh::uvs_)
      .Field("indices", &Mesh::indices_)
      .Field("boneIndices", &Mesh::boneIndices_)
      .Field("bindPoses", &Mesh::bindPoses_);
}

}  // namespace engine
