/*
 * Checks that mesh data is accepted, refused and drawn as expected. The loading tests write JSON
 * into a temporary folder, read it through an AssetStore rooted there, and compare the resulting
 * Mesh or the error text. Tests on meshes built in code call SetData and SetColors, whose returned
 * problem is empty on success, and use version() to see whether the data changed. The skinning
 * tests share a fixture with one box bound to one bone; they move that bone and compare
 * PosedVertices with positions worked out from the bind pose.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/application.h"
#include "engine/core/scene.h"
#include "engine/data/asset_store.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "support/temp_folder.h"
#include "support/test_meshes.h"

namespace engine {
namespace {

using testsupport::BoxMeshFields;
using testsupport::MakeBoneBoxMesh;

// An ofstream creates no folders, so the parents are made first. The stream is a temporary that
// closes at the end of its statement, so the text is on disk before a store reads it.
void WriteFile(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// The fields sit under "fields" in the written file, which is why the expected error paths further
// down start with /fields.
std::string MeshFile(const nlohmann::json& fields) {
  return nlohmann::json{{"asset", "Mesh"}, {"fields", fields}}.dump();
}

// Three positions, one triangle, two bones.
nlohmann::json Triangle() {
  // Rotations are written x, y, z, w, and the second is a quarter turn about Y (sine and cosine of
  // 45 degrees). It must have length 1, since the loader refuses other rotations. No normals are
  // given, so loading has to compute them.
  return nlohmann::json::parse(R"({
    "name": "Shard",
    "positions": [[0, 0, 0], [1, 0, 0], [0, 1, 0]],
    "indices": [0, 2, 1],
    "boneIndices": [0, 1, 1],
    "bindPoses": [{"position": [0, 0, 0], "rotation": [0, 0, 0, 1]},
                  {"position": [0, 1, 0], "rotation": [0, 0.7071068, 0, 0.7071068]}]
  })");
}

TEST(MeshTest, LoadsAMeshFileAndComputesMissingNormals) {
  testsupport::TempFolder assets;
  nlohmann::json fields = BoxMeshFields({2, 1, 1});
  fields["name"] = "Crate";
  WriteFile(assets / "meshes/props/crate.json", MeshFile(fields));
  WriteFile(assets / "meshes/zombie/shard.json", MeshFile(Triangle()));
  AssetStore store(assets.path());

  Result<Mesh*> crate = store.Load<Mesh>("meshes/props/crate.json");
  ASSERT_TRUE(crate.ok()) << crate.error();
  const Mesh& box = *crate.value();
  EXPECT_EQ(box.name(), "Crate");
  // 6 faces with 4 corners of their own make 24 vertices, and 2 triangles a face make 12. With
  // only 8 shared corners the computed normals would be slanted averages and fail the axis checks
  // below.
  EXPECT_EQ(box.vertexCount(), 24);
  EXPECT_EQ(box.triangleCount(), 12);
  EXPECT_FALSE(box.skinned());
  EXPECT_TRUE(box.uvs().empty());
  ASSERT_EQ(box.normals().size(), box.positions().size());
  for (size_t v = 0; v < box.positions().size(); ++v) {
    // Flat faces: every normal is a unit axis pointing out of the box.
    const glm::vec3 normal = box.normals()[v];
    const glm::vec3 size = glm::abs(normal);
    // Sum and largest component must both be 1, which leaves a single axis. The sum alone would
    // accept (0.5, 0.5, 0), and the maximum alone would accept (1, 1, 0).
    EXPECT_NEAR(size.x + size.y + size.z, 1.0f, 1e-5f) << v;
    EXPECT_NEAR(std::max({size.x, size.y, size.z}), 1.0f, 1e-5f) << v;
    // This tells outward from inward because the box surrounds the origin: a corner on the +X face
    // has positive x, so its dot product with (1, 0, 0) is positive, and with a flipped normal
    // negative.
    EXPECT_GT(glm::dot(normal, box.positions()[v]), 0.0f) << v;
  }

  Result<Mesh*> shard = store.Load<Mesh>("meshes/zombie/shard.json");
  ASSERT_TRUE(shard.ok()) << shard.error();
  EXPECT_TRUE(shard.value()->skinned());
  EXPECT_EQ(shard.value()->boneIndices(), (std::vector<int>{0, 1, 1}));
  ASSERT_EQ(shard.value()->bindPoses().size(), 2u);
  // (b - a) x (c - a) of the triangle (0, 2, 1) points along -Z.
  EXPECT_NEAR(shard.value()->normals()[0].z, -1.0f, 1e-5f);

  // Renderers name mesh files as assets.
  WriteFile(assets / "props/crate.json", R"({"template": {"name": "Crate", "components": [
      {"type": "MeshRenderer", "fields": {"mesh": {"asset": "meshes/props/crate.json"}}}]}})");
  Result<GameObject*> prop = store.Template("props/crate.json");
  ASSERT_TRUE(prop.ok()) << prop.error();
  // Pointers are compared, not contents: naming the file from a renderer must give the very mesh
  // loaded earlier in this test, not a second copy.
  EXPECT_EQ(prop.value()->GetComponent<MeshRenderer>()->mesh(), crate.value());
}

struct MeshErrorCase {
  const char* name;
  // A merge patch replaces an array as a whole and leaves fields it doesn't name as they were, so
  // each case changes one thing in an otherwise valid mesh.
  const char* change;  // JSON merged over the triangle's fields
  // Searched for right after the file name and a colon, as a piece of the message. It may
  // therefore stop early, as "/fields/positions/0" does, to pin the place but not the wording.
  const char* expected;
};

class MeshErrorTest : public ::testing::TestWithParam<MeshErrorCase> {};

TEST_P(MeshErrorTest, NamesTheFileAndTheField) {
  const MeshErrorCase& error = GetParam();
  testsupport::TempFolder assets;
  nlohmann::json fields = Triangle();
  fields.merge_patch(nlohmann::json::parse(error.change));
  // JSON has no NaN or infinity, and its parser refuses numbers past a double: a number too
  // large for a float is the non-finite value a file can hold.
  std::string text = MeshFile(fields);
  // The six characters replaced include both quotes, so the JSON string becomes a bare number.
  // 1e300 fits a double (up to about 1.8e308) but not a float (about 3.4e38). The replacement
  // doesn't contain the search text, so the loop ends.
  for (size_t at; (at = text.find("\"HUGE\"")) != std::string::npos;)
    text.replace(at, 6, "1e300");
  WriteFile(assets / "meshes/bad.json", text);
  AssetStore store(assets.path());
  Result<Mesh*> loaded = store.Load<Mesh>("meshes/bad.json");
  ASSERT_FALSE(loaded.ok());
  EXPECT_NE(loaded.error().find(std::string("meshes/bad.json: ") + error.expected),
            std::string::npos)
      << loaded.error();
  EXPECT_EQ(store.loadedCount(), 0u);
}

// The names become part of the test names, so they must be unique and alphanumeric. Both bindPoses
// cases keep two entries because boneIndices still names bone 1. In NonUnitRotation the length is
// sqrt(0.25 + 0.25) = 0.707..., and the expected text stops before the remaining digits.
// NoPositions keeps the old indices, so missing positions must be reported ahead of indices past
// the end.
INSTANTIATE_TEST_SUITE_P(
    Table, MeshErrorTest,
    ::testing::Values(
        MeshErrorCase{"IndexPastTheLastPosition", R"({"indices": [0, 1, 3]})",
                      "/fields/indices/2: index 3 is past the last position (2)"},
        MeshErrorCase{"NegativeIndex", R"({"indices": [0, -1, 2]})",
                      "/fields/indices/1: number out of range"},
        MeshErrorCase{"IncompleteTriangle", R"({"indices": [0, 1, 2, 0]})",
                      "/fields/indices: 4 indices do not make whole triangles"},
        MeshErrorCase{"NoTriangles", R"({"indices": []})",
                      "/fields/indices: a mesh needs at least one triangle"},
        MeshErrorCase{"NoPositions", R"({"positions": []})",
                      "/fields/positions: a mesh needs positions"},
        MeshErrorCase{"BoneWithoutBindPose", R"({"boneIndices": [0, 2, 1]})",
                      "/fields/boneIndices/1: bone 2 has no bind pose (2 given)"},
        MeshErrorCase{"BoneIndexCount", R"({"boneIndices": [0, 1]})",
                      "/fields/boneIndices: 2 bone indices for 3 positions"},
        MeshErrorCase{"NormalCount", R"({"normals": [[0, 0, 1]]})",
                      "/fields/normals: 1 normals for 3 positions"},
        MeshErrorCase{"UvCount", R"({"uvs": [[0, 0], [1, 0], [0, 1], [1, 1]]})",
                      "/fields/uvs: 4 uvs for 3 positions"},
        MeshErrorCase{"InfinitePosition",
                      R"({"positions": [[0, 0, 0], [1, 0, "HUGE"], [0, 1, 0]]})",
                      "/fields/positions/1/2: number out of range"},
        MeshErrorCase{"InfiniteBindPose", R"({"bindPoses": [{"position": ["HUGE", 0, 0]}, {}]})",
                      "/fields/bindPoses/0/position/0: number out of range"},
        MeshErrorCase{"NonUnitRotation", R"({"bindPoses": [{}, {"rotation": [0, 0.5, 0, 0.5]}]})",
                      "/fields/bindPoses/1/rotation: not a unit quaternion (length 0.707"},
        MeshErrorCase{"ShortPosition", R"({"positions": [[0, 0], [1, 0, 0], [0, 1, 0]]})",
                      "/fields/positions/0"},
        MeshErrorCase{"UnknownField", R"({"weights": [1, 1, 1]})", "/fields/weights"}),
    [](const ::testing::TestParamInfo<MeshErrorCase>& info) { return info.param.name; });

TEST(MeshTest, DataSetInCodeIsCheckedAndABadSetKeepsTheOldData) {
  Mesh mesh;
  testsupport::MakeBoxMesh(mesh, {1, 1, 1});
  const uint64_t version = mesh.version();
  // The third corner names bone 1 while a single bind pose allows only bone 0. The problem's path
  // counts from 0 within the list, hence boneIndices/2, and carries no file name or /fields.
  std::optional<MeshProblem> problem =
      mesh.SetData({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2}, {}, {}, {0, 0, 1}, {BindPose{}});
  ASSERT_TRUE(problem);
  EXPECT_EQ(problem->Describe(), "boneIndices/2: bone 1 has no bind pose (1 given)");
  EXPECT_EQ(mesh.vertexCount(), 24);
  EXPECT_EQ(mesh.version(), version);

  // Here the path stops at the position, where a file error goes down to the component, as in
  // /fields/positions/1/2.
  problem = mesh.SetData({{0, 0, 0}, {1, 0, 0}, {0, NAN, 0}}, {0, 1, 2});
  ASSERT_TRUE(problem);
  EXPECT_EQ(problem->Describe(), "positions/2: not a finite number");
  // False means no problem was returned, so this set is accepted; it is what finally replaces the
  // 24 vertices and raises the version.
  EXPECT_FALSE(mesh.SetData({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2}));
  EXPECT_EQ(mesh.vertexCount(), 3);
  EXPECT_GT(mesh.version(), version);
}

TEST(MeshTest, TintsAreOnePerPositionAndNewDataClearsThem) {
  Mesh mesh;
  ASSERT_FALSE(mesh.SetData({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2}));
  std::optional<MeshProblem> problem = mesh.SetColors({glm::vec4(1.0f), glm::vec4(0.5f)});
  ASSERT_TRUE(problem);
  EXPECT_EQ(problem->Describe(),
            "colors: 2 colors for 3 positions (give one per position, or none)");
  problem = mesh.SetColors({glm::vec4(1.0f), glm::vec4(NAN), glm::vec4(1.0f)});
  ASSERT_TRUE(problem);
  EXPECT_EQ(problem->Describe(), "colors/1: not a finite number");
  // Both refused lists must leave the mesh untinted, with nothing half applied.
  EXPECT_TRUE(mesh.colors().empty());

  const uint64_t version = mesh.version();
  EXPECT_FALSE(mesh.SetColors(std::vector<glm::vec4>(3, glm::vec4(0.2f, 0.4f, 0.6f, 1.0f))));
  EXPECT_EQ(mesh.colors().size(), 3u);
  EXPECT_GT(mesh.version(), version);
  // The mesh grows from 3 to 4 positions, so keeping the 3 old tints would break the rule of one
  // tint per position.
  ASSERT_FALSE(mesh.SetData({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {0, 1, 2, 2, 1, 3}));
  EXPECT_TRUE(mesh.colors().empty());
}

// A forearm: a 0.1 x 0.4 x 0.1 box hanging below its bone, bound with the bone at (1, 2, 0)
// turned a quarter about Z.
class SkinnedMeshTest : public ::testing::Test {
 protected:
  SkinnedMeshTest() : app_(std::make_unique<FixedTimeSource>(0.02f)) {
    bind_.position = {1, 2, 0};
    const glm::quat quarter = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
    // The components are copied one by one because BindPose keeps x, y, z, w, while glm's
    // quaternion constructor conventionally takes w first.
    bind_.rotation = {quarter.x, quarter.y, quarter.z, quarter.w};
    // Centred 0.2 below the pivot and 0.4 tall, the box runs from y = 0 to y = -0.4 in the bone's
    // space. The quarter turn maps the bone's -Y to +X, so in the mesh's own space the far end
    // lies around (1.4, 2, 0). bind_ must be filled in before this call.
    MakeBoneBoxMesh(mesh_, {0.1f, 0.4f, 0.1f}, {0, -0.2f, 0}, bind_);
    bone_ = &scene().CreateObject("ForeArm");
    GameObject& part = scene().CreateObject("ForeArm_Skin");
    // Away from both origin and bone, so a vertex wrongly placed by the renderer's transform shows
    // up at once, and the fallback without a bone can be recognised by its offset of 5.
    part.transform().SetPosition({5, 0, 0});
    skin_ = &part.AddComponent<SkinnedMeshRenderer>();
    skin_->SetMesh(&mesh_);
    skin_->SetBones({Ref<Transform>(&bone_->transform())});
    skin_->SetRootBone(&bone_->transform());
  }
  Scene& scene() { return app_.scene(); }

  // Where a vertex authored at `inBone` in the bone's space is drawn with the bone at
  // (position, rotation).
  static glm::vec3 Expected(glm::vec3 inBone, glm::vec3 position, glm::quat rotation) {
    // Scale plays no part here, so this holds only for a bone without scale on itself or its
    // parents.
    return position + rotation * inBone;
  }

  Application app_;
  Mesh mesh_;
  BindPose bind_;
  GameObject* bone_ = nullptr;
  SkinnedMeshRenderer* skin_ = nullptr;
};

TEST_F(SkinnedMeshTest, VerticesFollowTheirBone) {
  const glm::vec3 position(0.3f, 1.1f, -2.0f);
  const glm::quat rotation =
      glm::angleAxis(glm::radians(35.0f), glm::normalize(glm::vec3(1, 2, 0)));
  bone_->transform().SetPositionAndRotation(position, rotation);
  const std::vector<glm::vec3> posed = skin_->PosedVertices();
  ASSERT_EQ(posed.size(), mesh_.positions().size());
  // Takes a vertex from the mesh's space into the bone's. The bone's present pose then carries it
  // into the world; when that pose equals the bind pose the two cancel and the authored position
  // comes back.
  const glm::mat4 unbind = bind_.inverseMatrix();
  for (size_t v = 0; v < posed.size(); ++v) {
    const glm::vec3 inBone = glm::vec3(unbind * glm::vec4(mesh_.positions()[v], 1.0f));
    const glm::vec3 expected = Expected(inBone, position, rotation);
    EXPECT_NEAR(glm::distance(posed[v], expected), 0.0f, 1e-5f) << v;
  }
  // The top of the box sits at the bone's pivot, the bottom 0.4 down the bone's -Y.
  const Bounds bounds = skin_->posedBounds();
  // The bounds are probed 0.01 inside each end instead of exactly on the surface, where rounding
  // could put the point outside.
  const glm::vec3 tip = position + rotation * glm::vec3(0, -0.4f, 0);
  EXPECT_TRUE(bounds.Contains(position + rotation * glm::vec3(0, -0.01f, 0)));
  EXPECT_TRUE(bounds.Contains(tip + rotation * glm::vec3(0, 0.01f, 0)));

  // With the bone at its bind pose, the mesh is drawn as authored.
  bone_->transform().SetPositionAndRotation(bind_.position, bind_.quaternion());
  const std::vector<glm::vec3> bound = skin_->PosedVertices();
  for (size_t v = 0; v < bound.size(); ++v)
    EXPECT_NEAR(glm::distance(bound[v], mesh_.positions()[v]), 0.0f, 1e-5f) << v;
}

TEST_F(SkinnedMeshTest, ARigidCopyAtTheRigidPoseDrawsWhereTheSkinIs) {
  GameObject& arm = scene().CreateObject("Arm");
  arm.transform().SetPosition({0, 1, 0});
  // The scale has to be uniform: an uneven scale above a turned bone would shear the mesh, and a
  // position, rotation and scale cannot express shear.
  arm.transform().SetLocalScale(glm::vec3(1.5f));
  bone_->transform().SetParent(&arm.transform(), false);
  bone_->transform().SetLocalPosition({0.2f, -0.1f, 0.4f});
  bone_->transform().SetLocalRotation(glm::angleAxis(1.1f, glm::normalize(glm::vec3(0, 1, 1))));
  arm.transform().SetRotation(glm::angleAxis(0.4f, glm::vec3(1, 0, 0)));

  const WorldPose pose = skin_->RigidPose();
  GameObject& piece = scene().CreateObject("Piece");
  piece.transform().SetPositionAndRotation(pose.position, pose.rotation);
  // The piece has no parent, so its local scale is also its scale in the world.
  piece.transform().SetLocalScale(pose.scale);
  const glm::mat4 rigid = piece.transform().localToWorldMatrix();
  const std::vector<glm::vec3> posed = skin_->PosedVertices();
  for (size_t v = 0; v < posed.size(); ++v) {
    const glm::vec3 drawn = glm::vec3(rigid * glm::vec4(mesh_.positions()[v], 1.0f));
    EXPECT_NEAR(glm::distance(drawn, posed[v]), 0.0f, 1e-4f) << v;
  }
}

TEST_F(SkinnedMeshTest, WithoutItsBoneThePartIsPosedAtItsRenderer) {
  scene().Destroy(*bone_);
  // The frame lets the destruction take effect; after it the reference held in the bone list reads
  // null instead of pointing at a freed transform.
  app_.RunFrames(1);
  ASSERT_EQ(skin_->bones()[0].Get(), nullptr);
  const std::vector<glm::vec3> posed = skin_->PosedVertices();
  for (size_t v = 0; v < posed.size(); ++v)
    EXPECT_NEAR(glm::distance(posed[v], mesh_.positions()[v] + glm::vec3(5, 0, 0)), 0.0f, 1e-5f);
  const WorldPose pose = skin_->RigidPose();
  EXPECT_EQ(pose.position, glm::vec3(5, 0, 0));

  // Three fallbacks in turn: no bones at all still poses the whole mesh, no mesh gives no
  // vertices, and the bounds then collapse to the renderer's own position, with -1 for no main
  // bone.
  skin_->SetBones({});
  EXPECT_EQ(skin_->PosedVertices().size(), mesh_.positions().size());
  skin_->SetMesh(nullptr);
  EXPECT_TRUE(skin_->PosedVertices().empty());
  EXPECT_EQ(skin_->posedBounds().center, glm::vec3(5, 0, 0));
  EXPECT_EQ(skin_->mainBone(), -1);
}

}  // namespace
}  // namespace engine
