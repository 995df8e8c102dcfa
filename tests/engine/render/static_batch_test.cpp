/*
 * Checks that merging unmoving renderers into shared meshes leaves the picture unchanged.
 * BatchStaticGeometry is run on a level and BatchRigidParts on an object that moves as one piece;
 * sources are disabled and a StaticBatch draws in their place. DrawnTriangles turns a renderer
 * into world-space triangles, which lets the tests compare a batch with its sources triangle by
 * triangle, winding and normals included. BatchScene and ClosetScene supply the objects, and the
 * remaining tests cover what is left out, how batches are split, and when a merge is undone or
 * freed.
 */
#include "engine/render/static_batch.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/math/rotation.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/audio_source.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/primitive_shapes.h"
#include "engine/render/skinned_mesh_merge.h"
#include "support/test_meshes.h"

namespace engine::testing {
namespace {

// A triangle as the world sees it.
struct WorldTriangle {
  glm::vec3 corners[3];
  glm::vec3 normals[3];
};

// The triangles a renderer draws where it draws them, wound as they reach the screen: the
// window's renderer turns its front faces over for a mirroring transform.
std::vector<WorldTriangle> DrawnTriangles(const MeshRenderer& renderer) {
  const glm::mat4 model = renderer.transform().localToWorldMatrix();
  // The inverse transpose keeps normals perpendicular under uneven scale. A scale of 2 along Y
  // halves a normal's y part where the plain matrix would double it; normalizing later repairs the
  // length.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
  // Negative when an odd number of axes is flipped: the scale (-0.6, 0.5, 0.3) used below gives
  // -0.09.
  const bool mirrored = glm::determinant(glm::mat3(model)) < 0.0f;
  std::vector<glm::vec3> positions, normals;
  if (renderer.primitive() != PrimitiveMesh::None) {
    for (const ShapeVertex& vertex : BuildPrimitiveShape(renderer.primitive())) {
      positions.push_back(vertex.position);
      normals.push_back(vertex.normal);
    }
  } else {
    for (uint32_t index : renderer.mesh()->indices()) {
      positions.push_back(renderer.mesh()->positions()[index]);
      normals.push_back(renderer.mesh()->normals()[index]);
    }
  }
  std::vector<WorldTriangle> triangles;
  for (size_t i = 0; i + 2 < positions.size(); i += 3) {
    WorldTriangle triangle;
    for (int k = 0; k < 3; ++k) {
      triangle.corners[k] = glm::vec3(model * glm::vec4(positions[i + k], 1.0f));
      triangle.normals[k] = glm::normalize(normalMatrix * normals[i + k]);
    }
    // Swapping the last two corners turns order 0, 1, 2 into 0, 2, 1, which reverses the winding.
    // The normals are swapped too, so they stay with their corners.
    if (mirrored) {
      std::swap(triangle.corners[1], triangle.corners[2]);
      std::swap(triangle.normals[1], triangle.normals[2]);
    }
    triangles.push_back(triangle);
  }
  return triangles;
}

// Facing the way its normals point, as the renderer's front faces must.
bool FacesAlongNormals(const WorldTriangle& t) {
  // The cross product gives the side the winding faces. Summing the corner normals lets curved
  // shapes pass, where no single corner's normal equals that of the face.
  const glm::vec3 face = glm::cross(t.corners[1] - t.corners[0], t.corners[2] - t.corners[0]);
  return glm::dot(face, t.normals[0] + t.normals[1] + t.normals[2]) > 0.0f;
}

// The same corners (in any rotation of their order, which keeps the winding) and normals.
bool SameTriangle(const WorldTriangle& a, const WorldTriangle& b) {
  constexpr float kTolerance = 1e-4f;
  // With a shift of 1, corners 0, 1, 2 of a are held against 1, 2, 0 of b. A reversed triangle, 0,
  // 2, 1, matches at no shift unless corners coincide, so a flipped face is caught.
  for (int shift = 0; shift < 3; ++shift) {
    bool same = true;
    for (int k = 0; k < 3 && same; ++k)
      same = glm::length(a.corners[k] - b.corners[(k + shift) % 3]) < kTolerance &&
             glm::length(a.normals[k] - b.normals[(k + shift) % 3]) < kTolerance;
    if (same) return true;
  }
  return false;
}

// A level root and two shared materials; the cases below build their objects through it.
struct BatchScene {
  BatchScene() {
    world = std::make_shared<Material>();
    world->SetColor(Color(0.5f, 0.6f, 0.4f));
    stone = std::make_shared<Material>();
    stone->SetColor(Color(0.4f, 0.4f, 0.45f));
  }

  // The position is relative to the parent. PrimitiveMesh::None gives a bare object without a
  // renderer, for groups and for meshes set by hand, and a null material means the shared world
  // one.
  GameObject& Add(const std::string& name, Transform& parent, glm::vec3 position,
                  PrimitiveMesh primitive = PrimitiveMesh::Box, Material* material = nullptr) {
    GameObject& object = scene.CreateObject(name, &parent);
    object.transform().SetLocalPosition(position);
    if (primitive != PrimitiveMesh::None) {
      auto& renderer = object.AddComponent<MeshRenderer>();
      renderer.SetPrimitive(primitive);
      renderer.SetSharedMaterial(material ? material : world.get());
    }
    return object;
  }

  // Dereferences without a check, so the object must have a MeshRenderer, as those made by Add
  // with a shape do.
  static MeshRenderer& RendererOf(GameObject& object) {
    return *object.GetComponent<MeshRenderer>();
  }

  std::vector<StaticBatch*> Batches() const { return scene.FindObjectsOfType<StaticBatch>(); }

  // Searches the source lists of the batches in the scene; null means that the renderer was merged
  // into none of them.
  const StaticBatch* BatchHolding(const MeshRenderer& renderer) const {
    for (const StaticBatch* batch : Batches())
      for (const Ref<MeshRenderer>& source : batch->sources())
        if (source.Get() == &renderer) return batch;
    return nullptr;
  }

  // Declaration order matters here: the scene reference needs the application, and the level needs
  // the scene.
  Application app{std::make_unique<FixedTimeSource>(1.0f / 60)};
  Scene& scene = app.scene();
  GameObject& level = scene.CreateObject("Level");
  std::shared_ptr<Material> world;
  std::shared_ptr<Material> stone;
  // Holds materials created inside a test case. Their local pointers end when the case function
  // returns, while the renderer was handed just a raw pointer.
  std::vector<std::shared_ptr<Material>> keep;
};

// Each test gets a fresh scene by inheritance. BatchScene itself stays free of gtest, so case
// functions can take it by reference.
class StaticBatchTest : public ::testing::Test, public BatchScene {};

TEST_F(StaticBatchTest, EveryTriangleIsDrawnWhereItWasFacingTheSameWay) {
  // Turned, moved and scaled levels of nesting, so a batch that dropped part of the chain of
  // transforms would put its triangles in the wrong place.
  level.transform().SetPositionAndRotation({3, 0, -2}, FromEulerDegrees({0, 30, 0}));
  level.transform().SetLocalScale({1.5f, 1.5f, 1.5f});
  GameObject& group = Add("Ruins", level.transform(), {1, 0, 4}, PrimitiveMesh::None);
  group.transform().SetLocalRotation(FromEulerDegrees({0, -75, 10}));
  Add("Floor", group.transform(), {0, -0.5f, 0}).transform().SetLocalScale({10, 1, 8});
  GameObject& leaning = Add("Leaning wall", group.transform(), {2, 1, 3});
  leaning.transform().SetLocalRotation(FromEulerDegrees({12, 40, -7}));
  leaning.transform().SetLocalScale({0.2f, 2, 4});
  // Mirrored: its triangles turn over, and the batch, drawn unmirrored, must turn them back.
  Add("Mirrored grave", group.transform(), {-2, 0.5f, 1}, PrimitiveMesh::Capsule)
      .transform()
      .SetLocalScale({-0.6f, 0.5f, 0.3f});
  Add("Plane", level.transform(), {0, 0.01f, 0}, PrimitiveMesh::Plane);
  Mesh statue;
  testsupport::BoxData box = testsupport::BoxCorners({0.5f, 1.8f, 0.5f}, {0, 0.9f, 0});
  ASSERT_FALSE(statue.SetData(box.positions, box.indices))
      << "authored without texture coordinates";
  GameObject& statueObject = Add("Statue", level.transform(), {-4, 0, 6}, PrimitiveMesh::None);
  statueObject.transform().SetLocalRotation(FromEulerDegrees({0, 20, 0}));
  statueObject.AddComponent<MeshRenderer>().SetMesh(&statue);
  statueObject.GetComponent<MeshRenderer>()->SetSharedMaterial(world.get());

  // Gathered before batching, so the list holds the five sources. Its order counts as well:
  // triangles are compared index by index below, so the batch must append its sources in this same
  // order.
  std::vector<MeshRenderer*> sources = level.GetComponentsInChildren<MeshRenderer>();
  std::vector<WorldTriangle> expected;
  for (const MeshRenderer* renderer : sources) {
    std::vector<WorldTriangle> drawn = DrawnTriangles(*renderer);
    expected.insert(expected.end(), drawn.begin(), drawn.end());
  }

  const StaticBatchResult result = BatchStaticGeometry(level);
  EXPECT_EQ(result.renderersMerged, 5);
  ASSERT_EQ(result.batches, 1) << "one material, one layer";
  for (const MeshRenderer* source : sources)
    EXPECT_FALSE(source->enabled());

  const StaticBatch& batch = *Batches().front();
  EXPECT_EQ(batch.sources().size(), 5u);
  const MeshRenderer& drawer = *batch.gameObject().GetComponent<MeshRenderer>();
  EXPECT_TRUE(drawer.isActiveAndEnabled());
  EXPECT_EQ(drawer.mesh(), &batch.mesh());
  EXPECT_EQ(drawer.sharedMaterial(), world.get());
  const std::vector<WorldTriangle> merged = DrawnTriangles(drawer);
  ASSERT_EQ(merged.size(), expected.size());
  for (size_t i = 0; i < merged.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(FacesAlongNormals(merged[i]));
    EXPECT_TRUE(SameTriangle(merged[i], expected[i]));
  }
  // The statue has no texture coordinates while the batch needs one per position, so the gap must
  // be filled and not left as a shorter list.
  EXPECT_EQ(batch.mesh().uvs().size(), batch.mesh().positions().size());

  // The batch lives in the level's space: the level moved as a whole takes it along.
  level.transform().SetPosition({-10, 2, 5});
  // One triangle is enough, since the batch moves as a whole. The first source is disabled by now,
  // but its transform still follows the level and gives the expected place.
  const std::vector<WorldTriangle> moved = DrawnTriangles(drawer);
  const std::vector<WorldTriangle> floorNow = DrawnTriangles(*sources[0]);
  EXPECT_TRUE(SameTriangle(moved[0], floorNow[0]));
}

TEST_F(StaticBatchTest, WhatCanMoveBreakOrChangeIsLeftToDrawItself) {
  struct Case {
    const char* what;
    std::function<MeshRenderer&(BatchScene&)> make;
  };
  // The cases all build into one scene, spread along X, and a single batching call then judges
  // them together.
  const std::vector<Case> cases = {
      {"a body",
       [](BatchScene& t) -> MeshRenderer& {
         GameObject& barrel = t.Add("Barrel", t.level.transform(), {1, 0, 0});
         barrel.AddComponent<Rigidbody>();
         return RendererOf(barrel);
       }},
      {"under a body",
       [](BatchScene& t) -> MeshRenderer& {
         GameObject& door = t.Add("Door", t.level.transform(), {2, 0, 0}, PrimitiveMesh::None);
         // The body sits on the parent while the renderer is on a child, so the search must go up
         // the hierarchy as well.
         door.AddComponent<Rigidbody>();
         return RendererOf(t.Add("Plank", door.transform(), {0, 1, 0}));
       }},
      {"above a behaviour that may move it",
       [](BatchScene& t) -> MeshRenderer& {
         GameObject& closet = t.Add("Closet", t.level.transform(), {3, 0, 0});
         // The other direction: the closet's own object is plain, but a behaviour on its child is
         // enough to keep it out.
         t.Add("Speaker", closet.transform(), {0, 1, 0}, PrimitiveMesh::None)
             .AddComponent<AudioSource>();
         return RendererOf(closet);
       }},
      {"with a shadow",
       [](BatchScene& t) -> MeshRenderer& {
         GameObject& crate = t.Add("Crate", t.level.transform(), {4, 0, 0});
         crate.AddComponent<BlobShadow>();
         return RendererOf(crate);
       }},
      {"walking",
       [](BatchScene& t) -> MeshRenderer& {
         GameObject& walker = t.Add("Walker", t.level.transform(), {5, 0, 0});
         walker.AddComponent<CharacterController>();
         return RendererOf(walker);
       }},
      {"see-through",
       [](BatchScene& t) -> MeshRenderer& {
         auto glass = std::make_shared<Material>();
         glass->SetColor(Color(1, 1, 1, 0.5f));
         t.keep.push_back(glass);
         return RendererOf(
             t.Add("Window", t.level.transform(), {6, 0, 0}, PrimitiveMesh::Quad, glass.get()));
       }},
      {"glowing additively",
       [](BatchScene& t) -> MeshRenderer& {
         auto glow = std::make_shared<Material>("Particles/Additive");
         t.keep.push_back(glow);
         return RendererOf(
             t.Add("Lamp", t.level.transform(), {7, 0, 0}, PrimitiveMesh::Sphere, glow.get()));
       }},
      {"with its own material copy",
       [](BatchScene& t) -> MeshRenderer& {
         MeshRenderer& renderer = RendererOf(t.Add("Painted", t.level.transform(), {8, 0, 0}));
         // Calling material() gives this renderer a copy of its own, so it no longer shares the
         // look of the other boxes.
         renderer.material().SetColor(Color(1, 0, 0));
         return renderer;
       }},
      {"inactive",
       [](BatchScene& t) -> MeshRenderer& {
         GameObject& hidden = t.Add("Hidden", t.level.transform(), {9, 0, 0});
         hidden.SetActive(false);
         return RendererOf(hidden);
       }},
      {"skinned",
       [](BatchScene& t) -> MeshRenderer& {
         GameObject& body = t.Add("Body", t.level.transform(), {10, 0, 0}, PrimitiveMesh::None);
         body.AddComponent<SkinnedMeshRenderer>().SetPrimitive(PrimitiveMesh::Capsule);
         // What must stay apart is the skinned renderer; its plain sibling shows the object
         // itself is not merged either.
         body.AddComponent<MeshRenderer>().SetPrimitive(PrimitiveMesh::Box);
         return RendererOf(body);
       }},
  };
  std::vector<MeshRenderer*> leftAlone;
  for (const Case& c : cases)
    leftAlone.push_back(&c.make(*this));
  // The counterpart to the cases: an ordinary box that must be merged, without which a batching
  // call that did nothing would pass the checks on the others.
  MeshRenderer& wall = RendererOf(Add("Wall", level.transform(), {0, 0, 5}));
  MeshRenderer& levelsOwn = level.AddComponent<MeshRenderer>();
  levelsOwn.SetPrimitive(PrimitiveMesh::Box);

  BatchStaticGeometry(level);
  EXPECT_NE(BatchHolding(wall), nullptr);
  EXPECT_FALSE(wall.enabled());
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].what);
    EXPECT_EQ(BatchHolding(*leftAlone[i]), nullptr);
    EXPECT_TRUE(leftAlone[i]->enabled());
  }
  EXPECT_TRUE(levelsOwn.enabled()) << "the root's own components are the caller's";
  // The true argument takes in inactive objects too.
  for (SkinnedMeshRenderer* skinned : level.GetComponentsInChildren<SkinnedMeshRenderer>(true))
    EXPECT_TRUE(skinned->enabled());
}

TEST_F(StaticBatchTest, OneBatchPerMaterialAndLayerSplitAcrossTheWorldWhenLarge) {
  const int boxVertices = static_cast<int>(BuildPrimitiveShape(PrimitiveMesh::Box).size());
  std::vector<MeshRenderer*> fence;
  // The twelve posts stand 4 apart along X, from 0 to 44, so neighbours in the list are neighbours
  // in the world.
  for (int post = 0; post < 12; ++post)
    fence.push_back(&RendererOf(Add("Post", level.transform(), {post * 4.0f, 0, 0})));
  MeshRenderer& grave =
      RendererOf(Add("Grave", level.transform(), {0, 0, 3}, PrimitiveMesh::Box, stone.get()));
  GameObject& floor = Add("Floor", level.transform(), {0, -0.5f, 0});
  floor.SetLayer(4);

  StaticBatchOptions options;
  // Room for four boxes at most, so twelve posts cannot go into one batch.
  options.maxVertices = 4 * boxVertices;
  const StaticBatchResult result = BatchStaticGeometry(level, options);
  // 12 posts, the grave and the floor. The grave differs by material and the floor by layer, which
  // accounts for the 2 batches added to the fence's runs below.
  EXPECT_EQ(result.renderersMerged, 14);
  EXPECT_NE(BatchHolding(grave), BatchHolding(*fence[0]));
  const StaticBatch* floorBatch = BatchHolding(RendererOf(floor));
  ASSERT_NE(floorBatch, nullptr);
  EXPECT_EQ(floorBatch->gameObject().layer(), 4) << "a camera leaving the layer out still does";
  // The fence is cut into runs of neighbouring posts, each within the budget.
  std::vector<const StaticBatch*> runs;
  for (int post = 0; post < 12; ++post) {
    SCOPED_TRACE(post);
    const StaticBatch* batch = BatchHolding(*fence[post]);
    ASSERT_NE(batch, nullptr);
    EXPECT_LE(batch->mesh().vertexCount(), options.maxVertices);
    // Adds an entry just when the batch changes from one post to the next. Batches A, A, B, A give
    // three runs but two distinct batches, so unequal counts reveal a batch with a gap in it.
    if (runs.empty() || runs.back() != batch) runs.push_back(batch);
  }
  std::vector<const StaticBatch*> distinct = runs;
  // Sorted first because unique removes only adjacent duplicates.
  std::sort(distinct.begin(), distinct.end());
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  EXPECT_EQ(runs.size(), distinct.size()) << "a batch holds posts that are not neighbours";
  EXPECT_LT(runs.size(), 12u);
  EXPECT_EQ(result.batches, static_cast<int>(runs.size()) + 2);

  // The sources are disabled and the batches are already merged, so a second pass must find
  // nothing to do.
  EXPECT_EQ(BatchStaticGeometry(level).batches, 0) << "what is merged stays merged once";

  // A reference that doesn't keep the mesh alive: it turns false once the mesh is freed, which a
  // frame after the level's destruction makes happen.
  Ref<const Mesh> mesh(&floorBatch->mesh());
  scene.Destroy(level);
  app.RunFrame();
  EXPECT_FALSE(mesh) << "the merged meshes go with the level";
}

TEST_F(StaticBatchTest, ShadowsAndRaysStillLandOnAMergedFloor) {
  GameObject& floor = Add("Floor", level.transform(), {0, -0.5f, 0});
  // One unit high and centred at y = -0.5, so the top face lies at y = 0, the height the shadow,
  // the ray and the mesh must agree on.
  floor.transform().SetLocalScale({20, 1, 20});
  floor.AddComponent<BoxCollider>();
  GameObject& crate = scene.CreateObject("Crate");
  crate.transform().SetPosition({2, 0.25f, -1});
  crate.AddComponent<BoxCollider>().SetSize(glm::vec3(0.5f));
  BlobShadow& shadow = crate.AddComponent<BlobShadow>();
  app.RunFrame();

  ASSERT_EQ(BatchStaticGeometry(level).batches, 1);
  // Lifted so that its underside is at 0.25 and no longer touches the floor. The shadow must still
  // find the ground at y = 0, although the floor's own renderer is now disabled.
  crate.transform().SetPosition({2, 0.5f, -1});
  app.RunFrame();
  ASSERT_TRUE(shadow.visible());
  EXPECT_NEAR(shadow.groundPoint().y, 0.0f, 1e-3f);
  // Cast straight down at x = -3, z = 4, well away from the crate at x = 2, z = -1, so the floor's
  // collider is what it meets.
  const std::optional<RaycastHit> hit =
      scene.FindSystem<PhysicsWorld>()->Raycast({-3, 2, 4}, {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.y, 0.0f, 1e-3f);
  // And the merged mesh has its top face there, where a decal or a shadow would be drawn.
  const StaticBatch& batch = *Batches().front();
  const auto& positions = batch.mesh().positions();
  // The corners lie at plus or minus 20 / 2 = 10. Exact comparison works for x and z because 0.5 *
  // 20 has no rounding in a float and the level is neither moved nor turned.
  EXPECT_TRUE(std::any_of(positions.begin(), positions.end(), [](glm::vec3 p) {
    return std::fabs(p.y) < 1e-4f && std::fabs(p.x) == 10.0f && std::fabs(p.z) == 10.0f;
  }));
}

// A closet on its body: two boards of one material and a handle of another.
struct ClosetScene : BatchScene {
  ClosetScene() {
    // Kinematic, so physics leaves the closet where the tests put it.
    closet.AddComponent<Rigidbody>().SetIsKinematic(true);
    closet.transform().SetPositionAndRotation({2, 0, 6}, FromEulerDegrees({0, 35, 0}));
    Add("Left board", closet.transform(), {-0.4f, 1, 0})
        .transform()
        .SetLocalScale({0.05f, 2, 0.6f});
    // An empty hinge: board and handle are its children, so turning this one transform swings
    // both.
    GameObject& door = Add("Door", closet.transform(), {0.4f, 1, 0.3f}, PrimitiveMesh::None);
    door.transform().SetLocalRotation(FromEulerDegrees({0, -20, 0}));
    Add("Door board", door.transform(), {0, 0, 0}).transform().SetLocalScale({0.8f, 2, 0.05f});
    Add("Handle", door.transform(), {0.3f, 0, -0.05f}, PrimitiveMesh::Cylinder, stone.get())
        .transform()
        .SetLocalScale(glm::vec3(0.05f));
    // Collected before any merge and picked by index later: 0 left board, 1 door board, 2 handle.
    parts = closet.GetComponentsInChildren<MeshRenderer>();
  }

  // Every triangle of the parts, as they would draw themselves now.
  std::vector<WorldTriangle> PartsAsDrawnNow() const {
    std::vector<WorldTriangle> all;
    for (const MeshRenderer* part : parts) {
      // Leaves out the handle, whose material is stone, so the result pairs with the batch that
      // holds the two boards.
      if (part->sharedMaterial() != world.get()) continue;
      std::vector<WorldTriangle> drawn = DrawnTriangles(*part);
      all.insert(all.end(), drawn.begin(), drawn.end());
    }
    return all;
  }

  GameObject& closet = Add("Closet", level.transform(), {0, 0, 0}, PrimitiveMesh::None);
  std::vector<MeshRenderer*> parts;
};

class RigidBatchTest : public ::testing::Test, public ClosetScene {};

TEST_F(RigidBatchTest, PartsDrawMergedWhereverTheirObjectGoes) {
  RigidBatch* merged = BatchRigidParts(closet);
  ASSERT_NE(merged, nullptr);
  for (const MeshRenderer* part : parts)
    EXPECT_FALSE(part->enabled());
  std::vector<StaticBatch*> batches = Batches();
  ASSERT_EQ(batches.size(), 2u) << "the boards' material and the handle's";
  // The two boards share a batch and the handle is alone in its own, so the source count tells
  // them apart whatever order the batches are found in.
  const StaticBatch& boards = *(batches[0]->sources().size() == 2 ? batches[0] : batches[1]);
  const MeshRenderer& drawer = *boards.gameObject().GetComponent<MeshRenderer>();
  // The angles follow from the place: (-3, 0.4, 1) gives a pitch of 16 and a yaw of -30 degrees. A
  // frame runs at each stop, so the merge has to survive whole-object moves without being undone.
  for (glm::vec3 at : {glm::vec3(2, 0, 6), glm::vec3(-3, 0.4f, 1), glm::vec3(7, 1, -2)}) {
    SCOPED_TRACE(at.x);
    closet.transform().SetPositionAndRotation(at, FromEulerDegrees({at.y * 40, at.x * 10, 0}));
    app.RunFrame();
    ASSERT_TRUE(drawer.isActiveAndEnabled());
    const std::vector<WorldTriangle> drawn = DrawnTriangles(drawer);
    const std::vector<WorldTriangle> expected = PartsAsDrawnNow();
    ASSERT_EQ(drawn.size(), expected.size());
    for (size_t i = 0; i < drawn.size(); ++i)
      EXPECT_TRUE(SameTriangle(drawn[i], expected[i])) << i;
  }
  for (const MeshRenderer* part : parts)
    EXPECT_FALSE(part->enabled());
}

// Undone, the parts go on drawing together as loose parts of a merge on the object, each once.
TEST_F(RigidBatchTest, APartThatStopsMovingWithTheOthersUndoesTheMerge) {
  struct Case {
    const char* what;
    std::function<void(ClosetScene&)> change;
  };
  const std::vector<Case> cases = {
      {"a door swings open",
       [](ClosetScene& t) {
         t.parts[1]->transform().parent()->SetLocalRotation(FromEulerDegrees({0, -80, 0}));
       }},
      {"a board flies off", [](ClosetScene& t) { t.parts[0]->transform().SetParent(nullptr); }},
      {"the whole is swapped for its pieces",
       [](ClosetScene& t) { t.parts[2]->gameObject().SetActive(false); }},
      {"a part draws itself", [](ClosetScene& t) { t.parts[0]->SetEnabled(true); }},
      {"a part is tinted", [](ClosetScene& t) { t.parts[1]->material().SetColor(Color(1, 0, 0)); }},
      {"a part is freed", [](ClosetScene& t) { t.scene.Destroy(t.parts[2]->gameObject()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A closet of its own for each case, since a change undoes the merge and would spoil it for
    // the next one.
    ClosetScene t;
    ASSERT_NE(BatchRigidParts(t.closet), nullptr);
    t.app.RunFrame();
    // References instead of the raw pointers in t.parts, because the last case frees a part and
    // its pointer must not be read after that.
    const std::vector<Ref<MeshRenderer>> parts(t.parts.begin(), t.parts.end());
    c.change(t);
    t.app.RunFrame();
    // Undoing takes two frames: after the first the batches must be inactive, so nothing is drawn
    // twice, and after the second they must be gone.
    for (const StaticBatch* batch : t.Batches())
      EXPECT_FALSE(batch->gameObject().activeInHierarchy()) << "the merge draws no more";
    const SkinnedMeshMerge* loose = t.closet.GetComponent<SkinnedMeshMerge>();
    ASSERT_NE(loose, nullptr);
    int partTriangles = 0;
    for (const Ref<MeshRenderer>& part : parts) {
      if (!part || part->destroyRequested()) continue;
      // Two bools that differ mean exactly one is true: a part draws itself or the loose merge
      // draws it, not both and not neither.
      EXPECT_NE(part->enabled(), loose->Holds(*part)) << part->gameObject().name();
      // A hidden part may still be held but shows nothing, so its triangles are left out of the
      // count. A part that draws itself isn't held and is left out too.
      if (loose->Holds(*part) && part->gameObject().activeInHierarchy())
        partTriangles += static_cast<int>(part->primitive() != PrimitiveMesh::None
                                              ? BuildPrimitiveShape(part->primitive()).size() / 3
                                              : part->mesh()->indices().size() / 3);
    }
    t.app.RunFrame();
    EXPECT_TRUE(t.Batches().empty()) << "the merged meshes are freed";
    int mergedTriangles = 0;
    for (const SkinnedMeshRenderer* merged : loose->mergedRenderers())
      mergedTriangles += static_cast<int>(merged->mesh()->indices().size() / 3);
    EXPECT_EQ(mergedTriangles, partTriangles);
  }
}

TEST_F(RigidBatchTest, NothingIsMergedWhenItSavesNoDraw) {
  // Leaves the door board and the handle, one part to each material. Two batches would cost as
  // many draws as two renderers, so null is expected and both parts must stay enabled. The frame
  // completes the destruction before merging.
  scene.Destroy(parts[0]->gameObject());
  app.RunFrame();
  EXPECT_EQ(BatchRigidParts(closet), nullptr) << "a board and a handle of different materials";
  EXPECT_TRUE(parts[1]->enabled());
  EXPECT_TRUE(parts[2]->enabled());
}

}  // namespace
}  // namespace engine::testing
