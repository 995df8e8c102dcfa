// The zombie's body holding together: the authored templates' ragdolls follow their animation
// while the zombie walks, stand back on their feet after a knock-down, let torn limbs go, and a
// gut chain that would not hang together is refused at load.
#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/marionette.h"
#include "game/zombie/Gut.h"
#include "game/zombie/RagdollController.h"
#include "support/temp_folder.h"
#include "tests/core/game_test_support.h"
#include "tests/game/enemy_test_support.h"

namespace Game {
namespace {

using Zombie::Enemy;
using Zombie::StateEnemyType;

// Paths from the zombie's root, in chain order: each link is a child of the one before it, so
// every path repeats the previous one and adds a name. Index 4 is therefore the free end, which
// the hanging check measures.
constexpr const char* kGutLinks[] = {
    "Ragdoll/Hips/Guts/GutLink0", "Ragdoll/Hips/Guts/GutLink0/GutLink1",
    "Ragdoll/Hips/Guts/GutLink0/GutLink1/GutLink2",
    "Ragdoll/Hips/Guts/GutLink0/GutLink1/GutLink2/GutLink3",
    "Ragdoll/Hips/Guts/GutLink0/GutLink1/GutLink2/GutLink3/GutLink4"};

// Puts zombies from the game's own asset folder onto separate floors. A test calls Floor for a
// spot, passes it to Spawn, then reads the ragdoll through BodyAt and TrackingError. The floor
// counter starts at zero for each test, since gtest builds a new fixture every time.
class ZombieBodyTest : public testing::ZombieSceneTest {
 protected:
  // A floor of its own for each case, `apart` metres along X from the last, its top at `height`.
  glm::vec3 Floor(float height) {
    // The counter rises after use: with 40 metres between floors the spots lie at x = 0, 40, 80.
    // The slabs are 30 wide, which leaves a 10 metre gap, so a zombie left over from an earlier
    // case stands on ground of its own.
    const glm::vec3 spot(apart_ * static_cast<float>(floors_++), height, 12.0f);
    engine::GameObject& floor = app_.scene().CreateObject("Floor");
    // The slab is 1 metre thick and centred on its transform, so it is sunk by half of that. For a
    // height of 1.5 the centre is at 1.0 and the top at 1.5.
    floor.transform().SetPosition(spot - glm::vec3(0.0f, 0.5f, 0.0f));
    floor.AddComponent<engine::BoxCollider>().SetSize(glm::vec3(30.0f, 1.0f, 30.0f));
    return spot;
  }

  // Runs one frame after placing the copy, so whatever a caller measures first, such as the
  // resting height of a foot, is read after that frame. The template must have an Enemy on its
  // root object, because the component is dereferenced unchecked.
  Enemy& Spawn(const std::string& file, glm::vec3 position) {
    engine::GameObject& copy = app_.scene().Instantiate(Template(assets_, "enemies/" + file));
    copy.transform().SetPosition(position);
    app_.RunFrame();
    return *copy.GetComponent<Enemy>();
  }

  // The path starts below the zombie's root and must lead to an object with a Rigidbody; neither
  // lookup is checked.
  static engine::Rigidbody& BodyAt(Enemy& zombie, const std::string& path) {
    return *zombie.transform().Find(path)->gameObject().GetComponent<engine::Rigidbody>();
  }

  // The median distance of the driven bodies from their animated targets, this frame.
  static float TrackingError(const engine::Marionette& marionette) {
    // Muscles that have left the ragdoll are skipped, so a torn limb does not count as a tracking
    // error.
    std::vector<float> errors;
    for (int m = 0; m < marionette.muscleCount(); ++m)
      if (marionette.InRagdoll(m))
        errors.push_back(glm::distance(marionette.muscles()[m].body->worldCenterOfMass(),
                                       marionette.TargetCenterOfMass(m)));
    std::sort(errors.begin(), errors.end());
    // With 15 driven bodies this picks index 7 of the sorted distances. A median lets a few bodies
    // lag without failing the check. With no driven body the result is 0.
    return errors.empty() ? 0.0f : errors[errors.size() / 2];
  }

  engine::AssetStore assets_{std::filesystem::path(GRAVERUN_SOURCE_DIR) / "assets"};
  // Must stay larger than the 30 metre slab built in Floor, or neighbouring floors would overlap.
  float apart_ = 40.0f;
  int floors_ = 0;
};

// The three templates that carry a gut chain of their own (the other kinds are variants of the
// first).
TEST_F(ZombieBodyTest, TheGutChainRidesAlongWithoutHoldingTheWalkBackThenHangsAtDeath) {
  for (const char* file : {"zombie.json", "zombie_bomber.json", "zombie_thrower.json"}) {
    SCOPED_TRACE(file);
    const glm::vec3 start = Floor(0.0f);
    Enemy& zombie = Spawn(file, start);
    const engine::Rigidbody& hips = BodyAt(zombie, "Ragdoll/Hips");
    zombie.ActivateBehavior(*player_);
    float worstHips = 0.0f;
    std::vector<float> errors;
    for (int frame = 0; frame < 300; ++frame) {
      app_.RunFrame();
      // The first 100 frames are left out as the start of the walk, leaving 200 samples.
      if (frame < 100) continue;
      errors.push_back(TrackingError(*zombie.Marionette));
      // Muscle 0 has to be the hips for this to hold: its animated target is compared with the
      // Ragdoll/Hips body. Height is dropped on the next line, so only horizontal lag counts.
      const glm::vec3 apart = hips.worldCenterOfMass() - zombie.Marionette->TargetCenterOfMass(0);
      worstHips = std::max(worstHips, glm::length(glm::vec2(apart.x, apart.z)));
    }
    std::sort(errors.begin(), errors.end());
    // A median over the frames of each frame's median: index 100 of 200. The hips are judged more
    // strictly, by their single worst frame.
    EXPECT_LT(errors[errors.size() / 2], 0.05f) << "the body follows its walk";
    EXPECT_LT(worstHips, 0.1f) << "the hips are never left behind";
    // Without this a zombie that never moved would pass the tracking checks above.
    EXPECT_GT(glm::distance(zombie.Transform->position(), start), 1.0f) << "it walked";
    for (const char* link : kGutLinks) {
      const engine::GameObject& object = zombie.transform().Find(link)->gameObject();
      // While the zombie lives, the links are kinematic and their joints disconnected; the loop
      // after Kill expects both to be the other way round.
      EXPECT_TRUE(object.GetComponent<engine::Rigidbody>()->isKinematic()) << link;
      EXPECT_FALSE(object.GetComponent<engine::Joint>()->isConnected()) << link;
    }

    zombie.Kill();
    // Gives the freed chain time to drop and settle before the distance of its end is measured.
    app_.RunSeconds(3.0);
    for (const char* link : kGutLinks) {
      const engine::GameObject& object = zombie.transform().Find(link)->gameObject();
      EXPECT_FALSE(object.GetComponent<engine::Rigidbody>()->isKinematic()) << link;
      EXPECT_TRUE(object.GetComponent<engine::Joint>()->isConnected()) << link;
    }
    const glm::vec3 last = zombie.transform().Find(kGutLinks[4])->position();
    EXPECT_LT(glm::distance(last, hips.transform().position()), 0.6f) << "hanging from the body";
  }
}

// On the floor and on a platform: the zombie gets up where its body lies, not in the air.
constexpr float kStrideLift = 0.2f;

TEST_F(ZombieBodyTest, AKnockedDownZombieStandsWithItsFeetOnTheGroundAndTracksAgain) {
  // The raised floor tells a root put back on the ground from one put back at world height zero,
  // which the first case alone could not.
  for (float height : {0.0f, 1.5f}) {
    SCOPED_TRACE(height);
    Enemy& zombie = Spawn("zombie_walker.json", Floor(height));
    engine::Rigidbody* feet[] = {&BodyAt(zombie, "Ragdoll/LeftFoot"),
                                 &BodyAt(zombie, "Ragdoll/RightFoot")};
    // Taken before the zombie is activated and relative to its floor, so the same limits apply at
    // both heights.
    const float restFoot = feet[0]->transform().position().y - height;
    zombie.ActivateBehavior(*player_);
    app_.RunSeconds(1.0);
    zombie.TakeExplosion(glm::vec3(0.0f, 0.0f, 1.0f), 3.0f, false);
    ASSERT_EQ(zombie.State(), StateEnemyType::Falling);
    // An assertion, because the foot checks below mean nothing while the zombie is still down.
    ASSERT_TRUE(RunUntil([&] { return zombie.State() != StateEnemyType::Falling; }, 6.0f));
    EXPECT_NEAR(zombie.Transform->position().y, height, 0.01f) << "the root on the ground";
    // Standing, it walks on at once: one foot is planted, the other may be lifted mid-stride.
    float planted = std::numeric_limits<float>::max();
    for (engine::Rigidbody* foot : feet) {
      const float above = foot->transform().position().y - height;
      // The lower foot counts as the planted one. It must be within 0.03 of its resting height,
      // above or below, while either foot may be up to kStrideLift higher.
      planted = std::min(planted, above);
      EXPECT_LT(above, restFoot + kStrideLift) << foot->gameObject().name() << " not in the air";
    }
    EXPECT_NEAR(planted, restFoot, 0.03f) << "a foot back on the ground";
    // The body gets up to a second to come back under the same 0.05 limit that the walking test
    // uses.
    EXPECT_TRUE(RunUntil([&] { return TrackingError(*zombie.Marionette) < 0.05f; }, 1.0f));
  }
}

TEST_F(ZombieBodyTest, ATornLimbsBonesLeaveTheMarionetteAndTheRestStaysDriven) {
  struct Case {
    const char* limb;
    // Tearing a limb also takes the bones further out: the lower leg takes its foot, the forearm
    // its hand.
    std::vector<std::string> leaving;
  };
  const Case cases[] = {{"LeftLeg", {"LeftLeg", "LeftFoot"}},
                        {"RightForeArm", {"RightForeArm", "RightHand"}}};
  for (const Case& tear : cases) {
    SCOPED_TRACE(tear.limb);
    Enemy& zombie = Spawn("zombie_walker.json", Floor(0.0f));
    zombie.ActivateBehavior(*player_);
    app_.RunSeconds(1.0);
    engine::Marionette& marionette = *zombie.Marionette;
    LimbOf(zombie, tear.limb).TearOffLimb(true);
    ASSERT_TRUE(zombie.IsAlive());
    std::vector<glm::vec3> left;
    for (const std::string& name : tear.leaving) {
      engine::Rigidbody& body = BodyAt(zombie, "Ragdoll/" + name);
      // The torn body can still be looked up by index; only its InRagdoll flag changes. That is
      // why the count below goes over every muscle and tests the flag.
      EXPECT_FALSE(marionette.InRagdoll(marionette.MuscleIndex(body))) << name;
      left.push_back(body.transform().position());
    }
    app_.RunSeconds(2.0);
    int driven = 0;
    for (int m = 0; m < marionette.muscleCount(); ++m)
      driven += marionette.InRagdoll(m) ? 1 : 0;
    // The ragdoll has 15 muscles and both cases remove two, so 13 must still be driven.
    EXPECT_EQ(driven, 15 - static_cast<int>(tear.leaving.size()));
    for (size_t i = 0; i < tear.leaving.size(); ++i) {
      const engine::Rigidbody& body = BodyAt(zombie, "Ragdoll/" + tear.leaving[i]);
      EXPECT_FALSE(body.isActiveAndEnabled()) << tear.leaving[i] << " is out of the world";
      // Compared exactly, without a tolerance: a disabled body must not move at all during the two
      // seconds.
      EXPECT_EQ(body.transform().position(), left[i]) << "nothing pulls it about";
    }
    EXPECT_TRUE(zombie.IsAlive());
  }
}

// A hips body holding a gut chain of two links, laid out by the case.
std::string GutChainFile(const std::string& gutFields, const std::string& firstJoint,
                         const std::string& secondJoint) {
  // The joint texts are pasted in right after the collider, inside the components array, so each
  // must be empty or begin with a comma. The gut fields must be a complete JSON object.
  return R"({"template": {"name": "Zombie", "children": [
    {"name": "Hips", "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}], "children": [
      {"name": "Guts", "components": [{"type": "Gut", "fields": )" +
         gutFields + R"(}], "children": [
        {"name": "Link0", "components": [{"type": "Rigidbody"}, {"type": "CapsuleCollider"})" +
         firstJoint + R"(], "children": [
          {"name": "Link1", "components": [{"type": "Rigidbody"}, {"type": "CapsuleCollider"})" +
         secondJoint + R"(]}]}]}]}]}})";
}

TEST(ZombieGutChainFile, AChainThatWouldNotHangTogetherIsRefusedNamingTheField) {
  // Object paths in the file start below the template's root, so the name Zombie does not appear
  // in them.
  const std::string hangsFromHips =
      R"(, {"type": "CharacterJoint", "fields": {"connectedBody": {"path": "Hips"}}})";
  const std::string hangsFromLink0 =
      R"(, {"type": "CharacterJoint", "fields": {"connectedBody": {"path": "Hips/Guts/Link0"}}})";
  const std::string links = R"({"path": "Hips/Guts/Link0"}, {"path": "Hips/Guts/Link0/Link1"})";
  const std::string chain = R"({"_rbBones": [)" + links + R"(], "_colliders": [)" + links + "]}";
  // The position of the Gut component in the generated file: first child Hips, its first child
  // Guts, first component. It must change along with the layout in GutChainFile.
  const std::string gut = "zombie.json: /template/children/0/children/0/components/0/fields/";
  struct Case {
    const char* name;
    std::string fields;
    std::string first;
    std::string second;
    std::string expected;  // empty: it loads
  };
  // Each refused case departs from the whole chain in one respect, so the expected message can be
  // compared in full. Passing the hips joint for both links, for example, makes Link1 skip Link0.
  const Case cases[] = {
      {"a whole chain", chain, hangsFromHips, hangsFromLink0, ""},
      {"no links", R"({"_rbBones": []})", hangsFromHips, hangsFromLink0,
       gut + "_rbBones: is required but empty: Gut cannot work without it"},
      {"a link that is not a rigid body", R"({"_rbBones": [{"path": "Hips/Guts"}]})", hangsFromHips,
       hangsFromLink0, gut + "_rbBones/0/path: object \"Hips/Guts\" has no Rigidbody component"},
      {"a link without a joint", chain, hangsFromHips, "",
       gut + "_rbBones/1: \"Link1\" has no hinge or character joint to hang from the link "
             "before it (\"Link0\")"},
      {"a link held by a fixed joint", chain, hangsFromHips,
       R"(, {"type": "FixedJoint", "fields": {"connectedBody": {"path": "Hips/Guts/Link0"}}})",
       gut + "_rbBones/1: \"Link1\" has no hinge or character joint to hang from the link "
             "before it (\"Link0\")"},
      {"a link hung from the wrong body", chain, hangsFromHips, hangsFromHips,
       gut + "_rbBones/1: \"Link1\" hangs from \"Hips\" instead of from the link before it "
             "(\"Link0\")"},
      {"a first link held to the world", chain, R"(, {"type": "CharacterJoint"})", hangsFromLink0,
       gut + "_rbBones/0: \"Link0\" hangs from the world instead of from the body the guts lie "
             "in (\"Hips\")"},
      {"a link listed twice",
       R"({"_rbBones": [{"path": "Hips/Guts/Link0"}, {"path": "Hips/Guts/Link0"}]})", hangsFromHips,
       hangsFromLink0, gut + "_rbBones/1: the body of link 0 again"},
      {"a collider off the chain",
       R"({"_rbBones": [)" + links + R"(], "_colliders": [{"path": "Hips"}]})", hangsFromHips,
       hangsFromLink0, gut + "_colliders/0: \"Hips\" is not on a link of the gut chain"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder and store for each case, since all of them use the same file name.
    testsupport::TempFolder folder;
    BaseCore::testing::WriteText(folder.path() / "zombie.json",
                                 GutChainFile(c.fields, c.first, c.second));
    engine::AssetStore store(folder.path());
    engine::Result<engine::GameObject*> loaded = store.Template("zombie.json");
    if (c.expected.empty()) {
      EXPECT_TRUE(loaded.ok()) << loaded.error();
    } else {
      // Stops the whole test, later cases included, because there is no error text to compare when
      // the load succeeds.
      ASSERT_FALSE(loaded.ok());
      EXPECT_EQ(loaded.error(), c.expected);
    }
  }
}

}  // namespace
}  // namespace Game
