/*
 * Manages a renderer's material slots and computes where a skinned mesh stands in the world.
 * ownCopy_ runs parallel to materials_ and marks the slots that already hold a private clone, so
 * assigning a shared material has to reset the mark. On the skinning side SkinMatrix is the base:
 * SkinMatrices collects it for each bind pose, PosedVertices applies the result and posedBounds
 * encloses those points. RigidPose expresses the main bone's matrix as position, rotation and
 * scale.
 */
#include "engine/render/renderer.h"

namespace engine {

Material* Renderer::sharedMaterial() const {
  return materials_.empty() ? nullptr : materials_.front().Get();
}

// Replaces the first slot only; further slots keep their materials.
void Renderer::SetSharedMaterial(Material* material) {
  if (materials_.empty()) {
    materials_.emplace_back(material);
  } else {
    materials_.front() = MaterialSlot(material);
  }
  // Without this reset, material() would take the newly assigned shared material for a private
  // copy and hand it out for changes.
  if (!ownCopy_.empty()) ownCopy_.front() = false;
}

std::vector<Material*> Renderer::sharedMaterials() const {
  std::vector<Material*> shared;
  for (const MaterialSlot& slot : materials_)
    shared.push_back(slot.Get());
  return shared;
}

void Renderer::SetSharedMaterials(const std::vector<Material*>& materials) {
  materials_.assign(materials.begin(), materials.end());
  ownCopy_.clear();
}

Material& Renderer::OwnCopy(size_t index) {
  if (ownCopy_.size() < materials_.size()) ownCopy_.resize(materials_.size(), false);
  MaterialSlot& slot = materials_[index];
  // A marked slot is cloned again if it has become empty.
  if (ownCopy_[index] && slot) return *slot.Get();
  std::shared_ptr<Material> copy = slot ? slot.Get()->Clone() : Material().Clone();
  // The clone replaces the shared material in the slot, so sharedMaterial() returns the clone from
  // now on.
  slot = MaterialSlot(copy.get());
  ownCopy_[index] = true;
  return *copy;
}

Material& Renderer::material() {
  // With no slots yet, one is added, so materialCount() goes from 0 to 1. materials() adds none
  // and returns an empty list.
  if (materials_.empty()) materials_.emplace_back();
  return OwnCopy(0);
}

std::vector<Material*> Renderer::materials() {
  std::vector<Material*> copies;
  for (size_t i = 0; i < materials_.size(); ++i)
    copies.push_back(&OwnCopy(i));
  return copies;
}

glm::mat4 SkinnedMeshRenderer::SkinMatrix(int bone) const {
  const Mesh* mesh = this->mesh();
  const Transform* boneTransform =
      bone >= 0 && static_cast<size_t>(bone) < bones_.size() ? bones_[bone].Get() : nullptr;
  // A bone index must be valid in both bones_ and the bind poses; failing either, the vertices
  // follow the renderer's own transform.
  if (!mesh || !boneTransform || static_cast<size_t>(bone) >= mesh->bindPoses().size())
    return transform().localToWorldMatrix();
  // Read from the right: mesh space to bone space at bind time, then to the world. With a bone
  // bound at x = 2 and now at x = 5, unrotated, a vertex at x = 3 becomes 1 and lands at 6.
  return boneTransform->localToWorldMatrix() * mesh->bindPoses()[bone].inverseMatrix();
}

void SkinnedMeshRenderer::SkinMatrices(std::vector<glm::mat4>& out) const {
  out.clear();
  const Mesh* mesh = this->mesh();
  if (!mesh) return;
  // One matrix per bind pose, fallbacks included, so a bone index can be used directly as an index
  // into the result.
  for (size_t bone = 0; bone < mesh->bindPoses().size(); ++bone)
    out.push_back(SkinMatrix(static_cast<int>(bone)));
}

std::vector<glm::vec3> SkinnedMeshRenderer::PosedVertices() const {
  std::vector<glm::vec3> posed;
  const Mesh* mesh = this->mesh();
  if (!mesh) return posed;
  std::vector<glm::mat4> skins;
  SkinMatrices(skins);
  const glm::mat4 own = transform().localToWorldMatrix();
  const std::vector<int>& boneIndices = mesh->boneIndices();
  posed.reserve(mesh->positions().size());
  for (size_t v = 0; v < mesh->positions().size(); ++v) {
    const glm::mat4& skin = boneIndices.empty() ? own : skins[boneIndices[v]];
    posed.push_back(glm::vec3(skin * glm::vec4(mesh->positions()[v], 1.0f)));
  }
  return posed;
}

Bounds SkinnedMeshRenderer::posedBounds() const {
  const std::vector<glm::vec3> posed = PosedVertices();
  Bounds bounds;
  if (posed.empty()) {
    bounds.center = transform().position();
    return bounds;
  }
  // Starting from a real point keeps the world origin out of the box.
  glm::vec3 low = posed.front(), high = posed.front();
  for (const glm::vec3& point : posed) {
    low = glm::min(low, point);
    high = glm::max(high, point);
  }
  bounds.center = (low + high) * 0.5f;
  // Extents are half sizes: from 1 to 5 the centre is 3 and the extent 2.
  bounds.extents = (high - low) * 0.5f;
  return bounds;
}

int SkinnedMeshRenderer::mainBone() const {
  const Mesh* mesh = this->mesh();
  return mesh ? mesh->mainBone() : -1;
}

WorldPose SkinnedMeshRenderer::RigidPose() const {
  const int bone = mainBone();
  const Transform* boneTransform =
      bone >= 0 && static_cast<size_t>(bone) < bones_.size() ? bones_[bone].Get() : nullptr;
  WorldPose pose;
  // This also covers a renderer without a mesh, since mainBone() is then -1; below this point
  // mesh() is not null.
  if (!boneTransform) {
    pose.position = transform().position();
    pose.rotation = transform().rotation();
    pose.scale = transform().lossyScale();
    return pose;
  }
  // The skin matrix is boneWorld * inverse(bindPose): the bone's scale applies before the
  // bind pose's inverse, which is rigid, so with a uniform bone scale this pose reproduces it.
  const BindPose& bind = mesh()->bindPoses()[bone];
  // Column 3 is the translation, which is where the mesh's own origin lands.
  pose.position = glm::vec3(SkinMatrix(bone)[3]);
  // The conjugate of a unit quaternion is its inverse. A bone at 90 degrees, bound at 30 about the
  // same axis, gives 60.
  pose.rotation = glm::normalize(boneTransform->rotation() * glm::conjugate(bind.quaternion()));
  pose.scale = boneTransform->lossyScale();
  return pose;
}

}  // namespace engine

namespace engine {

// ownCopy_ is not among the listed fields.
void Renderer::Reflect(::engine::TypeBuilder<Renderer>& type) {
  type.Field("primitive", &Renderer::primitive_)
      .Field("mesh", &Renderer::mesh_)
      .Field("materials", &Renderer::materials_)
      .Field("castShadows", &Renderer::castShadows_)
      .Field("receiveShadows", &Renderer::receiveShadows_)
      .Field("useLightProbes", &Renderer::useLightProbes_)
      .Field("useReflectionProbes", &Renderer::useReflectionProbes_)
      .Field("dynamicOcclusion", &Renderer::dynamicOcclusion_);
}

}  // namespace engine

namespace engine {

void MeshRenderer::Reflect(::engine::TypeBuilder<MeshRenderer>& type) {
  type.Base<Renderer>();
}

}  // namespace engine

namespace engine {

void SkinnedMeshRenderer::Reflect(::engine::TypeBuilder<SkinnedMeshRenderer>& type) {
  type.Base<Renderer>()
      .Field("rootBone", &SkinnedMeshRenderer::rootBone_)
      .Field("bones", &SkinnedMeshRenderer::bones_);
}

}  // namespace engine
