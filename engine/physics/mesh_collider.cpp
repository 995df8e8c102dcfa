#include "engine/physics/mesh_collider.h"

#include <BulletCollision/CollisionShapes/btShapeHull.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/routine/routine.h"

namespace engine {
namespace {

// Below this a hull is treated as flat.
constexpr float kMinimumVolume = 1e-9f;
// Corners closer than this are one corner.
constexpr float kSamePoint = 1e-6f;
// Hulls built ahead of need in one frame; one takes about a tenth of a millisecond.
constexpr int kHullsAheadPerFrame = 2;

// Whether the points are more than flat: not all on one plane (or line, or point), relative to
// their size. Bullet's hull of a flat set is a made-up box, so flat sets are kept as they are.
bool SpansVolume(const std::vector<glm::vec3>& points) {
  const glm::vec3 first = points.front();
  const auto farthestFrom = [&](auto distance) {
    glm::vec3 farthest = first;
    float best = 0.0f;
    for (const glm::vec3& point : points)
      if (const float d = distance(point); d > best) {
        best = d;
        farthest = point;
      }
    return std::pair(farthest, best);
  };
  const auto [second, size] = farthestFrom([&](glm::vec3 p) { return glm::distance(p, first); });
  if (size < kSamePoint) return false;
  const glm::vec3 along = (second - first) / size;
  const auto [third, offLine] =
      farthestFrom([&](glm::vec3 p) { return glm::length(glm::cross(p - first, along)); });
  if (offLine < 1e-5f * size) return false;
  const glm::vec3 normal = glm::normalize(glm::cross(second - first, third - first));
  const auto [fourth, offPlane] =
      farthestFrom([&](glm::vec3 p) { return std::abs(glm::dot(p - first, normal)); });
  (void)fourth;
  return offPlane >= 1e-5f * size;
}

std::vector<glm::vec3> DistinctPoints(const std::vector<glm::vec3>& points) {
  std::vector<glm::vec3> distinct;
  for (const glm::vec3& point : points)
    if (std::none_of(distinct.begin(), distinct.end(), [&](const glm::vec3& known) {
          return glm::distance(known, point) < kSamePoint;
        }))
      distinct.push_back(point);
  return distinct;
}

// Volume and centre of volume, from tetrahedra between each face and a point inside the hull
// (the mean of the corners); taking each tetrahedron's size makes the faces' winding irrelevant.
void MeasureVolume(ConvexHull& hull, const std::vector<glm::vec3>& corners) {
  glm::vec3 inside(0.0f);
  for (const glm::vec3& corner : corners)
    inside += corner;
  inside /= static_cast<float>(corners.size());
  double volume = 0.0;
  glm::dvec3 weighted(0.0);
  for (size_t t = 0; t + 2 < hull.triangles.size(); t += 3) {
    const glm::dvec3 a = corners[hull.triangles[t]];
    const glm::dvec3 b = corners[hull.triangles[t + 1]];
    const glm::dvec3 c = corners[hull.triangles[t + 2]];
    const glm::dvec3 o = inside;
    const double tetrahedron = std::abs(glm::dot(a - o, glm::cross(b - o, c - o))) / 6.0;
    volume += tetrahedron;
    weighted += tetrahedron * (o + a + b + c) / 4.0;
  }
  hull.volume = static_cast<float>(volume);
  hull.center = volume > kMinimumVolume ? glm::vec3(weighted / volume) : inside;
}

// One hull per mesh and version of its data, shared by every collider fitted to it: the zombies
// of a level wear the same meshes, and building a hull takes long enough to show in the frame
// a body falls apart in. An entry whose mesh is gone no longer matches, even when another mesh
// takes its address. Null when the hull has not been built and `build` is false.
std::shared_ptr<const ConvexHull> SharedHull(const Mesh& mesh, bool build = true) {
  struct Entry {
    Ref<const Mesh> mesh;
    uint64_t version = 0;
    std::shared_ptr<const ConvexHull> hull;
  };
  static std::unordered_map<const Mesh*, Entry> built;
  if (const auto found = built.find(&mesh); found != built.end() &&
                                            found->second.mesh.Get() == &mesh &&
                                            found->second.version == mesh.version())
    return found->second.hull;
  if (!build) return nullptr;
  std::erase_if(built, [](const auto& entry) { return !entry.second.mesh; });
  std::shared_ptr<const ConvexHull> hull = BuildConvexHull(mesh.positions());
  built[&mesh] = Entry{Ref<const Mesh>(&mesh), mesh.version(), hull};
  return hull;
}

// Whether a hull may be built ahead of need in the current frame of `scene`.
bool TakeFrameBudget(Scene& scene) {
  static const Scene* budgetScene = nullptr;
  static int64_t budgetFrame = -1;
  static int built = 0;
  const int64_t frame = scene.clock().frameCount();
  if (&scene != budgetScene || frame != budgetFrame) {
    budgetScene = &scene;
    budgetFrame = frame;
    built = 0;
  }
  if (built >= kHullsAheadPerFrame) return false;
  ++built;
  return true;
}

Routine BuildWithinFrameBudget(Ref<MeshCollider> collider) {
  while (MeshCollider* waiting = collider.Get()) {
    if (waiting->hullBuilt()) co_return;
    if (TakeFrameBudget(waiting->scene())) {
      waiting->hull();
      co_return;
    }
    co_await NextFrame();
  }
}

}  // namespace

std::shared_ptr<const ConvexHull> BuildConvexHull(const std::vector<glm::vec3>& points) {
  if (points.empty()) return nullptr;
  auto hull = std::make_shared<ConvexHull>();
  std::vector<glm::vec3> corners;
  if (SpansVolume(points)) {
    btConvexHullShape source;
    for (const glm::vec3& point : points)
      source.addPoint(btVector3(point.x, point.y, point.z), false);
    source.recalcLocalAabb();
    // The reduction samples the shape's support points, which include its margin.
    source.setMargin(0.0f);
    btShapeHull reduced(&source);
    if (reduced.buildHull(0.0f) && reduced.numTriangles() > 0) {
      for (int i = 0; i < reduced.numVertices(); ++i) {
        const btVector3& corner = reduced.getVertexPointer()[i];
        corners.emplace_back(corner.x(), corner.y(), corner.z());
      }
      hull->triangles.assign(reduced.getIndexPointer(),
                             reduced.getIndexPointer() + reduced.numIndices());
      MeasureVolume(*hull, corners);
    }
  }
  if (hull->volume <= kMinimumVolume) {
    corners = DistinctPoints(points);
    hull->triangles.clear();
    hull->volume = 0.0f;
    MeasureVolume(*hull, corners);
  }
  for (const glm::vec3& corner : corners)
    hull->points.push_back(corner - hull->center);
  return hull;
}

void MeshCollider::SetMesh(Mesh* mesh) {
  mesh_ = Ref<Mesh>(mesh);
  hull_.reset();
  hullMesh_ = nullptr;
  GeometryChanged();
}

std::shared_ptr<const ConvexHull> MeshCollider::hull() const {
  const Mesh* mesh = mesh_.Get();
  if (!mesh) return nullptr;
  if (hullMesh_ != mesh || hullVersion_ != mesh->version() || !hull_) {
    hull_ = SharedHull(*mesh);
    hullMesh_ = mesh;
    hullVersion_ = mesh->version();
  }
  return hull_;
}

bool MeshCollider::hullBuilt() const {
  const Mesh* mesh = mesh_.Get();
  return !mesh || SharedHull(*mesh, false);
}

void MeshCollider::BuildHullAhead() {
  if (!scene().live() || !gameObject().activeInHierarchy() || hullBuilt()) return;
  StartRoutine(BuildWithinFrameBudget(Ref<MeshCollider>(this)));
}

ColliderGeometry MeshCollider::geometry() const {
  ColliderGeometry geometry;
  geometry.shape = ColliderShape::ConvexHull;
  geometry.hull = hull();
  if (geometry.hull) geometry.center = geometry.hull->center;
  return geometry;
}

}  // namespace engine

namespace engine {

void MeshCollider::Reflect(::engine::TypeBuilder<MeshCollider>& type) {
  type.Base<Collider>().Field("mesh", &MeshCollider::mesh_);
}

}  // namespace engine
