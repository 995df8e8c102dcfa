#include "engine/render/static_batch.h"

#include <algorithm>
#include <map>
#include <span>
#include <string>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/render/primitive_shapes.h"
#include "engine/render/skinned_mesh_merge.h"

namespace engine {
namespace {

constexpr const char* kBatchHolderName = "Static Batches";
constexpr const char* kRigidHolderName = "Merged Parts";

// Components that neither move nor change what is drawn: a mesh renderer and a collider that no
// rigidbody carries (a character controller walks, so it is not one).
bool IsBatchInert(const Component& component) {
  if (dynamic_cast<const MeshRenderer*>(&component)) return true;
  if (dynamic_cast<const CharacterController*>(&component)) return false;
  return dynamic_cast<const Collider*>(&component) != nullptr;
}

bool CarriesOnlyBatchInert(const GameObject& object) {
  return std::all_of(object.components().begin(), object.components().end(),
                     [](const auto& component) { return IsBatchInert(*component); });
}

bool DrawsOpaquelyShared(const Material* material) {
  // No material draws with the renderer's default, which nothing changes.
  if (!material) return true;
  return !material->isInstance() && material->opacity() >= 1.0f && !material->additive();
}

bool CanMergeIntoBatch(const MeshRenderer& renderer) {
  if (!renderer.isActiveAndEnabled() || renderer.destroyRequested()) return false;
  if (renderer.materialCount() > 1 || !DrawsOpaquelyShared(renderer.sharedMaterial())) return false;
  if (renderer.primitive() != PrimitiveMesh::None) return true;
  const Mesh* mesh = renderer.mesh();
  return mesh && !mesh->skinned() && mesh->vertexCount() > 0;
}

// Collects the mergeable renderers of `object` and below into `found`; true when the object and
// everything below it carry only inert components. `pathInert` says the same of every object
// from the root down to this one's parent: a behaviour above may move this object, one below
// may move it too (a handle that swings its door).
bool CollectStaticRenderers(const GameObject& object, bool pathInert,
                            std::vector<MeshRenderer*>& found) {
  const bool ownInert = CarriesOnlyBatchInert(object);
  const size_t first = found.size();
  bool subtreeInert = ownInert;
  for (const Transform* child : object.transform().children())
    subtreeInert =
        CollectStaticRenderers(child->gameObject(), pathInert && ownInert, found) && subtreeInert;
  if (!pathInert || !subtreeInert) return subtreeInert;
  std::vector<MeshRenderer*> own;
  for (MeshRenderer* renderer : object.GetComponents<MeshRenderer>())
    if (CanMergeIntoBatch(*renderer)) own.push_back(renderer);
  found.insert(found.begin() + static_cast<std::ptrdiff_t>(first), own.begin(), own.end());
  return subtreeInert;
}

// Where `part` is in the space of its ancestor `space`, from the local poses between them: the
// same local poses give the same bits, so a part that has not moved reads as unmoved.
glm::mat4 BatchPoseIn(const Transform& part, const Transform& space) {
  glm::mat4 pose(1.0f);
  for (const Transform* at = &part; at && at != &space; at = at->parent()) {
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), at->localPosition()) *
                            glm::mat4_cast(at->localRotation()) *
                            glm::scale(glm::mat4(1.0f), at->localScale());
    pose = local * pose;
  }
  return pose;
}

}  // namespace

// What renderers must share to be drawn as one. Outside the file's anonymous namespace because
// StaticBatchBuilder, a named class, holds it.
struct BatchGroupKey {
  Material* material;
  int layer;
  bool castShadows;
  bool receiveShadows;

  friend bool operator==(const BatchGroupKey&, const BatchGroupKey&) = default;
};

static BatchGroupKey BatchKeyOf(const MeshRenderer& renderer) {
  return {renderer.sharedMaterial(), renderer.gameObject().layer(), renderer.castShadows(),
          renderer.receiveShadows()};
}

// Builds the batches of one call: the renderers, grouped and split, merged in the space of
// `space`, drawn by objects under its child `holderName`. A class so StaticBatch can let it
// fill in its mesh.
class StaticBatchBuilder {
 public:
  StaticBatchBuilder(GameObject& space, const char* holderName, const StaticBatchOptions& options)
      : space_(space), holderName_(holderName), options_(options) {}

  StaticBatchResult Run(const std::vector<MeshRenderer*>& renderers) {
    for (MeshRenderer* renderer : renderers)
      AddToGroup(*renderer);
    for (Group& group : groups_)
      Split(group.key, group.items);
    return result_;
  }

  Transform* holder() const { return holder_; }

 private:
  // A renderer to merge, placed in the space of the batches.
  struct Item {
    MeshRenderer* renderer;
    glm::mat4 toSpace;
    int vertices;
    glm::vec3 center;
  };
  struct Group {
    BatchGroupKey key;
    std::vector<Item> items;
  };

  const ShapeTriangles& Shape(PrimitiveMesh primitive) {
    auto found = shapes_.find(primitive);
    if (found == shapes_.end())
      found = shapes_.emplace(primitive, BuildPrimitiveShape(primitive)).first;
    return found->second;
  }

  void AddToGroup(MeshRenderer& renderer) {
    Item item{&renderer, BatchPoseIn(renderer.transform(), space_.transform()), 0, glm::vec3(0.0f)};
    item.vertices = renderer.primitive() != PrimitiveMesh::None
                        ? static_cast<int>(Shape(renderer.primitive()).size())
                        : renderer.mesh()->vertexCount();
    item.center = glm::vec3(item.toSpace[3]);
    const BatchGroupKey key = BatchKeyOf(renderer);
    auto group = std::find_if(groups_.begin(), groups_.end(),
                              [&](const Group& candidate) { return candidate.key == key; });
    if (group == groups_.end()) group = groups_.insert(groups_.end(), Group{key, {}});
    group->items.push_back(item);
  }

  // Halves `items` across the longest extent of their centres, by vertex count, until each
  // part fits the budget.
  void Split(const BatchGroupKey& key, std::span<Item> items) {
    int total = 0;
    for (const Item& item : items)
      total += item.vertices;
    if (total <= options_.maxVertices || items.size() == 1) {
      Emit(key, items);
      return;
    }
    glm::vec3 low(items.front().center), high(items.front().center);
    for (const Item& item : items) {
      low = glm::min(low, item.center);
      high = glm::max(high, item.center);
    }
    const glm::vec3 extent = high - low;
    const int axis =
        extent.x >= extent.y && extent.x >= extent.z ? 0 : (extent.y >= extent.z ? 1 : 2);
    std::stable_sort(items.begin(), items.end(), [axis](const Item& a, const Item& b) {
      return a.center[axis] < b.center[axis];
    });
    size_t cut = 1;
    for (int sum = items.front().vertices; cut + 1 < items.size() && sum * 2 < total; ++cut)
      sum += items[cut].vertices;
    Split(key, items.first(cut));
    Split(key, items.subspan(cut));
  }

  void Append(const Item& item) {
    const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(item.toSpace));
    // A mirroring transform turns the winding over; the batch is drawn unmirrored.
    const bool mirrored = glm::determinant(glm::mat3(item.toSpace)) < 0.0f;
    const auto base = static_cast<uint32_t>(positions_.size());
    const auto addVertex = [&](glm::vec3 position, glm::vec3 normal, glm::vec2 uv) {
      positions_.push_back(glm::vec3(item.toSpace * glm::vec4(position, 1.0f)));
      // Kept at the length the window would interpolate across the triangle before normalising
      // it, so curved parts under an uneven scale are shaded as they were.
      normals_.push_back(normalMatrix * normal);
      uvs_.push_back(uv);
    };
    const auto addTriangle = [&](uint32_t a, uint32_t b, uint32_t c) {
      indices_.insert(indices_.end(),
                      {base + a, base + (mirrored ? c : b), base + (mirrored ? b : c)});
    };
    const MeshRenderer& renderer = *item.renderer;
    if (renderer.primitive() != PrimitiveMesh::None) {
      const ShapeTriangles& shape = Shape(renderer.primitive());
      for (const ShapeVertex& vertex : shape)
        addVertex(vertex.position, vertex.normal, vertex.uv);
      for (uint32_t i = 0; i + 2 < shape.size(); i += 3)
        addTriangle(i, i + 1, i + 2);
      return;
    }
    const Mesh& mesh = *renderer.mesh();
    const bool hasUvs = !mesh.uvs().empty();
    for (int v = 0; v < mesh.vertexCount(); ++v)
      addVertex(mesh.positions()[v], mesh.normals()[v], hasUvs ? mesh.uvs()[v] : glm::vec2(0.0f));
    const std::vector<uint32_t>& indices = mesh.indices();
    for (size_t i = 0; i + 2 < indices.size(); i += 3)
      addTriangle(indices[i], indices[i + 1], indices[i + 2]);
  }

  void Emit(const BatchGroupKey& key, std::span<const Item> items) {
    positions_.clear();
    normals_.clear();
    uvs_.clear();
    indices_.clear();
    for (const Item& item : items)
      Append(item);
    auto mesh = std::make_unique<Mesh>();
    const std::string label = key.material ? key.material->assetPath() : std::string("default");
    mesh->SetName("static batch " + std::to_string(result_.batches) + " (" + label + ")");
    if (std::optional<MeshProblem> problem = mesh->SetData(
            std::move(positions_), std::move(indices_), std::move(normals_), std::move(uvs_))) {
      // Left drawing themselves: the merged data is the merge's fault, not the level's.
      LogError("static batch of '" + space_.name() + "' not built: " + problem->Describe());
      return;
    }
    GameObject& object = space_.scene().CreateObject(mesh->name(), &Holder());
    object.SetLayer(key.layer);
    auto& batch = object.AddComponent<StaticBatch>();
    batch.mesh_ = std::move(mesh);
    auto& renderer = object.AddComponent<MeshRenderer>();
    renderer.SetMesh(batch.mesh_.get());
    if (key.material) renderer.SetSharedMaterial(key.material);
    renderer.SetCastShadows(key.castShadows);
    renderer.SetReceiveShadows(key.receiveShadows);
    for (const Item& item : items) {
      item.renderer->SetEnabled(false);
      batch.sources_.emplace_back(item.renderer);
    }
    result_.renderersMerged += static_cast<int>(items.size());
    ++result_.batches;
  }

  Transform& Holder() {
    if (!holder_) {
      holder_ = space_.transform().Find(holderName_);
      if (!holder_) {
        holder_ = &space_.scene().CreateObject(holderName_, &space_.transform()).transform();
        // Drawn first, as a level's floors and walls were: what stands behind them is then
        // hidden before it is shaded.
        holder_->SetAsFirstSibling();
      }
    }
    return *holder_;
  }

  GameObject& space_;
  const char* holderName_;
  const StaticBatchOptions& options_;
  std::vector<Group> groups_;
  std::map<PrimitiveMesh, ShapeTriangles> shapes_;
  Transform* holder_ = nullptr;
  std::vector<glm::vec3> positions_;
  std::vector<glm::vec3> normals_;
  std::vector<glm::vec2> uvs_;
  std::vector<uint32_t> indices_;
  StaticBatchResult result_;
};

StaticBatchResult BatchStaticGeometry(GameObject& root, const StaticBatchOptions& options) {
  std::vector<MeshRenderer*> found;
  for (const Transform* child : root.transform().children())
    CollectStaticRenderers(child->gameObject(), true, found);
  return StaticBatchBuilder(root, kBatchHolderName, options).Run(found);
}

namespace {

// The merge that draws the parts of `group` that are apart or hidden, each following its own
// transform.
SkinnedMeshMerge& LoosePartsOf(GameObject& group) {
  if (SkinnedMeshMerge* merge = group.GetComponent<SkinnedMeshMerge>()) return *merge;
  return group.AddComponent<SkinnedMeshMerge>();
}

}  // namespace

RigidBatch* BatchRigidParts(GameObject& group, const StaticBatchOptions& options) {
  if (!group.activeInHierarchy()) return nullptr;
  // Parts hidden now (the pieces a prop is swapped for when it breaks) wait in the loose parts'
  // merge and draw merged once shown.
  std::vector<Renderer*> hidden;
  for (MeshRenderer* renderer : group.GetComponentsInChildren<MeshRenderer>(true))
    if (!renderer->gameObject().activeInHierarchy()) hidden.push_back(renderer);
  if (!hidden.empty()) LoosePartsOf(group).Merge(hidden);
  std::vector<MeshRenderer*> found;
  std::vector<BatchGroupKey> keys;
  for (MeshRenderer* renderer : group.GetComponentsInChildren<MeshRenderer>()) {
    if (!CanMergeIntoBatch(*renderer)) continue;
    found.push_back(renderer);
    if (std::find(keys.begin(), keys.end(), BatchKeyOf(*renderer)) == keys.end())
      keys.push_back(BatchKeyOf(*renderer));
  }
  // Merging saves nothing when every part has a look of its own.
  if (found.size() <= keys.size()) return nullptr;
  StaticBatchBuilder builder(group, kRigidHolderName, options);
  if (builder.Run(found).batches == 0) return nullptr;
  auto& watch = builder.holder()->gameObject().AddComponent<RigidBatch>();
  for (MeshRenderer* renderer : found) {
    if (renderer->enabled()) continue;  // a batch that could not be built leaves its parts be
    watch.parts_.push_back({Ref<MeshRenderer>(renderer),
                            BatchPoseIn(renderer->transform(), group.transform()),
                            renderer->sharedMaterial(), renderer->gameObject().layer()});
  }
  watch.group_ = Ref<Transform>(&group.transform());
  return &watch;
}

void RigidBatch::LateUpdate() {
  if (!dissolved_ && !StillAsMerged()) Dissolve();
}

bool RigidBatch::StillAsMerged() const {
  const Transform* group = group_.Get();
  if (!group) return false;
  for (const Part& part : parts_) {
    const MeshRenderer* renderer = part.renderer.Get();
    if (!renderer || renderer->enabled() || renderer->destroyRequested()) return false;
    const GameObject& object = renderer->gameObject();
    if (!object.activeInHierarchy() || object.layer() != part.layer ||
        renderer->sharedMaterial() != part.material)
      return false;
    if (!renderer->transform().IsChildOf(*group)) return false;
    if (BatchPoseIn(renderer->transform(), *group) != part.pose) return false;
  }
  return true;
}

void RigidBatch::Dissolve() {
  dissolved_ = true;
  // Hidden at once, so this frame does not draw a part twice; freed at the end of the frame.
  gameObject().SetActive(false);
  std::vector<Renderer*> apart;
  for (const Part& part : parts_) {
    if (MeshRenderer* renderer = part.renderer.Get()) {
      renderer->SetEnabled(true);
      apart.push_back(renderer);
    }
  }
  // Apart, the parts still draw together, each following its own transform wherever it flies.
  if (Transform* group = group_.Get()) LoosePartsOf(group->gameObject()).Merge(apart);
  scene().Destroy(gameObject());
}

}  // namespace engine
