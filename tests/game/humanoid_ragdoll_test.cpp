/*
 * Runs the zombie rig under physics and checks that its muscles follow the animation, go limp on
 * death and repeat exactly. SetUp applies the project's physics settings and lays the ground
 * before a test places zombies on it. Each frame then lets the animator pose the targets and the
 * marionette drive the bodies, whose positions and speeds the tests read. The repeatability check
 * builds its own application for each run and shares only the asset store.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/data/asset_store.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/marionette.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/project_settings.h"
#include "engine/physics/rigidbody.h"

namespace {

using engine::Marionette;
using engine::MarionetteState;

constexpr const char* kRig = "enemies/rig/humanoid.json";

// Zombies of the game's rig on a ground plane, stepped one 0.02 s frame at a time.
class HumanoidRagdollTest : public ::testing::Test {
 protected:
  HumanoidRagdollTest() : app_(std::make_unique<engine::FixedTimeSource>(0.02f)) {}
  void SetUp() override {
    auto settings = assets_.Load<engine::ProjectSettings>("project_settings.json");
    ASSERT_TRUE(settings) << settings.error();
    ASSERT_TRUE(settings.value()->Apply(app_.scene().GetSystem<engine::PhysicsWorld>()).ok());
    engine::GameObject& ground = app_.scene().CreateObject("Ground");
    // The box is 1 high and centred at -0.5, so its top lies at y = 0, where the zombies stand.
    ground.transform().SetPosition(glm::vec3(0.0f, -0.5f, 0.0f));
    ground.AddComponent<engine::BoxCollider>().SetSize(glm::vec3(60.0f, 1.0f, 60.0f));
  }
  // Layer names are held outside the fixture, so they are reset before another test runs.
  void TearDown() override { engine::Layers::ResetNames(); }

  Marionette& Zombie(glm::vec3 at, const char* walkParameter = nullptr) {
    auto rig = assets_.Template(kRig);
    if (!rig) {
      ADD_FAILURE() << rig.error();
      // The function returns a reference and has nothing to return without a rig, so it stops the
      // program after reporting the error.
      std::abort();
    }
    engine::GameObject& zombie = app_.scene().Instantiate(*rig.value());
    zombie.transform().SetPosition(at);
    if (walkParameter)
      for (engine::Animator* animator : zombie.GetComponentsInChildren<engine::Animator>()) {
        // Idle is cleared first so that the requested gait is the only locomotion flag set here.
        animator->SetBool("IsIdle", false);
        animator->SetBool(walkParameter, true);
      }
    Marionette* marionette = zombie.GetComponent<Marionette>();
    EXPECT_NE(marionette, nullptr);
    return *marionette;
  }

  // Median and worst distance of the driven bodies from their animated targets.
  static void Tracking(const Marionette& marionette, std::vector<float>& distances) {
    // Adds one distance per muscle still in the ragdoll and clears nothing, so repeated calls pool
    // the samples of many frames.
    for (int m = 0; m < marionette.muscleCount(); ++m)
      if (marionette.InRagdoll(m))
        distances.push_back(glm::distance(marionette.muscles()[m].body->worldCenterOfMass(),
                                          marionette.TargetCenterOfMass(m)));
  }
  // Sorts its own copy, leaving the caller's order alone. An even count gives the upper of the two
  // middle values, and an empty list gives 0.
  static float Median(std::vector<float> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0f : values[values.size() / 2];
  }

  engine::Application app_;
  engine::AssetStore assets_{std::filesystem::path(GRAVERUN_SOURCE_DIR) / "assets"};
};

TEST_F(HumanoidRagdollTest, RigHasFifteenMusclesInTheRagdoll) {
  Marionette& marionette = Zombie(glm::vec3(0.0f));
  app_.RunFrames(1);
  ASSERT_EQ(marionette.muscleCount(), 15);
  for (int m = 0; m < 15; ++m)
    EXPECT_TRUE(marionette.InRagdoll(m)) << m;
}

TEST_F(HumanoidRagdollTest, WalkingZombieTracksItsAnimationAtNormalAndSlowMotionSteps) {
  struct Case {
    const char* name;
    float fixedStep, timeScale;
  };
  // Slow motion advances 0.02 x 0.25 = 0.005 s of game time per frame, half of one 0.01 s physics
  // step, so some frames pass without a step.
  for (const Case& test : {Case{"0.02 s steps", 0.02f, 1.0f}, Case{"slow motion", 0.01f, 0.25f}}) {
    SCOPED_TRACE(test.name);
    app_.clock().SetFixedDeltaTime(test.fixedStep);
    app_.clock().SetTimeScale(test.timeScale);
    Marionette& marionette = Zombie(glm::vec3(0.0f), "IsWalk");
    std::vector<float> distances;
    for (int frame = 0; frame < 150; ++frame) {
      app_.RunFrame();
      // The first 25 frames are left out while the bodies settle into the walk.
      if (frame >= 25) Tracking(marionette, distances);
    }
    EXPECT_LT(Median(distances), 0.05f);
    EXPECT_LT(*std::max_element(distances.begin(), distances.end()), 0.5f);
    // The frame after Destroy lets the removal complete before the next case puts its zombie on
    // the same spot.
    app_.scene().Destroy(marionette.gameObject());
    app_.RunFrames(1);
  }
}

TEST_F(HumanoidRagdollTest, DeadZombieFallsLimpAndSettlesOnTheGround) {
  Marionette& marionette = Zombie(glm::vec3(0.0f));
  app_.RunFrames(10);
  marionette.SetState(MarionetteState::Dead);
  app_.RunFrames(200);
  for (int m = 0; m < marionette.muscleCount(); ++m) {
    const engine::Rigidbody& body = *marionette.muscles()[m].body;
    // After 4 s every body must lie low, must not have sunk through the ground and must be nearly
    // at rest.
    EXPECT_LT(body.worldCenterOfMass().y, 0.45f) << m;
    EXPECT_GT(body.worldCenterOfMass().y, -0.05f) << m;
    EXPECT_LT(glm::length(body.velocity()), 0.3f) << m;
  }
}

// Takes a fresh application each time, so no bodies or clock settings carry over from one run to
// the next.
uint64_t HashOfRun(engine::AssetStore& assets) {
  engine::Application app(std::make_unique<engine::FixedTimeSource>(0.02f));
  auto settings = assets.Load<engine::ProjectSettings>("project_settings.json");
  (void)settings.value()->Apply(app.scene().GetSystem<engine::PhysicsWorld>());
  engine::GameObject& ground = app.scene().CreateObject("Ground");
  ground.transform().SetPosition(glm::vec3(0.0f, -0.5f, 0.0f));
  ground.AddComponent<engine::BoxCollider>().SetSize(glm::vec3(60.0f, 1.0f, 60.0f));
  std::vector<Marionette*> zombies;
  for (int i = 0; i < 3; ++i) {
    engine::GameObject& zombie = app.scene().Instantiate(*assets.Template(kRig).value());
    zombie.transform().SetPosition(glm::vec3(i * 0.8f, 0.0f, 0.0f));
    for (engine::Animator* animator : zombie.GetComponentsInChildren<engine::Animator>())
      animator->SetBool("IsWalk", true);
    zombies.push_back(zombie.GetComponent<Marionette>());
  }
  uint64_t hash = 1469598103934665603ull;
  for (int frame = 0; frame < 120; ++frame) {
    // The hit, the death and the change of step length bring sudden changes into the run, so more
    // than steady walking has to repeat.
    if (frame == 40) zombies[0]->HitMuscle(2, 10.0f, glm::vec3(0, 0, 3000), glm::vec3(0, 1.6f, 0));
    if (frame == 60) zombies[1]->SetState(MarionetteState::Dead);
    if (frame == 80) app.clock().SetFixedDeltaTime(0.01f);
    app.RunFrame();
    for (Marionette* zombie : zombies)
      for (const auto& muscle : zombie->muscles()) {
        const glm::vec3 p = muscle.body->transform().position();
        const glm::quat q = muscle.body->transform().rotation();
        for (float value : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) {
          uint32_t bits;
          // Hashes the raw bits, so a difference in the last bit counts, and so does 0 against -0,
          // which compare equal as floats.
          std::memcpy(&bits, &value, sizeof bits);
          // Multiplying after each xor makes the result depend on the order of the values; the
          // unsigned product simply wraps at 64 bits.
          hash = (hash ^ bits) * 1099511628211ull;
        }
      }
  }
  return hash;
}

TEST_F(HumanoidRagdollTest, TwoRunsOfTheSameSceneGiveBitIdenticalPoses) {
  EXPECT_EQ(HashOfRun(assets_), HashOfRun(assets_));
}

}  // namespace
