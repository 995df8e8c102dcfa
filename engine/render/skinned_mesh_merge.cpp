#include "engine/render/skinned_mesh_merge.h"

#include <algorithm>
#include <array>
#include <map>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/render/primitive_shapes.h"

namespace engine {
namespace {

// A bone of a merged mesh: a transform and the bind pose the part's vertices are relative to.
// Parts share a bone when both agree; a vertex without a bone has its part's transform and no
// bind pose, which is how an unmerged renderer draws it.
struct MergedBone {
  Transform* transform = nullptr;
  BindPose bindPose;

  bool operator==(const MergedBone& other) const {
    return transform == other.transform && bindPose.position == other.bindPose.position &&
           bindPose.rotation == other.bindPose.rotation;
  }
};

// The skinned renderer whose bones move the part's vertices; null for a part drawn rigidly at
// its own transform (a MeshRenderer, or any renderer of a built-in shape).
const SkinnedMeshRenderer* SkinOf(const Renderer& part) {
  if (part.primitive() != PrimitiveMesh::None) return nullptr;
  const auto* skinned = dynamic_cast<const SkinnedMeshRenderer*>(&part);
  return skinned && part.mesh() && part.mesh()->skinned() ? skinned : nullptr;
}

// The bone a part's renderer draws the part's bone `bone` with.
MergedBone BoneOf(const Renderer& part, int bone) {
  const SkinnedMeshRenderer* skinned = SkinOf(part);
  if (!skinned) return {const_cast<Transform*>(&part.transform()), BindPose{}};
  const Mesh& mesh = *part.mesh();
  const auto& bones = skinned->bones();
  if (bone >= 0 && static_cast<size_t>(bone) < bones.size() &&
      static_cast<size_t>(bone) < mesh.bindPoses().size()) {
    if (Transform* transform = bones[static_cast<size_t>(bone)].Get())
      return {transform, mesh.bindPoses()[static_cast<size_t>(bone)]};
  }
  return {const_cast<Transform*>(&part.transform()), BindPose{}};
}

// The vertices and triangles a part's renderer draws, before any bone moves them.
struct PartGeometry {
  const std::vector<glm::vec3>& positions;
  const std::vector<glm::vec3>& normals;
  const std::vector<glm::vec2>& uvs;
  const std::vector<uint32_t>& indices;
};

// A built-in shape as vertex lists, built once per shape.
struct ShapeGeometry {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;
  std::vector<glm::vec2> uvs;
  std::vector<uint32_t> indices;
};

const ShapeGeometry& ShapeOf(PrimitiveMesh primitive) {
  static std::map<PrimitiveMesh, ShapeGeometry> shapes;
  auto found = shapes.find(primitive);
  if (found != shapes.end()) return found->second;
  ShapeGeometry& shape = shapes[primitive];
  // The triangles share their corners where position, normal and texture coordinate agree, so a
  // rebuild copies each corner once (a capsule has a sixth of the corners of its triangles).
  using Corner = std::array<float, 8>;
  std::map<Corner, uint32_t> indexOf;
  for (const ShapeVertex& vertex : BuildPrimitiveShape(primitive)) {
    const Corner corner{vertex.position.x, vertex.position.y, vertex.position.z, vertex.normal.x,
                        vertex.normal.y,   vertex.normal.z,   vertex.uv.x,       vertex.uv.y};
    const auto [at, added] =
        indexOf.try_emplace(corner, static_cast<uint32_t>(shape.positions.size()));
    if (added) {
      shape.positions.push_back(vertex.position);
      shape.normals.push_back(vertex.normal);
      shape.uvs.push_back(vertex.uv);
    }
    shape.indices.push_back(at->second);
  }
  return shape;
}

PartGeometry GeometryOf(const Renderer& part) {
  if (part.primitive() != PrimitiveMesh::None) {
    const ShapeGeometry& shape = ShapeOf(part.primitive());
    return {shape.positions, shape.normals, shape.uvs, shape.indices};
  }
  const Mesh& mesh = *part.mesh();
  return {mesh.positions(), mesh.normals(), mesh.uvs(), mesh.indices()};
}

// Whether the part draws anything the merge would take: a shape, or a mesh with triangles.
bool DrawsTriangles(const Renderer& part) {
  if (part.primitive() != PrimitiveMesh::None) return !ShapeOf(part.primitive()).indices.empty();
  return part.mesh() && !part.mesh()->indices().empty();
}

bool IsMergeableKind(const Renderer& part) {
  return dynamic_cast<const MeshRenderer*>(&part) ||
         dynamic_cast<const SkinnedMeshRenderer*>(&part);
}

bool DrawsOpaquely(const Material* material) {
  return !material || (material->opacity() >= 1.0f && !material->additive());
}

bool SameColors(const std::vector<MaterialColor>& a, const std::vector<MaterialColor>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const MaterialColor& x, const MaterialColor& y) {
                      return x.name == y.name && x.value == y.value;
                    });
}

// The material's properties but the main colour's red, green and blue.
bool AlikeButForColor(const Material* a, const Material* b) {
  if (a == b) return true;
  if (!a || !b || a->shader() != b->shader() || a->color().a != b->color().a) return false;
  const auto withoutMainColor = [](const Material& material) {
    std::vector<MaterialColor> colors = material.colors();
    std::erase_if(colors,
                  [](const MaterialColor& color) { return color.name == Material::kMainColor; });
    return colors;
  };
  if (!SameColors(withoutMainColor(*a), withoutMainColor(*b))) return false;
  const auto& floatsA = a->floats();
  const auto& floatsB = b->floats();
  const bool sameFloats = std::equal(floatsA.begin(), floatsA.end(), floatsB.begin(), floatsB.end(),
                                     [](const MaterialFloat& x, const MaterialFloat& y) {
                                       return x.name == y.name && x.value == y.value;
                                     });
  const auto& texturesA = a->textures();
  const auto& texturesB = b->textures();
  const bool sameTextures =
      std::equal(texturesA.begin(), texturesA.end(), texturesB.begin(), texturesB.end(),
                 [](const MaterialTexture& x, const MaterialTexture& y) {
                   return x.name == y.name && x.texture == y.texture && x.offset == y.offset &&
                          x.scale == y.scale;
                 });
  return sameFloats && sameTextures;
}

// What a part's vertices carry of its material: the main colour, whose alpha the merged
// mesh's material keeps.
glm::vec4 TintOf(const Material* material) {
  if (!material) return glm::vec4(1.0f);
  const Color color = material->color();
  return glm::vec4(color.r, color.g, color.b, 1.0f);
}

// Builds one merged mesh from parts added one by one.
class MergedMeshBuilder {
 public:
  // The bones `part` would add to the mesh so far.
  int NewBones(const Renderer& part) const {
    std::vector<MergedBone> added;
    ForEachBone(part, [&](const MergedBone& bone) {
      if (std::find(bones_.begin(), bones_.end(), bone) == bones_.end() &&
          std::find(added.begin(), added.end(), bone) == added.end())
        added.push_back(bone);
    });
    return static_cast<int>(added.size());
  }
  int boneCount() const { return static_cast<int>(bones_.size()); }
  bool empty() const { return positions_.empty(); }

  void Add(const Renderer& part) {
    const PartGeometry geometry = GeometryOf(part);
    tints_.resize(positions_.size() + geometry.positions.size(), TintOf(part.sharedMaterial()));
    std::vector<int> slotOfBone;
    ForEachBone(part, [&](const MergedBone& bone) { slotOfBone.push_back(SlotOf(bone)); });
    const uint32_t first = static_cast<uint32_t>(positions_.size());
    positions_.insert(positions_.end(), geometry.positions.begin(), geometry.positions.end());
    normals_.insert(normals_.end(), geometry.normals.begin(), geometry.normals.end());
    if (geometry.uvs.empty())
      uvs_.resize(positions_.size(), glm::vec2(0.0f));
    else
      uvs_.insert(uvs_.end(), geometry.uvs.begin(), geometry.uvs.end());
    for (uint32_t index : geometry.indices)
      indices_.push_back(first + index);
    if (SkinOf(part)) {
      for (int bone : part.mesh()->boneIndices())
        boneIndices_.push_back(slotOfBone[static_cast<size_t>(bone)]);
    } else {
      boneIndices_.resize(positions_.size(), slotOfBone.front());
    }
  }

  // Moves the data into `mesh` and the bones into `renderer`, and starts over.
  void Finish(Mesh& mesh, SkinnedMeshRenderer& renderer) {
    std::vector<BindPose> bindPoses;
    std::vector<Ref<Transform>> bones;
    for (const MergedBone& bone : bones_) {
      bindPoses.push_back(bone.bindPose);
      bones.emplace_back(bone.transform);
    }
    mesh.SetData(std::move(positions_), std::move(indices_), std::move(normals_), std::move(uvs_),
                 std::move(boneIndices_), std::move(bindPoses));
    mesh.SetColors(std::move(tints_));
    renderer.SetMesh(&mesh);
    renderer.SetBones(std::move(bones));
    *this = MergedMeshBuilder();
  }

 private:
  // Calls `visit` with the bone of each of the part's mesh bones in order, or with the part's
  // own transform once for a part drawn rigidly or a mesh without bones.
  template <class Visit>
  static void ForEachBone(const Renderer& part, Visit visit) {
    if (!SkinOf(part)) {
      visit(BoneOf(part, -1));
      return;
    }
    for (int bone = 0; bone < static_cast<int>(part.mesh()->bindPoses().size()); ++bone)
      visit(BoneOf(part, bone));
  }

  int SlotOf(const MergedBone& bone) {
    const auto found = std::find(bones_.begin(), bones_.end(), bone);
    if (found != bones_.end()) return static_cast<int>(found - bones_.begin());
    bones_.push_back(bone);
    return static_cast<int>(bones_.size()) - 1;
  }

  std::vector<MergedBone> bones_;
  std::vector<glm::vec3> positions_;
  std::vector<glm::vec3> normals_;
  std::vector<glm::vec2> uvs_;
  std::vector<uint32_t> indices_;
  std::vector<int> boneIndices_;
  std::vector<glm::vec4> tints_;
};

}  // namespace

namespace {

// What the merge can draw as the part's own renderer would.
bool Mergeable(const Renderer& part) {
  if (!IsMergeableKind(part) || part.materialCount() > 1 || !DrawsOpaquely(part.sharedMaterial()))
    return false;
  if (part.primitive() != PrimitiveMesh::None) return true;
  return !SkinOf(part) ||
         static_cast<int>(part.mesh()->bindPoses().size()) <= SkinnedMeshMerge::kMaxBones;
}

}  // namespace

void SkinnedMeshMerge::Merge(const std::vector<Renderer*>& parts) {
  for (Renderer* part : parts) {
    if (!part || !part->enabled() || part->destroyRequested() || Holds(*part)) continue;
    if (!DrawsTriangles(*part) || !Mergeable(*part)) continue;
    parts_.push_back({Ref<Renderer>(part)});
    part->SetEnabled(false);
  }
  Rebuild();
}

void SkinnedMeshMerge::Merge(const std::vector<SkinnedMeshRenderer*>& parts) {
  Merge(std::vector<Renderer*>(parts.begin(), parts.end()));
}

bool SkinnedMeshMerge::Take(Renderer& part) {
  if (Holds(part) || !part.enabled() || part.destroyRequested() || !DrawsTriangles(part) ||
      !Mergeable(part))
    return false;
  Part taken{Ref<Renderer>(&part)};
  taken.waiting = true;
  parts_.push_back(taken);
  dirty_ = true;
  return true;
}

bool SkinnedMeshMerge::Release(Renderer& part) {
  const auto found = std::find_if(parts_.begin(), parts_.end(),
                                  [&](const Part& held) { return held.renderer == &part; });
  if (found == parts_.end()) return false;
  parts_.erase(found);
  part.SetEnabled(true);
  dirty_ = true;
  return true;
}

bool SkinnedMeshMerge::Holds(const Renderer& part) const {
  return std::any_of(parts_.begin(), parts_.end(),
                     [&](const Part& held) { return held.renderer.Get() == &part; });
}

std::vector<SkinnedMeshRenderer*> SkinnedMeshMerge::mergedRenderers() const {
  std::vector<SkinnedMeshRenderer*> renderers;
  for (size_t i = 0; i < batchesInUse_; ++i)
    if (SkinnedMeshRenderer* renderer = batches_[i].renderer.Get()) renderers.push_back(renderer);
  return renderers;
}

void SkinnedMeshMerge::Refresh() {
  if (dirty_ || Changed()) Rebuild();
}

void SkinnedMeshMerge::OnDestroy() {
  for (const Part& part : parts_)
    if (Renderer* renderer = part.renderer.Get()) renderer->SetEnabled(true);
  parts_.clear();
  for (const Batch& batch : batches_)
    if (SkinnedMeshRenderer* renderer = batch.renderer.Get()) renderer->SetEnabled(false);
}

bool SkinnedMeshMerge::Changed() const {
  for (const Part& part : parts_) {
    const Renderer* renderer = part.renderer.Get();
    if (!renderer || renderer->destroyRequested() || renderer->sharedMaterial() != part.material ||
        (part.material && part.material->version() != part.materialVersion) ||
        renderer->mesh() != part.mesh || renderer->primitive() != part.primitive ||
        renderer->gameObject().layer() != part.layer ||
        renderer->gameObject().activeInHierarchy() != part.active || renderer->enabled())
      return true;
    if (part.mesh && part.mesh->version() != part.meshVersion) return true;
  }
  for (size_t i = 0; i < batchesInUse_; ++i) {
    const SkinnedMeshRenderer* renderer = batches_[i].renderer.Get();
    if (!renderer) return true;
    for (const Ref<Transform>& bone : renderer->bones())
      if (!bone) return true;
  }
  return false;
}

void SkinnedMeshMerge::Rebuild() {
  dirty_ = false;
  // Parts freed (or about to be), shown again by someone else, or turned see-through or unmergeable
  // since, are let go.
  std::erase_if(parts_, [](const Part& part) {
    Renderer* renderer = part.renderer.Get();
    if (!renderer || renderer->destroyRequested() || (renderer->enabled() && !part.waiting))
      return true;
    if (Mergeable(*renderer)) return false;
    renderer->SetEnabled(true);
    return true;
  });

  // Groups of parts drawn alike but for their colour, in the order their first part was merged.
  struct Group {
    const Material* material;
    int layer;
    std::vector<const Renderer*> parts;
    size_t lastPart = 0;
  };
  std::vector<Group> groups;
  for (size_t index = 0; index < parts_.size(); ++index) {
    Part& part = parts_[index];
    Renderer& renderer = *part.renderer.Get();
    if (part.waiting) {
      part.waiting = false;
      renderer.SetEnabled(false);
    }
    part.material = renderer.sharedMaterial();
    part.materialVersion = part.material ? part.material->version() : 0;
    part.mesh = renderer.mesh();
    part.meshVersion = part.mesh ? part.mesh->version() : 0;
    part.primitive = renderer.primitive();
    part.layer = renderer.gameObject().layer();
    part.active = renderer.gameObject().activeInHierarchy();
    if (!part.active || !DrawsTriangles(renderer)) continue;
    auto group = std::find_if(groups.begin(), groups.end(), [&](const Group& candidate) {
      return candidate.layer == part.layer && AlikeButForColor(candidate.material, part.material);
    });
    if (group == groups.end()) group = groups.insert(groups.end(), {part.material, part.layer, {}});
    group->parts.push_back(&renderer);
    group->lastPart = index;
  }
  // Where two parts lie on the same surface (eyes on a face) the one drawn later shows, so the
  // groups are drawn in the order of their last parts, as the parts were.
  std::stable_sort(groups.begin(), groups.end(),
                   [](const Group& a, const Group& b) { return a.lastPart < b.lastPart; });

  batchesInUse_ = 0;
  MergedMeshBuilder builder;
  for (const Group& group : groups) {
    const auto finishBatch = [&] {
      SkinnedMeshRenderer& renderer = BatchRenderer(batchesInUse_);
      Batch& batch = batches_[batchesInUse_];
      builder.Finish(*batch.mesh, renderer);
      // The colours are on the vertices; the material gives the rest of the look.
      if (group.material) {
        batch.material = group.material->Clone();
        const float alpha = group.material->color().a;
        batch.material->SetColor(Color(1.0f, 1.0f, 1.0f, alpha));
      } else {
        batch.material.reset();
      }
      renderer.SetSharedMaterial(batch.material.get());
      renderer.gameObject().SetLayer(group.layer);
      const Renderer& first = *group.parts.front();
      renderer.SetCastShadows(first.castShadows());
      renderer.SetReceiveShadows(first.receiveShadows());
      renderer.SetEnabled(true);
      ++batchesInUse_;
    };
    for (const Renderer* part : group.parts) {
      if (!builder.empty() && builder.boneCount() + builder.NewBones(*part) > kMaxBones)
        finishBatch();
      builder.Add(*part);
    }
    finishBatch();
  }
  for (size_t i = batchesInUse_; i < batches_.size(); ++i)
    if (SkinnedMeshRenderer* renderer = batches_[i].renderer.Get()) renderer->SetEnabled(false);
}

SkinnedMeshRenderer& SkinnedMeshMerge::BatchRenderer(size_t index) {
  if (index == batches_.size()) batches_.emplace_back();
  Batch& batch = batches_[index];
  if (!batch.mesh) {
    batch.mesh = std::make_unique<Mesh>();
    batch.mesh->SetName(gameObject().name() + " merged");
  }
  if (!batch.renderer) {
    GameObject& object = scene().CreateObject("Merged Mesh", &transform());
    batch.renderer = &object.AddComponent<SkinnedMeshRenderer>();
  }
  return *batch.renderer.Get();
}

}  // namespace engine
