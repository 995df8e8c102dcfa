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

// Draws many skinned parts of one body with a handful of draws: the parts' meshes are merged
// into one skinned mesh per layer and look, whose bones are the union of the parts' bones,
// drawn by renderers on child objects of this one. Parts whose materials differ only in their
// main colour share a look: each part's colour goes onto its vertices. Each part's own renderer is
// disabled while the merge draws it; every vertex is drawn where the part's renderer would draw it
// (a vertex without a bone follows the part's own transform, as it does unmerged).
//
// A part leaves with Release (a limb torn off): its renderer is enabled again at once and the
// merged mesh it was in is rebuilt without it in the next LateUpdate, once however many parts
// left in that frame (a part released later in a frame, after this LateUpdate, is drawn by both
// in that one frame, in the same place unless it was moved at once). The merge also rebuilds
// when a part's material, mesh, layer or activeness changes (a material's properties too) or
// one of its bones is freed, so it draws what the parts would.
//
// Only parts that draw opaquely with a mesh asset of at most kMaxBones bones are merged; Merge
// leaves the others drawing themselves. A merged mesh takes at most kMaxBones bones (the bone
// matrices one draw of the window's renderer takes); more bones of one material make more
// merged meshes.
class SkinnedMeshMerge : public Component {
  ENGINE_TYPE(SkinnedMeshMerge) {}

  static constexpr int kMaxBones = 32;

  // Takes over drawing `parts` (in addition to those merged before) and builds the merged
  // meshes now. Parts already merged, disabled, null or unmergeable are left as they are.
  void Merge(const std::vector<SkinnedMeshRenderer*>& parts);
  // The part leaves the merge and draws itself again: its renderer is enabled. False when the
  // part was not merged here. While merged, a part's renderer is the merge's to enable.
  bool Release(SkinnedMeshRenderer& part);
  bool Holds(const SkinnedMeshRenderer& part) const;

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
    Ref<SkinnedMeshRenderer> renderer;
    Material* material = nullptr;
    uint64_t materialVersion = 0;
    const Mesh* mesh = nullptr;
    uint64_t meshVersion = 0;
    int layer = 0;
    bool active = true;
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
