#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace engine {

class GameObject;
class Transform;

// Draws many parts of one body with a handful of draws: the parts' meshes are merged into one
// skinned mesh per layer and look, whose bones are the union of the parts' bones, drawn by
// renderers on child objects of this one. A rigid part (a MeshRenderer, or a built-in shape)
// adds its own transform as its one bone, so it stays merged wherever it goes: a hat knocked
// off, a piece torn away and shrinking. Parts whose materials differ only in their main colour
// share a look: each part's colour goes onto its vertices. Each part's own renderer is disabled
// while the merge draws it; every vertex is drawn where the part's renderer would draw it (a
// vertex without a bone follows the part's own transform, as it does unmerged).
//
// A part leaves with Release (a limb torn off): its renderer is enabled again at once and the
// merged mesh it was in is rebuilt without it in the next LateUpdate, once however many parts
// left in that frame (a part released later in a frame, after this LateUpdate, is drawn by both
// in that one frame, in the same place unless it was moved at once). The merge also rebuilds
// when a part's material, mesh, shape, layer or activeness changes (a material's properties too)
// or one of its bones is freed, so it draws what the parts would; a part whose renderer someone
// else enables again is let go, drawing itself.
//
// Only parts that draw opaquely with one material and a built-in shape or a mesh asset (of at
// most kMaxBones bones when skinned) are merged; Merge leaves the others drawing themselves. A
// merged mesh takes at most kMaxBones bones (the bone matrices one draw of the window's
// renderer takes); more bones of one material make more merged meshes.
class SkinnedMeshMerge : public Component {
  ENGINE_TYPE(SkinnedMeshMerge) {}

  static constexpr int kMaxBones = 32;

  // Takes over drawing `parts` (in addition to those merged before) and builds the merged
  // meshes now. Parts already merged, disabled, null or unmergeable are left as they are.
  void Merge(const std::vector<Renderer*>& parts);
  void Merge(const std::vector<SkinnedMeshRenderer*>& parts);
  // Takes over drawing `part` from the next rebuild on (LateUpdate's, before the frame is
  // drawn), so that many parts joining in one frame cost one rebuild; until then the part draws
  // itself. False when the part cannot be merged or is merged already.
  bool Take(Renderer& part);
  // The part leaves the merge and draws itself again: its renderer is enabled. False when the
  // part was not merged here. While merged, a part's renderer is the merge's to enable.
  bool Release(Renderer& part);
  bool Holds(const Renderer& part) const;

  // The renderers drawing the merged meshes now, one per merged mesh.
  std::vector<SkinnedMeshRenderer*> mergedRenderers() const;
  // Rebuilds at once whatever changed since the last build (LateUpdate does this each frame).
  void Refresh();

  void LateUpdate() override { Refresh(); }
  // The parts still merged draw themselves again.
  void OnDestroy() override;

 private:
  // What a part looked like when the merged meshes were last built.
  struct Part {
    Ref<Renderer> renderer;
    Material* material = nullptr;
    uint64_t materialVersion = 0;
    const Mesh* mesh = nullptr;
    uint64_t meshVersion = 0;
    PrimitiveMesh primitive = PrimitiveMesh::None;
    int layer = 0;
    bool active = true;
    // Taken, not yet in a merged mesh: still drawing itself.
    bool waiting = false;
  };
  // One merged mesh and the renderer drawing it.
  struct Batch {
    std::unique_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
    Ref<SkinnedMeshRenderer> renderer;
  };

  bool Changed() const;
  void Rebuild();
  SkinnedMeshRenderer& BatchRenderer(size_t index);

  std::vector<Part> parts_;
  std::vector<Batch> batches_;
  size_t batchesInUse_ = 0;
  bool dirty_ = false;
};
ENGINE_REGISTER(SkinnedMeshMerge)

}  // namespace engine
