#pragma once

#include <cstdint>
#include <memory>

#include "engine/physics/collider.h"
#include "engine/render/mesh.h"

namespace engine {

// A convex collider fitted to a mesh: the convex hull of the mesh's positions, reduced to a few
// dozen corners, in the object's space (the object's scale applies, mirroring included). Only
// convex: a concave mesh collides as its hull. A body with this one collider has its centre of
// mass at the hull's centre of volume. Without a mesh it is a point. The hull is taken from the
// mesh when first needed and shared with every other collider of the same mesh; after changing
// the mesh's data, set the mesh again to rebuild it.
class MeshCollider : public Collider {
  ENGINE_TYPE(MeshCollider);

  Mesh* mesh() const { return mesh_.Get(); }
  void SetMesh(Mesh* mesh);
  // The hull in use; null without a mesh.
  std::shared_ptr<const ConvexHull> hull() const;
  // Builds the hull over the coming frames, a few hulls a frame however many colliders ask at
  // once, so that neither this frame nor the one the collider is first needed in pays for it
  // (needed sooner, it is built then). Nothing when inactive or when the hull is there.
  void BuildHullAhead();
  // Whether the hull is there, built for this collider or another of the same mesh; true
  // without a mesh, which has nothing to build.
  bool hullBuilt() const;
  ColliderGeometry geometry() const override;

 private:
  Ref<Mesh> mesh_;
  mutable std::shared_ptr<const ConvexHull> hull_;
  mutable const Mesh* hullMesh_ = nullptr;
  mutable uint64_t hullVersion_ = 0;
};
ENGINE_REGISTER(MeshCollider)

// The convex hull around `points`, reduced to at most 42 corners. Points that span no
// volume (a flat or degenerate mesh) keep their distinct positions, without faces, and have
// zero volume; no points give null.
std::shared_ptr<const ConvexHull> BuildConvexHull(const std::vector<glm::vec3>& points);

}  // namespace engine
