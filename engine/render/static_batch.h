#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace engine {

class GameObject;

struct StaticBatchOptions {
  // A batch above this many vertices is split in two across its longest extent, again and
  // again, so each batch covers one part of the world and a camera that leaves a part out can
  // skip its batch. A single renderer above it becomes a batch of its own.
  int maxVertices = 65536;
};

struct StaticBatchResult {
  int renderersMerged = 0;
  int batches = 0;
};

// One merged mesh of geometry that never moves, drawn by the MeshRenderer on the same object in
// place of the renderers it was merged from, which are disabled. It owns the merged mesh: the
// mesh goes when the batch object goes.
class StaticBatch : public Component {
  ENGINE_TYPE(StaticBatch) {}

  const Mesh& mesh() const { return *mesh_; }
  // The renderers the batch draws, in the order their triangles were merged.
  const std::vector<Ref<MeshRenderer>>& sources() const { return sources_; }

 private:
  friend class StaticBatchBuilder;
  std::unique_ptr<Mesh> mesh_ = std::make_unique<Mesh>();
  std::vector<Ref<MeshRenderer>> sources_;
};
ENGINE_REGISTER(StaticBatch)

// Watches the parts of one object that move as one (a barrel's drum and bands, a closet's
// boards, a door's planks), merged per material in the object's space and drawn under its child
// "Merged Parts", so the merge goes wherever the object goes. Each frame, before drawing, it
// checks that every part is still where it was against the object, still shown, still hidden
// behind the merge and still dressed the same; the first time one is not (a plank flies off, a
// piece is shown in place of the whole, a part is freed or restyled) the merge is undone for
// good and the merged meshes go: the parts go on drawing together, apart, in a
// SkinnedMeshMerge on the object, each part following its own transform.
class RigidBatch : public Component {
  ENGINE_TYPE(RigidBatch) {}

  void LateUpdate() override;

 private:
  friend RigidBatch* BatchRigidParts(GameObject& group, const StaticBatchOptions& options);
  struct Part {
    Ref<MeshRenderer> renderer;
    glm::mat4 pose;  // in the group's space
    Material* material;
    int layer;
  };
  bool StillAsMerged() const;
  void Dissolve();

  Ref<Transform> group_;
  std::vector<Part> parts_;
  bool dissolved_ = false;
};
ENGINE_REGISTER(RigidBatch)

// Merges the static geometry below `root` into a few meshes, one renderer per material and
// layer (and shadow switches), under a child "Static Batches" of `root`. The vertices are kept
// in the root's space, so moving the root as a whole moves the batches with it.
//
// A renderer is static when nothing can move, hide, break or restyle it: an enabled, active
// MeshRenderer with at most one material, drawn opaquely with a shared material (not a copy the
// renderer owns), on an object that carries, like every object between it and the root and
// every object below it, nothing but mesh renderers and colliders (no rigidbody, animation,
// particles, sound or any game behaviour; a character controller moves). The root's own
// components do not count. Colliders stay where they are, so rays and contacts see the same
// world. Renderers already merged are disabled, so a second call merges nothing new.
StaticBatchResult BatchStaticGeometry(GameObject& root, const StaticBatchOptions& options = {});

// Merges the parts of `group` that draw like the static ones above (opaque shared materials,
// no skinning) into one mesh per material and layer watched by a RigidBatch, which undoes the
// merge once the parts stop moving as one. Parts hidden now (pieces to be swapped in when the
// object breaks) are given to the object's SkinnedMeshMerge, to draw merged once shown. Null, the
// shown parts left as they are, when merging them would not save a draw. Whatever carries behaviour
// stays the caller's to choose: call it for objects whose parts keep together until they break
// (props, doors), not for animated figures.
RigidBatch* BatchRigidParts(GameObject& group, const StaticBatchOptions& options = {});

}  // namespace engine
