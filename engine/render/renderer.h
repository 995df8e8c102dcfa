#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"
#include "engine/core/enum_table.h"
#include "engine/core/transform.h"
#include "engine/core/type_registry.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/material_slot.h"
#include "engine/render/mesh.h"

namespace engine {

// The built-in shapes a renderer can draw instead of a mesh asset, centred on the object: a 1 x 1 x
// 1 box, a sphere of diameter 1, a capsule and a cylinder of diameter 1 and height 2 along Y (the
// sizes of their colliders' defaults), a 10 x 10 plane facing +Y and a 1 x 1 quad facing -Z.
enum class PrimitiveMesh { None, Box, Sphere, Capsule, Cylinder, Plane, Quad };
ENGINE_ENUM(PrimitiveMesh, None, Box, Sphere, Capsule, Cylinder, Plane, Quad)

// What every drawn mesh has: the mesh (a primitive, or a mesh asset when the primitive is None),
// one material per sub-mesh and the lighting switches. A disabled renderer is not drawn. Nothing
// here draws: the window's renderer reads these properties each frame.
class Renderer : public Component {
  ENGINE_TYPE(Renderer);

  PrimitiveMesh primitive() const { return primitive_; }
  void SetPrimitive(PrimitiveMesh primitive) { primitive_ = primitive; }
  // The mesh asset drawn when the primitive is None; null when none is set.
  Mesh* mesh() const { return mesh_.Get(); }
  // Draws the mesh asset (and no primitive).
  void SetMesh(Mesh* mesh) {
    mesh_ = Ref<Mesh>(mesh);
    primitive_ = PrimitiveMesh::None;
  }

  // The materials as assigned, shared with whoever else holds them. Null when none is set.
  Material* sharedMaterial() const;
  void SetSharedMaterial(Material* material);
  std::vector<Material*> sharedMaterials() const;
  void SetSharedMaterials(const std::vector<Material*>& materials);
  int materialCount() const { return static_cast<int>(materials_.size()); }

  // This renderer's own copy of its first material. The first call copies the shared material
  // (a default one when none is set) and draws with the copy from then on; later calls return
  // the same copy. The shared material stays unchanged.
  Material& material();
  // Own copies of every material, made as material() makes the first.
  std::vector<Material*> materials();

  bool castShadows() const { return castShadows_; }
  void SetCastShadows(bool cast) { castShadows_ = cast; }
  bool receiveShadows() const { return receiveShadows_; }
  void SetReceiveShadows(bool receive) { receiveShadows_ = receive; }
  bool useLightProbes() const { return useLightProbes_; }
  void SetUseLightProbes(bool use) { useLightProbes_ = use; }
  bool useReflectionProbes() const { return useReflectionProbes_; }
  void SetUseReflectionProbes(bool use) { useReflectionProbes_ = use; }
  bool dynamicOcclusion() const { return dynamicOcclusion_; }
  void SetDynamicOcclusion(bool occlusion) { dynamicOcclusion_ = occlusion; }

 protected:
  Renderer() = default;

 private:
  Material& OwnCopy(size_t index);

  PrimitiveMesh primitive_ = PrimitiveMesh::None;
  Ref<Mesh> mesh_;
  std::vector<MaterialSlot> materials_;
  // Which slots hold a copy this renderer made; not carried into copies of the object, whose
  // renderers make their own copies when they ask.
  std::vector<bool> ownCopy_;
  bool castShadows_ = true;
  bool receiveShadows_ = true;
  bool useLightProbes_ = true;
  bool useReflectionProbes_ = true;
  bool dynamicOcclusion_ = true;
};
ENGINE_REGISTER(Renderer)

// A rigid mesh drawn at its object's transform.
class MeshRenderer : public Renderer {
  ENGINE_TYPE(MeshRenderer);
};
ENGINE_REGISTER(MeshRenderer)

// A pose in the world, with the scale an object needs to match it.
struct WorldPose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};
};

// A mesh deformed by a skeleton: each vertex follows its one bone. The mesh's `boneIndices`
// index `bones` and the mesh's bind poses alike; a vertex is drawn at
// boneWorld * inverse(bindPose) * position. A vertex whose bone is missing (not set, freed, or
// past the end of `bones`), and every vertex of a mesh without bone indices, is drawn at the
// renderer's own transform. `rootBone` is kept for authored data; the pose comes from `bones`.
class SkinnedMeshRenderer : public Renderer {
  ENGINE_TYPE(SkinnedMeshRenderer);

  Transform* rootBone() const { return rootBone_.Get(); }
  void SetRootBone(Transform* bone) { rootBone_ = Ref<Transform>(bone); }
  const std::vector<Ref<Transform>>& bones() const { return bones_; }
  void SetBones(std::vector<Ref<Transform>> bones) { bones_ = std::move(bones); }

  // Mesh space to world space for the vertices of the mesh's bone `bone`, as drawn now.
  glm::mat4 SkinMatrix(int bone) const;
  // SkinMatrix of every bind pose of the mesh, in order (empty without a mesh).
  void SkinMatrices(std::vector<glm::mat4>& out) const;
  // Every position of the mesh where it is drawn now, in world space.
  std::vector<glm::vec3> PosedVertices() const;
  // The world box around the posed mesh; a zero box at the renderer without a mesh.
  Bounds posedBounds() const;
  // The bone most of the mesh's vertices follow (the lowest of equals); -1 for a mesh without
  // bone indices or no mesh.
  int mainBone() const;
  // Where an object must be (position, rotation and scale) for a MeshRenderer on it, drawing
  // the same mesh rigidly, to match the main bone's part of the mesh as drawn now. The
  // renderer's own pose when there is no main bone.
  WorldPose RigidPose() const;

 private:
  Ref<Transform> rootBone_;
  std::vector<Ref<Transform>> bones_;
};
ENGINE_REGISTER(SkinnedMeshRenderer)

}  // namespace engine
