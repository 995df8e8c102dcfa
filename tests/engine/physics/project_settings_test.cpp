/*
 * Checks that project settings load from JSON, validate, and set up layer names and the layer
 * collision matrix. One test applies the real project file and pins the values the game relies on;
 * another shows the matrix deciding which contacts reach a trigger. The last two cover refusal: a
 * bad value must be reported by its field and leave names and matrix as they were, and a malformed
 * file must be reported by name and position. Layer names are global state, so the fixture resets
 * them after each test.
 */
#include <filesystem>
#include <fstream>

#include "engine/core/layers.h"
#include "engine/data/asset_store.h"
#include "engine/physics/project_settings.h"
#include "physics_test_support.h"

namespace physics_test {
namespace {

using engine::Layers;
using engine::ProjectSettings;

class ProjectSettingsTest : public PhysicsTest {
 protected:
  // Runs even when an ASSERT ends the test early, so names set by one test cannot leak into the
  // next.
  ~ProjectSettingsTest() override { Layers::ResetNames(); }
};

TEST_F(ProjectSettingsTest, TheProjectFileNamesTheGamesLayersAndMatrix) {
  engine::AssetStore store(std::filesystem::path(GRAVERUN_SOURCE_DIR) / "assets");
  auto loaded = store.Load<ProjectSettings>("project_settings.json");
  ASSERT_TRUE(loaded) << loaded.error();
  const ProjectSettings& settings = *loaded.value();
  // The streamed part is evaluated only on failure, so Apply normally runs once and is repeated
  // just to fetch the error text.
  ASSERT_TRUE(settings.Apply(world())) << settings.Apply(world()).error();

  // Names must match the file letter for letter: the layer is spelled "ChekPoint" while the tag
  // checked below is "CheckPoint". The mask below follows from these numbers: layers 0 and 3 give
  // 1 + 8 = 9.
  const std::pair<const char*, int> expected[] = {
      {"Default", 0},      {"TransparentFX", 1}, {"Ignore Raycast", 2}, {"Water", 4},
      {"UI", 5},           {"ChekPoint", 6},     {"Player", 8},         {"Enemy", 7},
      {"EnemyRagdoll", 3}, {"EnemyPiece", 9},
  };
  for (const auto& [name, layer] : expected)
    EXPECT_EQ(Layers::NameToLayer(name), layer) << name;
  // Blasts reach layers 0 and 3: the props and the zombies' limbs.
  EXPECT_EQ(Layers::GetMask({"Default", "EnemyRagdoll"}), 9u);
  EXPECT_TRUE(settings.HasTag("CheckPoint"));
  EXPECT_TRUE(settings.HasTag("Wall"));

  // Turns the world's ignore flag round, so true means that the two layers do collide.
  auto collide = [this](const char* a, const char* b) {
    return !world().GetIgnoreLayerCollision(Layers::NameToLayer(a), Layers::NameToLayer(b));
  };
  EXPECT_TRUE(collide("Player", "ChekPoint"));  // the player's body sets off checkpoints
  EXPECT_TRUE(collide("EnemyPiece", "Default"));
  EXPECT_TRUE(collide("EnemyPiece", "Floor"));
  EXPECT_TRUE(collide("EnemyPiece", "EnemyPiece"));
  EXPECT_FALSE(collide("EnemyPiece", "EnemyRagdoll"));
  EXPECT_FALSE(collide("Enemy", "EnemyRagdoll"));  // a zombie's capsule and its own limbs
  EXPECT_FALSE(collide("Bullet", "Wall"));
}

TEST_F(ProjectSettingsTest, PlayerOnItsLayerTriggersACheckpoint) {
  ProjectSettings settings;
  settings.layers = {{0, "Default"}, {6, "ChekPoint"}, {8, "Player"}};
  // The crate stays on the default layer, so this pair is what keeps it from setting off the
  // checkpoint it overlaps.
  settings.ignoredCollisions = {{"ChekPoint", "Default"}};
  ASSERT_TRUE(settings.Apply(world()));
  engine::GameObject& checkpoint = Box("CheckPoint", glm::vec3(0.0f));
  checkpoint.SetLayer(Layers::NameToLayer("ChekPoint"));
  checkpoint.GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
  auto& heard = checkpoint.AddComponent<ContactLog>();
  engine::GameObject& player = Body("Player", glm::vec3(0.0f));
  engine::GameObject& crate = Body("Crate", glm::vec3(0.0f, 0.2f, 0.0f));
  // Without gravity the crate stays within the trigger, and the kinematic player is not pushed
  // away by the overlap. The layers are set before the first step, so no contact is made under the
  // old ones.
  BodyOf(crate).SetUseGravity(false);
  player.SetLayer(Layers::NameToLayer("Player"));
  BodyOf(player).SetIsKinematic(true);
  Frames(1);
  // Compares the whole list, so a line from the crate would fail the test as surely as a missing
  // one from the player.
  EXPECT_EQ(heard.Changes(), (std::vector<std::string>{"TriggerEnter Player"}));
}

TEST_F(ProjectSettingsTest, BadSettingsAreRefusedNamingTheFieldAndChangeNothing) {
  struct Case {
    // A plain function pointer is enough because the lambdas capture nothing.
    void (*spoil)(ProjectSettings&);
    const char* error;
  };
  // Each case adds one entry to a valid base of two layers, one tag and one ignored pair. The new
  // entry therefore has index 2 among the layers and index 1 in the other lists, as the messages
  // say.
  const Case cases[] = {
      {[](ProjectSettings& s) {
         s.layers.push_back({32, "Far"});
       },
       "settings.json: layers/2/index: layer 32 is not in 0..31"},
      {[](ProjectSettings& s) {
         s.layers.push_back({1, "Again"});
       },
       "settings.json: layers/2/index: layer 1 is named twice"},
      {[](ProjectSettings& s) {
         // Index 4 is free here, so only the repeated name can be the reason for refusal.
         s.layers.push_back({4, "Default"});
       },
       "settings.json: layers/2/name: \"Default\" names two layers"},
      {[](ProjectSettings& s) {
         s.layers.push_back({4, ""});
       },
       "settings.json: layers/2/name: empty name"},
      {[](ProjectSettings& s) {
         s.ignoredCollisions.push_back({"Default", "Nowhere"});
       },
       "settings.json: ignoredCollisions/1/b: unknown layer \"Nowhere\""},
      {[](ProjectSettings& s) { s.tags.push_back("Wall"); },
       "settings.json: tags/1: tag \"Wall\" is listed twice"},
  };
  // A marker name outside the settings: if a refused Apply cleared or rewrote the names, it would
  // be lost.
  Layers::SetName(12, "Before");
  for (const Case& c : cases) {
    ProjectSettings settings;
    settings.SetAssetPath("settings.json");
    settings.layers = {{0, "Default"}, {1, "Walls"}};
    settings.tags = {"Wall"};
    settings.ignoredCollisions = {{"Default", "Walls"}};
    // Proves the base is valid first, so the failure that follows comes from the spoiled entry
    // alone.
    ASSERT_TRUE(settings.Validate());
    c.spoil(settings);
    engine::Status status = settings.Apply(world());
    ASSERT_FALSE(status);
    EXPECT_EQ(status.error(), c.error);
    EXPECT_EQ(Layers::LayerToName(12), "Before");
    // The base asks for layers 0 and 1 to ignore each other, so a partly applied matrix would show
    // here.
    EXPECT_FALSE(world().GetIgnoreLayerCollision(0, 1));
  }
}

TEST_F(ProjectSettingsTest, AMalformedFileNamesTheFileAndTheValue) {
  const auto folder = std::filesystem::temp_directory_path() / "physics_project_settings_test";
  // An existing folder is accepted and the stream below truncates its file, so leftovers of a
  // stopped run do no harm.
  std::filesystem::create_directories(folder);
  // The stream is a temporary: it is flushed and closed at the end of this statement, before the
  // store reads the file.
  std::ofstream(folder / "project_settings.json")
      << R"({"asset": "ProjectSettings", "fields": {"layers": [{"index": "three", "name": "X"}]}})";
  engine::AssetStore store(folder);
  auto loaded = store.Load<ProjectSettings>("project_settings.json");
  ASSERT_FALSE(loaded);
  EXPECT_NE(loaded.error().find("project_settings.json"), std::string::npos) << loaded.error();
  // The path starts at the root of the file, so it includes the "fields" wrapper around the
  // settings.
  EXPECT_NE(loaded.error().find("/fields/layers/0/index"), std::string::npos) << loaded.error();
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace physics_test
