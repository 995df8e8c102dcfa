/*
 * Checks how a mesh collider turns a mesh into a convex hull and how that hull behaves in the
 * world. The fixture helper adds a collider to a scene object and hands it a mesh. The tests then
 * read the hull in mesh space and compare it with world-space results: bounds, rays, overlaps,
 * debug edges and a body's centre of mass. Later tests cover sharing one hull between colliders,
 * building hulls ahead over several frames, and meshes that are absent or flat. Meshes are locals
 * of a test body while colliders belong to the fixture's scene, so the colliders outlast them.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include <glm/gtc/constants.hpp>

#include "engine/physics/mesh_collider.h"
#include "physics_test_support.h"
#include "support/test_meshes.h"

namespace physics_test {
namespace {

using engine::DebugShapeKind;
using engine::Mesh;
using engine::MeshCollider;

// A UV sphere of the given radius with many more corners than a hull keeps.
void MakeSphereMesh(Mesh& mesh, float radius, int rings, int segments) {
  std::vector<glm::vec3> positions;
  std::vector<uint32_t> indices;
  // The bound is inclusive, so there are rings + 1 rows of corners, and both pole rows repeat one
  // point `segments` times. With 24 rings and 32 segments that makes 25 * 32 = 800 corners.
  for (int ring = 0; ring <= rings; ++ring) {
    const float polar = glm::pi<float>() * ring / rings;
    for (int segment = 0; segment < segments; ++segment) {
      const float around = glm::two_pi<float>() * segment / segments;
      positions.push_back(radius * glm::vec3(std::sin(polar) * std::cos(around), std::cos(polar),
                                             std::sin(polar) * std::sin(around)));
    }
  }
  for (int ring = 0; ring < rings; ++ring)
    for (int segment = 0; segment < segments; ++segment) {
      const uint32_t a = ring * segments + segment;
      // The modulo joins the last segment to the first column, so no extra seam column is needed:
      // with 32 segments, segment 31 takes column 0 as its neighbour.
      const uint32_t b = ring * segments + (segment + 1) % segments;
      const uint32_t c = a + segments, d = b + segments;
      // At the poles one triangle of the pair has no area, because a and b (first ring) or c and d
      // (last ring) are the same point.
      indices.insert(indices.end(), {a, b, c, b, d, c});
    }
  // A result that tests true means the data was refused. ASSERT macros return from the enclosing
  // function, so a failure here leaves this helper but not the test that called it.
  ASSERT_FALSE(mesh.SetData(std::move(positions), std::move(indices)));
}

class MeshColliderTest : public PhysicsTest {
 protected:
  MeshCollider& Hull(engine::GameObject& object, Mesh& mesh) {
    auto& collider = object.AddComponent<MeshCollider>();
    collider.SetMesh(&mesh);
    return collider;
  }
};

TEST_F(MeshColliderTest, TheHullFitsTheMeshAndScalesWithItsObject) {
  Mesh crate;
  // A 1 x 2 x 1 box standing on its object's origin.
  testsupport::MakeBoxMesh(crate, {1, 2, 1}, {0, 1, 0});
  engine::GameObject& object = scene().CreateObject("Crate");
  object.transform().SetPosition({4, 0, 0});
  object.transform().SetLocalScale({2, 1, 1});
  MeshCollider& collider = Hull(object, crate);

  // The hull stays in mesh space: its volume is 1 * 2 * 1 = 2 although the object is stretched to
  // twice the width, which would give 4.
  const auto hull = collider.hull();
  ASSERT_TRUE(hull);
  EXPECT_EQ(hull->points.size(), 8u);
  EXPECT_NEAR(hull->volume, 2.0f, 1e-4f);
  EXPECT_NEAR(glm::distance(hull->center, glm::vec3(0, 1, 0)), 0.0f, 1e-5f);
  // Bounds are in world space. The x extent is half of 1 scaled by 2, so 1, and the centre is the
  // object's position plus the box's own offset of one up.
  const engine::Bounds bounds = collider.bounds();
  EXPECT_NEAR(glm::distance(bounds.center, glm::vec3(4, 1, 0)), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(bounds.extents, glm::vec3(1, 1, 0.5f)), 0.0f, 1e-5f);

  // Rays meet the scaled hull (Bullet's thin margin rounds it off by a centimetre).
  auto top = world().Raycast({4.9f, 5, 0}, {0, -1, 0});
  // The ray at x = 4.9 lies inside the scaled box (3 to 5) but outside an unscaled one (3.5 to
  // 4.5), so a hit shows that the scale reached the physics shape.
  ASSERT_TRUE(top);
  EXPECT_EQ(top->collider, &collider);
  EXPECT_NEAR(top->point.y, 2.0f, 0.015f);
  auto side = world().Raycast({0, 1, 0}, {1, 0, 0});
  ASSERT_TRUE(side);
  EXPECT_NEAR(side->point.x, 3.0f, 0.015f);
  EXPECT_FALSE(world().Raycast({5.2f, 5, 0}, {0, -1, 0}));
  // The sphere's centre is outside the box, whose face is at z = 0.5, but its radius of 0.2
  // reaches back to z = 0.4.
  EXPECT_EQ(world().OverlapSphere({4, 1, 0.6f}, 0.2f), std::vector<engine::Collider*>{&collider});

  const auto shapes = world().DebugShapes();
  ASSERT_EQ(shapes.size(), 1u);
  EXPECT_EQ(shapes[0].kind, DebugShapeKind::Hull);
  // Edges are stored as pairs of end points: 12 triangles * 3 edges * 2 ends = 72 points. An edge
  // shared by two triangles is listed twice.
  EXPECT_EQ(shapes[0].edges.size(), 12u * 3u * 2u);  // 12 faces of three edges
  // The corners lie exactly on the bounds, so the box is grown slightly to absorb rounding.
  const engine::Bounds around{bounds.center, bounds.extents + 1e-4f};
  for (const glm::vec3& corner : shapes[0].edges)
    EXPECT_TRUE(around.Contains(corner));
}

TEST_F(MeshColliderTest, AManyCorneredMeshIsReducedAndBodiesSplitMassByHullVolume) {
  Mesh ball;
  MakeSphereMesh(ball, 0.5f, 24, 32);
  ASSERT_GT(ball.vertexCount(), 700);
  engine::GameObject& body = scene().CreateObject("Body");
  auto& rigidbody = body.AddComponent<engine::Rigidbody>();
  engine::GameObject& round = scene().CreateObject("Round");
  round.transform().SetParent(&body.transform(), false);
  round.transform().SetLocalScale(glm::vec3(2.0f));
  MeshCollider& collider = Hull(round, ball);
  engine::GameObject& block = Box("Block", {3, 0, 0}, glm::vec3(1.0f));
  block.transform().SetParent(&body.transform(), false);

  const auto hull = collider.hull();
  ASSERT_TRUE(hull);
  EXPECT_LE(hull->points.size(), 42u);
  const float sphere = 4.0f / 3.0f * glm::pi<float>() * 0.125f;
  // A hull through a few points of the sphere cuts off some of its volume of about 0.524, hence
  // the tolerance of 15 percent.
  EXPECT_NEAR(hull->volume, sphere, 0.15f * sphere);
  // The unit ball scaled by two and a unit box three metres away: the centre of mass is the
  // volume-weighted mean of their centres.
  const float scaled = hull->volume * 8.0f;
  // Volume grows with the cube of the scale, 2^3 = 8. A perfect sphere would weigh in at about
  // 4.19 against the block's 1, putting the centre near 3 / 5.19 = 0.58. The measured hull volume
  // is used, so the reduction does not disturb the check.
  EXPECT_NEAR(rigidbody.worldCenterOfMass().x, 3.0f * 1.0f / (scaled + 1.0f), 1e-3f);
}

TEST_F(MeshColliderTest, CollidersOfOneMeshShareItsHullUntilTheMeshChanges) {
  Mesh crate;
  testsupport::MakeBoxMesh(crate, {1, 1, 1}, {0, 0.5f, 0});
  MeshCollider& first = Hull(scene().CreateObject("First"), crate);
  MeshCollider& second = Hull(scene().CreateObject("Second"), crate);
  const auto shared = first.hull();
  ASSERT_TRUE(shared);
  EXPECT_EQ(second.hull(), shared);

  // New data, set again: both colliders fit the new shape.
  testsupport::MakeBoxMesh(crate, {2, 2, 2}, {0, 1, 0});
  // The pointer is the same as before, yet setting it again has to pick up the new data, so
  // SetMesh cannot be skipped for an unchanged address.
  first.SetMesh(&crate);
  second.SetMesh(&crate);
  ASSERT_TRUE(first.hull());
  EXPECT_NE(first.hull(), shared);
  EXPECT_EQ(second.hull(), first.hull());
  EXPECT_NEAR(first.hull()->volume, 8.0f, 1e-4f);

  // A mesh made where a freed one lived gets a hull of its own.
  std::optional<Mesh> small(std::in_place);
  testsupport::MakeBoxMesh(*small, {1, 1, 1}, {0, 0.5f, 0});
  const Mesh* address = &*small;
  MeshCollider& third = Hull(scene().CreateObject("Third"), *small);
  EXPECT_NEAR(third.hull()->volume, 1.0f, 1e-4f);
  // Resetting and refilling the optional reuses its storage, so the new mesh has the old one's
  // address. A hull looked up by address alone would still have volume 1 instead of 2. No frame
  // runs before SetMesh is called again, while the collider's mesh is being replaced.
  small.reset();
  small.emplace();
  ASSERT_EQ(&*small, address);
  testsupport::MakeBoxMesh(*small, {2, 1, 1}, {0, 0.5f, 0});
  third.SetMesh(&*small);
  ASSERT_TRUE(third.hull());
  EXPECT_NEAR(third.hull()->volume, 2.0f, 1e-4f);
}

TEST_F(MeshColliderTest, HullsAskedForAheadAreBuiltAFewAFrame) {
  constexpr int kMeshes = 7;
  // Held by pointer so that each mesh keeps its address while the vector grows; the colliders are
  // given raw pointers to them.
  std::vector<std::unique_ptr<Mesh>> meshes;
  std::vector<MeshCollider*> colliders;
  for (int i = 0; i < kMeshes; ++i) {
    meshes.push_back(std::make_unique<Mesh>());
    // The cubes have different edges (1, 1.5, 2 and so on), so the final volume check would notice
    // hulls swapped between meshes: for i = 2 it expects 2^3 = 8.
    testsupport::MakeBoxMesh(*meshes.back(), glm::vec3(1.0f + 0.5f * i), {0, 0, 0});
    colliders.push_back(&Hull(scene().CreateObject("Ahead"), *meshes.back()));
    // Disabled, as a piece waiting to come off: the world does not need its hull yet.
    colliders.back()->SetEnabled(false);
  }
  const auto built = [&] {
    return std::count_if(colliders.begin(), colliders.end(),
                         [](const MeshCollider* collider) { return collider->hullBuilt(); });
  };
  EXPECT_EQ(built(), 0);
  for (MeshCollider* collider : colliders)
    collider->BuildHullAhead();
  // A collider destroyed while it waits is simply left out.
  scene().Destroy(colliders.back()->gameObject());
  // The pointer has to leave the list before built() runs again, since built() calls into every
  // collider listed.
  colliders.pop_back();
  long before = built();
  EXPECT_LE(before, 2);
  // At no more than two hulls a frame, six need at least three frames. The frame limit makes a
  // stalled queue fail the count below instead of looping forever.
  for (int frame = 0; frame < kMeshes && built() < kMeshes - 1; ++frame) {
    Frames(1);
    EXPECT_LE(built() - before, 2);
    before = built();
  }
  EXPECT_EQ(built(), kMeshes - 1);
  // Built ahead or not, each collider has the hull of its own mesh.
  for (int i = 0; i < kMeshes - 1; ++i)
    EXPECT_NEAR(colliders[i]->hull()->volume, std::pow(1.0f + 0.5f * i, 3.0f), 1e-3f);
}

TEST_F(MeshColliderTest, AHullPieceFallsAndRestsOnItsFlatSide) {
  Ground();
  Mesh slab;
  testsupport::MakeBoxMesh(slab, {1.0f, 0.2f, 0.6f}, {0.3f, 0.1f, 0});
  engine::GameObject& piece = scene().CreateObject("Slab");
  piece.transform().SetPosition({0, 1, 0});
  piece.transform().SetRotation(glm::angleAxis(0.3f, glm::vec3(1, 0, 0)));
  Hull(piece, slab);
  auto& rigidbody = piece.AddComponent<engine::Rigidbody>();
  // The centre of mass is the hull's centre, not the object's origin.
  EXPECT_NEAR(glm::distance(rigidbody.worldCenterOfMass(),
                            piece.transform().TransformPoint({0.3f, 0.1f, 0})),
              0.0f, 1e-4f);
  // 150 steps of 0.02 s give the tilted slab three seconds to fall and settle. Lying flat, its
  // centre is half its thickness above the ground, 0.1, and the absolute value below accepts
  // either broad face.
  Frames(150);
  EXPECT_TRUE(rigidbody.IsSleeping() || glm::length(rigidbody.velocity()) < 0.01f);
  EXPECT_NEAR(rigidbody.worldCenterOfMass().y, 0.1f, 0.02f);
  EXPECT_NEAR(std::abs(piece.transform().up().y), 1.0f, 1e-3f);
}

TEST_F(MeshColliderTest, WithoutAMeshItIsAPointAndAFlatMeshKeepsItsCorners) {
  engine::GameObject& empty = scene().CreateObject("Empty");
  auto& collider = empty.AddComponent<MeshCollider>();
  EXPECT_FALSE(collider.hull());
  // A collider without a hull is still listed as one shape, but it is small enough for a ray 5 cm
  // to its side to miss.
  EXPECT_EQ(world().DebugShapes().size(), 1u);
  EXPECT_FALSE(world().Raycast({0.05f, 5, 0}, {0, -1, 0}));

  Mesh quad;
  ASSERT_FALSE(quad.SetData({{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}}, {0, 2, 1, 0, 3, 2}));
  // The collider is already in the world as a point, so this also checks that a live shape is
  // replaced. Four corners in one plane enclose nothing: no triangles and zero volume, yet the ray
  // below must still hit.
  collider.SetMesh(&quad);
  const auto hull = collider.hull();
  ASSERT_TRUE(hull);
  EXPECT_EQ(hull->points.size(), 4u);
  EXPECT_TRUE(hull->triangles.empty());
  EXPECT_EQ(hull->volume, 0.0f);
  auto hit = world().Raycast({0.5f, 5, 0.5f}, {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.y, 0.0f, 0.015f);
}

}  // namespace
}  // namespace physics_test
