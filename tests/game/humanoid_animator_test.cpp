// The zombie's animator controller (assets/enemies/rig/humanoid_animator.json) played on the
// rig's skeleton by the engine's Animator, driven the way the zombie's animation front sets its
// parameters: which state each request reaches, when it leaves it, the attack's blow event, and
// the poses the clips put the skeleton in.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/application.h"
#include "engine/core/clock.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/data/asset_store.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kAssetRoot = fs::path(GRAVERUN_SOURCE_DIR) / "assets";
constexpr float kFrame = 1.0f / 60.0f;

// Counts the calls the clips' events make, as the template's event relay receives them.
class ZombieEventCounter : public engine::Component {
  // Each method is registered under a string name, and the names must match those the clips'
  // events use for the counts to rise.
  ENGINE_TYPE(ZombieEventCounter) {
    type.Operation("AttackEvent", &ZombieEventCounter::AttackEvent)
        .Operation("PlayEvent", &ZombieEventCounter::PlayEvent);
  }

 public:
  void AttackEvent() { ++attacks; }
  void PlayEvent() { ++sounds; }
  int attacks = 0;
  int sounds = 0;
};
ENGINE_REGISTER(ZombieEventCounter)

class HumanoidAnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Result<engine::AnimatorController*> controller =
        store_.Load<engine::AnimatorController>("enemies/rig/humanoid_animator.json");
    ASSERT_TRUE(controller.ok()) << controller.error();
    std::ifstream in(kAssetRoot / "enemies/rig/humanoid.json");
    const json rig = json::parse(in)["template"];
    // The rig file must have a child called "Root" whose first child is the model, as both are
    // used without a check.
    const json& root = *std::find_if(rig["children"].begin(), rig["children"].end(),
                                     [](const json& child) { return child["name"] == "Root"; });
    const json& model = root["children"][0];
    model_ = &app_.scene().CreateObject("Model");
    // Only the skeleton under Hips is rebuilt, as bare objects; the rig's other components play no
    // part here.
    for (const json& child : model["children"])
      if (child["name"] == "Hips") AddBone(child, model_->transform());
    events_ = &model_->AddComponent<ZombieEventCounter>();
    animator_ = &model_->AddComponent<engine::Animator>();
    // The bones already exist at this point, so the clips have their targets when the controller
    // is set.
    animator_->SetController(controller.value());
  }

  // Copies name and position and then descends into the children. The names have to be kept,
  // because bones are looked up by paths such as Hips/Chest/Neck/Head/HeadEnd.
  void AddBone(const json& node, engine::Transform& parent) {
    engine::GameObject& bone = app_.scene().CreateObject(node["name"], &parent);
    const json& p = node["position"];
    bone.transform().SetLocalPosition({p[0].get<float>(), p[1].get<float>(), p[2].get<float>()});
    if (node.contains("children"))
      for (const json& child : node["children"])
        AddBone(child, bone.transform());
  }

  // The path starts below the model and must exist. The model stays at the origin, so y is the
  // height above the ground.
  glm::vec3 BoneAt(const std::string& path) { return model_->transform().Find(path)->position(); }

  // Rounds to the nearest whole frame, so that 0.5 s is 30 frames even if the division lands just
  // below 30. Only the animator advances; the application's own loop does not run.
  void Run(float seconds) {
    for (int frames = static_cast<int>(seconds / kFrame + 0.5f); frames > 0; --frames)
      animator_->Advance(kFrame);
  }
  std::string State() const { return std::string(animator_->GetCurrentStateName()); }

  // The zombie's animation requests, as its animation front turns them into parameters.
  void Locomotion(bool idle, bool walk, bool run) {
    // IsCrawl is deliberately absent from this list of parameters: a crawler asked to walk goes on
    // crawling, while Attack and Die clear it themselves.
    animator_->SetBool("IsIdle", idle);
    animator_->SetBool("IsWalk", walk);
    animator_->SetBool("IsRun", run);
    animator_->SetBool("IsAttack", false);
  }
  void Walk() { Locomotion(false, true, false); }
  void Idle() { Locomotion(true, false, false); }
  void Attack() {
    Locomotion(false, false, false);
    animator_->SetBool("IsCrawl", false);
    // Has to follow Locomotion, which clears IsAttack.
    animator_->SetBool("IsAttack", true);
  }
  // The flag makes this more than a trigger: it stays set until the test clears it.
  void Hit() {
    animator_->SetBool("isFallingBack", true);
    animator_->SetTrigger("Hit");
  }
  // The variant is stored together with IsDeath before the animator next advances, so the right
  // death state is chosen. The tests use 0 to 3.
  void Die(int variant) {
    animator_->SetInt("NumberDeath", variant);
    animator_->SetBool("IsDeath", true);
    Locomotion(false, false, false);
    animator_->SetBool("IsCrawl", false);
  }

  engine::Application app_{std::make_unique<engine::FixedTimeSource>(kFrame), 5};
  engine::AssetStore store_{kAssetRoot};
  engine::GameObject* model_ = nullptr;
  engine::Animator* animator_ = nullptr;
  ZombieEventCounter* events_ = nullptr;
};

TEST_F(HumanoidAnimatorTest, LocomotionFollowsTheRequestsAndTheAttackStrikesOncePerSwing) {
  EXPECT_EQ(State(), "Idle");
  Walk();
  Run(0.5f);
  EXPECT_EQ(State(), "Walk");
  animator_->SetBool("IsWalk", false);
  animator_->SetBool("IsRun", true);
  Run(0.5f);
  EXPECT_EQ(State(), "Run");

  Attack();
  Run(0.1f);
  ASSERT_EQ(State(), "Attack");
  // The swing is already under way, so blows are counted from here. The next 4.2 s cover three
  // swings of 1.4 s with one blow each.
  const int before = events_->attacks;
  Run(1.4f * 3);
  EXPECT_EQ(events_->attacks - before, 3);
  EXPECT_GE(events_->sounds, 3);

  Walk();
  Run(0.5f);
  EXPECT_EQ(State(), "Walk");
  Idle();
  Run(0.5f);
  EXPECT_EQ(State(), "Idle");
}

TEST_F(HumanoidAnimatorTest, AFlinchReturnsToTheWalkAndAKnockDownWaitsToStandUp) {
  Walk();
  Run(0.5f);
  Hit();
  // A single frame is enough: the flinch does not wait for the walk clip to end.
  Run(kFrame);
  EXPECT_EQ(State(), "Hit");
  Run(0.5f);
  animator_->SetBool("isFallingBack", false);  // the zombie's reset after half a second
  Run(0.4f);
  EXPECT_EQ(State(), "Walk");

  // The same flag without the Hit trigger leads to FallingBack instead of the flinch.
  animator_->SetBool("isFallingBack", true);  // knocked down
  Run(0.2f);
  EXPECT_EQ(State(), "FallingBack");
  Run(3.0f);
  EXPECT_EQ(State(), "FallingBack") << "it lies until told to stand up";
  animator_->SetTrigger("StandUp");
  Run(kFrame);
  EXPECT_EQ(State(), "StandUp");
  Run(2.0f);
  // IsWalk has been set since the start of the test, so clearing the flag lets the zombie walk on
  // after standing up.
  animator_->SetBool("isFallingBack", false);
  Run(0.5f);
  EXPECT_EQ(State(), "Walk");
}

TEST_F(HumanoidAnimatorTest, ACrawlerKeepsCrawlingUntilItAttacks) {
  Walk();
  Run(0.3f);
  animator_->SetBool("IsCrawl", true);
  Run(0.3f);
  EXPECT_EQ(State(), "Crawl");
  // Sets IsWalk while IsCrawl is still true, and the crawl wins for the whole second. Attack below
  // clears IsCrawl, which lets the zombie out.
  Walk();
  Run(1.0f);
  EXPECT_EQ(State(), "Crawl");
  Attack();
  Run(0.3f);
  EXPECT_EQ(State(), "Attack");
}

TEST_F(HumanoidAnimatorTest, EachDeathVariantIsFinal) {
  for (int variant = 0; variant < 4; ++variant) {
    SCOPED_TRACE(variant);
    // The death states have no way out, so each round clears IsDeath and forces the Walk state
    // with Play.
    animator_->SetBool("IsDeath", false);
    animator_->Play("Walk");
    Walk();
    Die(variant);
    Run(kFrame);
    EXPECT_EQ(State(), "Death" + std::to_string(variant));
    // None of these requests may revive the zombie. Hit also leaves isFallingBack set, so from the
    // second round on death has to win over that flag too.
    Hit();
    animator_->SetTrigger("StandUp");
    animator_->SetTrigger("FallDown");
    Run(3.0f);
    EXPECT_EQ(State(), "Death" + std::to_string(variant));
    // A dead zombie ends on the ground.
    EXPECT_LT(BoneAt("Hips").y, 0.25f);
    // A trigger that no transition used stays pending and could divert the next variant, so all
    // three are dropped.
    animator_->ResetTrigger("Hit");
    animator_->ResetTrigger("StandUp");
    animator_->ResetTrigger("FallDown");
  }
}

TEST_F(HumanoidAnimatorTest, TheRoofFallLandsAndWalksOnAndAHangingZombieDangles) {
  animator_->SetTrigger("FallDown");
  Run(kFrame);
  EXPECT_EQ(State(), "FallDown");
  Run(1.5f);
  Walk();
  Run(0.5f);
  EXPECT_EQ(State(), "Walk");

  // Play enters the state directly, without a parameter. Death must still be reachable from it
  // within one frame.
  animator_->Play("Hanging");
  Run(2.0f);
  EXPECT_EQ(State(), "Hanging");
  Die(1);
  Run(kFrame);
  EXPECT_EQ(State(), "Death1");
}

// The clips are made with the engine's conventions (rotation order, axes), so the engine poses
// the skeleton as the generator measured it: planted feet at ankle height, the head up high.
TEST_F(HumanoidAnimatorTest, TheWalkKeepsTheFeetOnTheGroundAndTheHeadUp) {
  Walk();
  // Lets the change from Idle finish, so that only the walk is measured over the next 120 frames,
  // or 2 s.
  Run(0.5f);
  float lowestAnkle = 10.0f, highestAnkle = 0.0f, lowestHead = 10.0f;
  for (int frame = 0; frame < 120; ++frame) {
    Run(kFrame);
    for (const char* foot :
         {"Hips/LeftUpLeg/LeftLeg/LeftFoot", "Hips/RightUpLeg/RightLeg/RightFoot"}) {
      lowestAnkle = std::min(lowestAnkle, BoneAt(foot).y);
      highestAnkle = std::max(highestAnkle, BoneAt(foot).y);
    }
    lowestHead = std::min(lowestHead, BoneAt("Hips/Chest/Neck/Head/HeadEnd").y);
  }
  // The lowest ankle over both feet must lie between 0.075 and 0.085, so a foot neither sinks into
  // the ground nor hovers above it at its lowest.
  EXPECT_NEAR(lowestAnkle, 0.08f, 0.005f);
  EXPECT_GT(highestAnkle, 0.1f) << "the feet leave the ground between steps";
  EXPECT_GT(lowestHead, 1.6f);
}

}  // namespace
