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

}  // namespace engine
