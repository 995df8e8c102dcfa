/*
 * Exercises a marionette that makes ragdoll bodies follow an animated skeleton. BuildPuppet
 * creates both hierarchies and ties them together with one muscle per bone; the tests then move
 * bones, change weights or state, or hit and remove parts, run frames, and compare the bodies with
 * the targets the marionette reports. Bones carry the animation in and, through the mapping
 * weight, show the physics result, so targets are mostly asked of the marionette instead of read
 * from the bones. Further tests hash whole runs to compare them bit by bit, and load rig files
 * with faulty muscle lists.
 */
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <string>

#include "engine/data/asset_store.h"
#include "engine/physics/character_joint.h"
#include "engine/physics/marionette.h"
#include "physics_test_support.h"
#include "tests/support/temp_folder.h"

namespace physics_test {
namespace {

using engine::CharacterJoint;
using engine::GameObject;
using engine::Marionette;
using engine::MarionetteMuscle;
using engine::MarionetteState;
using engine::Rigidbody;
using engine::Transform;

// A three-bone puppet: hips, chest and head stacked upward from y = 1, an animated skeleton
// and a ragdoll of three boxes at the same poses, the chest and head jointed to the bone below.
struct Puppet {
  // Parent of both the skeleton and the ragdoll, so destroying it takes the whole puppet. The
  // pointers here own nothing and must not be used once their object is destroyed.
  GameObject* root = nullptr;
  Marionette* marionette = nullptr;
  Transform* bones[3] = {};
  Rigidbody* bodies[3] = {};
  // Entry i joins body i to body i - 1; entry 0 stays null because the hips have no bone below.
  CharacterJoint* joints[3] = {};
};

// The loop goes from the hips up, so the parent bone and the body to connect to already exist when
// bone i needs them. The pin weight is left at its default; MakePuppet sets it.
Puppet BuildPuppet(engine::Scene& scene, glm::vec3 at) {
  static const char* kNames[3] = {"Hips", "Chest", "Head"};
  Puppet puppet;
  puppet.root = &scene.CreateObject("Puppet");
  GameObject& skeleton = scene.CreateObject("Skeleton");
  skeleton.transform().SetParent(&puppet.root->transform());
  GameObject& ragdoll = scene.CreateObject("Ragdoll");
  ragdoll.transform().SetParent(&puppet.root->transform());
  Transform* parentBone = &skeleton.transform();
  std::vector<MarionetteMuscle> muscles;
  for (int i = 0; i < 3; ++i) {
    GameObject& bone = scene.CreateObject(kNames[i]);
    bone.transform().SetParent(parentBone);
    // Local positions add up along the chain: with the hips at y = 1 the chest is at 1.3 and the
    // head at 1.6.
    bone.transform().SetLocalPosition(i == 0 ? at : glm::vec3(0.0f, 0.3f, 0.0f));
    parentBone = &bone.transform();
    puppet.bones[i] = &bone.transform();

    GameObject& body = scene.CreateObject(kNames[i]);
    body.transform().SetParent(&ragdoll.transform());
    // Bodies are siblings under the ragdoll while bones are nested, so the pose is copied in world
    // space. This happens before the joint is added, so that the joint starts out from the bones'
    // pose.
    body.transform().SetPositionAndRotation(bone.transform().position(),
                                            bone.transform().rotation());
    auto& box = body.AddComponent<engine::BoxCollider>();
    box.SetSize(glm::vec3(0.25f, 0.28f, 0.2f));
    // The box spans 0.01 to 0.29 above the bone's origin, which leaves a gap of 0.02 to the next
    // box 0.3 higher.
    box.SetCenter(glm::vec3(0.0f, 0.15f, 0.0f));
    puppet.bodies[i] = &body.AddComponent<Rigidbody>();
    puppet.bodies[i]->SetMass(i == 2 ? 4.0f : 10.0f);
    if (i > 0) {
      auto& joint = body.AddComponent<CharacterJoint>();
      joint.SetConnectedBody(puppet.bodies[i - 1]);
      joint.SetSwingLimits(45.0f, 45.0f);
      joint.SetTwistLimits(-30.0f, 30.0f);
      puppet.joints[i] = &joint;
    }
    MarionetteMuscle muscle;
    muscle.body = puppet.bodies[i];
    muscle.target = &bone.transform();
    // Muscles are added in bone order, so the index passed to PinLoss, InRagdoll or HitMuscle is
    // also the index into the puppet's arrays.
    muscles.push_back(muscle);
  }
  puppet.marionette = &puppet.root->AddComponent<Marionette>();
  puppet.marionette->SetMuscles(muscles);
  return puppet;
}

class MarionetteTest : public PhysicsTest {
 protected:
  // Full pins pull the bodies to their world targets, which the tracking checks rely on; a test
  // that wants something else changes the weight afterwards.
  Puppet MakePuppet(glm::vec3 at = glm::vec3(0.0f, 1.0f, 0.0f)) {
    Puppet puppet = BuildPuppet(scene(), at);
    puppet.marionette->SetPinWeight(1.0f);
    return puppet;
  }

  // How far each body is from where the marionette asks it to be: worst position (m) and angle.
  static void TrackingError(const Puppet& puppet, float& distance, float& degrees) {
    distance = 0.0f;
    degrees = 0.0f;
    for (int i = 0; i < 3; ++i) {
      // A body that has left the ragdoll is no longer meant to follow, so it is skipped. If none
      // is left, both errors come out as 0.
      if (!puppet.marionette->InRagdoll(i)) continue;
      distance = std::max(distance, glm::distance(puppet.bodies[i]->transform().position(),
                                                  puppet.marionette->TargetPosition(i)));
      degrees = std::max(degrees, AngleBetween(puppet.bodies[i]->transform().rotation(),
                                               puppet.marionette->TargetRotation(i)));
    }
  }
};

TEST_F(MarionetteTest, AliveRagdollFollowsItsAnimatedSkeleton) {
  Puppet puppet = MakePuppet();
  // With no mapping the bones keep the pure animated pose, so the test can read them directly as
  // the goal.
  puppet.marionette->SetMappingWeight(0.0f);
  Frames(25);
  float distance, degrees;
  TrackingError(puppet, distance, degrees);
  EXPECT_LT(distance, 0.01f);
  EXPECT_LT(degrees, 2.0f);

  // The animation lifts the hips and bends the chest forward: the bodies follow.
  puppet.bones[0]->SetLocalPosition(glm::vec3(0.3f, 1.2f, 0.0f));
  puppet.bones[1]->SetLocalRotation(glm::angleAxis(glm::radians(35.0f), glm::vec3(1, 0, 0)));
  Frames(50);
  TrackingError(puppet, distance, degrees);
  EXPECT_LT(distance, 0.02f);
  EXPECT_LT(degrees, 5.0f);
  // The head bone should be at 1.2 + 0.3 + 0.3 * cos 35 = 1.746: the bent chest lowers it from
  // 1.8.
  EXPECT_NEAR(puppet.bodies[2]->transform().position().y, puppet.bones[2]->position().y, 0.02f);

  // Muscles alone, without pins, hold the pose relative to the parent while the body falls.
  puppet.marionette->SetPinWeight(0.0f);
  Frames(20);
  // The hips were held at 1.2, so being under 1.1 shows that nothing pins them in the world any
  // more.
  EXPECT_LT(puppet.bodies[0]->transform().position().y, 1.1f);
  // World rotations no longer count once the body falls, so the chest is compared in the hips'
  // frame with its bone's local rotation.
  EXPECT_LT(AngleBetween(glm::inverse(puppet.bodies[0]->transform().rotation()) *
                             puppet.bodies[1]->transform().rotation(),
                         puppet.bones[1]->localRotation()),
            6.0f);
}

TEST_F(MarionetteTest, DeadRagdollGoesLimpAndComesBackWhenAlive) {
  Ground();
  Puppet puppet = MakePuppet();
  Frames(10);
  puppet.marionette->SetState(MarionetteState::Dead);
  Frames(100);
  // It lies on the ground, though its animation still stands.
  EXPECT_LT(puppet.bodies[2]->transform().position().y, 0.5f);
  // The target comes from the animation, 1 + 0.3 + 0.3, and not from the body lying on the ground.
  EXPECT_NEAR(puppet.marionette->TargetPosition(2).y, 1.6f, 1e-4f);
  // Being limp means that the joint drives are switched off, while the joints themselves still
  // hold the parts together.
  EXPECT_FALSE(puppet.joints[1]->drive().enabled);
  // The seven values were kept: alive again, it stands back up to its animation.
  EXPECT_EQ(puppet.marionette->pinWeight(), 1.0f);
  puppet.marionette->SetState(MarionetteState::Alive);
  Frames(100);
  float distance, degrees;
  TrackingError(puppet, distance, degrees);
  EXPECT_LT(distance, 0.03f);
}

TEST_F(MarionetteTest, VisibleSkeletonBlendsAnimationAndPhysicsByMappingWeight) {
  Ground();
  Puppet puppet = MakePuppet();
  puppet.marionette->SetState(MarionetteState::Dead);
  Frames(100);
  const glm::vec3 animated = puppet.marionette->TargetPosition(2);
  const glm::vec3 physical = puppet.bodies[2]->transform().position();
  // If the two poses were close, every weight would show nearly the same point and the loop below
  // would prove nothing.
  ASSERT_GT(glm::distance(animated, physical), 0.5f);
  for (float weight : {0.0f, 0.5f, 1.0f}) {
    SCOPED_TRACE(weight);
    puppet.marionette->SetMappingWeight(weight);
    Frames(1);
    const glm::vec3 shown = puppet.bones[2]->position();
    // Weight 0 shows the target, 0.5 the midpoint and 1 the body. Both ends are read again after
    // the frame because the body may still be moving.
    EXPECT_LT(glm::distance(shown, glm::mix(puppet.marionette->TargetPosition(2),
                                            puppet.bodies[2]->transform().position(), weight)),
              0.02f);
  }
  // The blend is put back before the next animation runs: the animated pose never drifts.
  Frames(20);
  // The loop ends with weight 1, the hardest case: if the shown pose were taken as the next
  // animated pose, the target would have moved to the body by now.
  EXPECT_LT(glm::distance(puppet.marionette->TargetPosition(2), animated), 1e-4f);
  // Even when fully mapped, the chest bone keeps its distance of 0.3 from the hips, as the joint
  // keeps the bodies at that spacing.
  EXPECT_NEAR(puppet.bones[1]->localPosition().y, 0.3f, 0.02f);
}

TEST_F(MarionetteTest, NoParameterValueBlowsTheRagdollUp) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    float mapping, pin, muscle, spring, damper;
  };
  // The numbers are mapping weight, pin weight, muscle weight, spring and damper, in that order.
  const Case cases[] = {
      {"negative spring", 1, 0.7f, 1, -100, 0},
      {"huge spring", 1, 0.7f, 1, 1e9f, 0},
      {"huge damper", 1, 0.7f, 1, 50, 1e9f},
      {"huge spring and damper, full pin", 1, 1, 1, 1e9f, 1e9f},
      {"weights outside 0..1", 5, -3, 40, 50, 0},
      {"not a number", nan, nan, nan, nan, nan},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    Puppet puppet = MakePuppet();
    Frames(5);
    puppet.marionette->SetMappingWeight(test.mapping);
    puppet.marionette->SetPinWeight(test.pin);
    puppet.marionette->SetMuscleWeight(test.muscle);
    puppet.marionette->SetMuscleSpring(test.spring);
    puppet.marionette->SetMuscleDamper(test.damper);
    // 1.2 radians is about 69 degrees, beyond the joint's limits of 45 for swing and 30 for twist,
    // so the muscle also strains against a limit.
    puppet.bones[1]->SetLocalRotation(glm::angleAxis(1.2f, glm::vec3(0, 0, 1)));
    // A blow far too hard for any bone, on top.
    puppet.marionette->HitMuscle(2, 10.0f, glm::vec3(1e12f, 0.0f, 0.0f),
                                 puppet.bodies[2]->transform().position());
    Frames(100);
    for (Rigidbody* body : puppet.bodies) {
      const glm::vec3 p = body->transform().position();
      EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
      // There is no ground here, and a puppet with weak pins may fall, so the bounds on distance
      // and speed are wide.
      EXPECT_LT(glm::length(p), 30.0f);
      EXPECT_LT(glm::length(body->velocity()), 50.1f);
    }
    // Neighbours start 0.3 apart, so the joints may stretch by 0.05 at most, whatever the muscles
    // and the blow do.
    for (int i = 1; i < 3; ++i)
      EXPECT_LT(glm::distance(puppet.bodies[i]->transform().position(),
                              puppet.bodies[i - 1]->transform().position()),
                0.35f);
    // Takes the skeleton and ragdoll along, so the next case starts without leftovers at the same
    // spot.
    scene().Destroy(*puppet.root);
    Frames(1);
  }
}

TEST_F(MarionetteTest, MuscleHitUnpinsAlongTheChainPushesAndRecoversInASecond) {
  Puppet puppet = MakePuppet();
  Frames(10);
  auto* receiver = puppet.bodies[2]->GetComponent<engine::MuscleHitReceiver>();
  // BuildPuppet adds no receiver; finding one on the body shows that the marionette put it there.
  ASSERT_NE(receiver, nullptr);
  receiver->Hit(10.0f, glm::vec3(0.0f, 0.0f, 2000.0f), puppet.bodies[2]->worldCenterOfMass());
  // The hit of 10 is far more than needed and the loss stops at 1. It halves with each joint away
  // from the head: 1, 0.5, 0.25.
  EXPECT_FLOAT_EQ(puppet.marionette->PinLoss(2), 1.0f);
  EXPECT_FLOAT_EQ(puppet.marionette->PinLoss(1), 0.5f);
  EXPECT_FLOAT_EQ(puppet.marionette->PinLoss(0), 0.25f);
  Frames(10);
  // The head was knocked back and its pin is coming back.
  EXPECT_GT(
      glm::distance(puppet.bodies[2]->transform().position(), puppet.marionette->TargetPosition(2)),
      0.05f);
  EXPECT_GT(puppet.marionette->PinLoss(2), 0.5f);
  Frames(60);
  // An exact zero: the recovery has to arrive, not just come close.
  EXPECT_EQ(puppet.marionette->PinLoss(2), 0.0f);
  float distance, degrees;
  TrackingError(puppet, distance, degrees);
  EXPECT_LT(distance, 0.03f);
}

TEST_F(MarionetteTest, BonesLeaveWithoutDisturbingTheRest) {
  Puppet puppet = MakePuppet();
  puppet.marionette->SetMappingWeight(1.0f);
  Frames(10);
  // The head's joint goes and the head is knocked off: it falls away, hips and chest hold on.
  scene().Destroy(*puppet.joints[2]);
  // Pushes the head sideways, so that it drops past the chest instead of resting on it.
  puppet.bodies[2]->SetVelocity(glm::vec3(-3.0f, 0.0f, 0.0f));
  Frames(50);
  EXPECT_FALSE(puppet.marionette->InRagdoll(2));
  EXPECT_TRUE(puppet.marionette->InRagdoll(1));
  // It started at 1.6 and no ground was made, so it keeps falling.
  EXPECT_LT(puppet.bodies[2]->transform().position().y, 0.5f);
  EXPECT_LT(
      glm::distance(puppet.bodies[1]->transform().position(), puppet.marionette->TargetPosition(1)),
      0.01f);
  // The bone of a muscle that left shows its body.
  EXPECT_LT(glm::distance(puppet.bones[2]->position(), puppet.bodies[2]->transform().position()),
            1e-3f);
  // Releasing the chest takes only what hangs from it.
  puppet.marionette->ReleaseMuscle(1);
  // Checked without running a frame in between: a release takes effect at once.
  EXPECT_FALSE(puppet.marionette->InRagdoll(1));
  EXPECT_TRUE(puppet.marionette->InRagdoll(0));
  // A destroyed body leaves as well, and the marionette goes on with what is left.
  scene().Destroy(puppet.bodies[1]->gameObject());
  Frames(20);
  EXPECT_LT(
      glm::distance(puppet.bodies[0]->transform().position(), puppet.marionette->TargetPosition(0)),
      0.01f);
}

// Destroys the object it names on its first collision.
class DestroyOnContact : public engine::Component {
  ENGINE_TYPE(DestroyOnContact) {}

 public:
  void OnCollisionEnter(const engine::Collision&) override {
    // The target may be empty, in which case the contact does nothing.
    if (GameObject* victim = target.Get()) scene().Destroy(*victim);
  }
  engine::Ref<GameObject> target;
};
ENGINE_REGISTER(DestroyOnContact)

TEST_F(MarionetteTest, DestroyedRagdollLeavesNothingInTheWorldAlsoFromAContactCallback) {
  GameObject& ground = Ground();
  for (bool fromCallback : {false, true}) {
    SCOPED_TRACE(fromCallback);
    Puppet puppet = MakePuppet();
    Frames(5);
    // Three boxes of the puppet and the ground.
    EXPECT_EQ(world().DebugShapes().size(), 4u);
    if (fromCallback) {
      // The component sits on the ground, so the puppet is destroyed from inside the report of a
      // contact that its own body takes part in.
      ground.AddComponent<DestroyOnContact>().target = puppet.root;
      // Alive, the pins would hold the puppet about 1 above the ground and no contact would come.
      puppet.marionette->SetState(MarionetteState::Dead);
      Frames(100);
      // The ground outlives both passes, so its extra component is removed by hand.
      scene().Destroy(*ground.GetComponent<DestroyOnContact>());
    } else {
      scene().Destroy(*puppet.root);
    }
    Frames(2);
    // Just the ground remains. A body or shape left behind by either way of destroying would raise
    // the count.
    EXPECT_EQ(world().DebugShapes().size(), 1u);
  }
}

TEST_F(MarionetteTest, SwitchesReachBodiesAndJointsAtTheNextStep) {
  Puppet puppet = MakePuppet();
  Frames(1);
  const int group = puppet.bodies[0]->collisionGroup();
  // Sharing a nonzero group is what keeps the puppet's own parts from colliding with each other.
  EXPECT_NE(group, 0);
  EXPECT_EQ(puppet.bodies[2]->collisionGroup(), group);
  puppet.marionette->SetInternalCollisions(true);
  puppet.marionette->SetAngularLimits(false);
  // The setter has been called, but the joint still has its limits until a step has run.
  EXPECT_TRUE(puppet.joints[1]->useLimits());
  Frames(1);
  EXPECT_EQ(puppet.bodies[0]->collisionGroup(), 0);
  EXPECT_FALSE(puppet.joints[1]->useLimits());
  EXPECT_FALSE(puppet.joints[2]->useLimits());
  puppet.marionette->SetInternalCollisions(false);
  puppet.marionette->SetAngularLimits(true);
  Frames(1);
  // The puppet gets its earlier group number back, not a new one.
  EXPECT_EQ(puppet.bodies[1]->collisionGroup(), group);
  EXPECT_TRUE(puppet.joints[2]->useLimits());
}

// Every pose of a run of a falling, hit and standing puppet, as bits.
uint64_t RunPuppetScene(float fixedStep, float timeScale) {
  // Builds its own application, so two runs share no scene or clock. The time source advances 0.02
  // per frame whatever the machine's speed, which repeatable results depend on.
  engine::Application app(std::make_unique<engine::FixedTimeSource>(0.02f));
  app.clock().SetFixedDeltaTime(fixedStep);
  app.clock().SetTimeScale(timeScale);
  engine::Scene& scene = app.scene();
  GameObject& ground = scene.CreateObject("Ground");
  ground.transform().SetPosition(glm::vec3(0.0f, -0.5f, 0.0f));
  ground.AddComponent<engine::BoxCollider>().SetSize(glm::vec3(40.0f, 1.0f, 40.0f));
  Puppet puppet = BuildPuppet(scene, glm::vec3(0.0f, 1.0f, 0.0f));
  Marionette& marionette = *puppet.marionette;
  uint64_t hash = 1469598103934665603ull;
  // Takes the float's bits through memcpy, so a difference in the last bit, or between 0 and -0,
  // changes the hash. The multiplication makes the order of values count, and unsigned overflow
  // simply wraps.
  auto mix = [&](float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    hash = (hash ^ bits) * 1099511628211ull;
  };
  // Pinned, hit, limp and revived phases are all covered. Changes are made before the frame with
  // that number runs, so they fall on the same frame in each run.
  for (int frame = 0; frame < 150; ++frame) {
    if (frame == 30) marionette.HitMuscle(2, 10.0f, glm::vec3(500, 0, 0), glm::vec3(0, 1.7f, 0));
    if (frame == 60) marionette.SetState(MarionetteState::Dead);
    if (frame == 100) marionette.SetState(MarionetteState::Alive);
    app.RunFrame();
    for (Rigidbody* body : puppet.bodies) {
      const glm::vec3 p = body->transform().position();
      const glm::quat q = body->transform().rotation();
      // Seven values for three bodies over 150 frames, 3150 in all, so a brief difference in the
      // middle of a run counts as well.
      for (float value : {p.x, p.y, p.z, q.x, q.y, q.z, q.w})
        mix(value);
    }
  }
  return hash;
}

TEST(MarionetteRun, SameSceneAndInputsGiveBitIdenticalPoses) {
  EXPECT_EQ(RunPuppetScene(0.02f, 1.0f), RunPuppetScene(0.02f, 1.0f));
  // The counter-check: other step settings must change the hash, or equal hashes would say nothing
  // about the poses.
  EXPECT_NE(RunPuppetScene(0.02f, 1.0f), RunPuppetScene(0.01f, 0.5f));
}

TEST_F(MarionetteTest, SlowMotionStepKeepsTheRagdollStable) {
  // The clock is set before the puppet exists, so it is simulated with the short step from its
  // first frame on.
  app_.clock().SetFixedDeltaTime(0.01f);
  app_.clock().SetTimeScale(0.3f);
  Puppet puppet = MakePuppet();
  puppet.bones[1]->SetLocalRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(1, 0, 0)));
  Frames(200);
  float distance, degrees;
  TrackingError(puppet, distance, degrees);
  EXPECT_LT(distance, 0.02f);
  EXPECT_LT(degrees, 3.0f);
  // A puppet that trembles around its target could pass the tracking checks; low spin shows that
  // it has come to rest.
  for (Rigidbody* body : puppet.bodies)
    EXPECT_LT(glm::length(body->angularVelocity()), 0.5f);
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

// A two-bone rig file whose Marionette lists `muscles` (JSON).
std::string RigFile(const std::string& muscles) {
  // The text goes into the JSON unchanged, so the caller supplies the array brackets. Bones and
  // bodies share the names Hips and Chest, which is why references are paths from the template's
  // root.
  return R"({"template": {"name": "Rig", "components": [{"type": "Marionette", "fields": {"muscles": )" +
         muscles + R"(}}], "children": [
    {"name": "Bones", "children": [{"name": "Hips", "children": [{"name": "Chest"}]}]},
    {"name": "Ragdoll", "children": [
      {"name": "Hips", "components": [{"type": "BoxCollider"}, {"type": "Rigidbody"}]},
      {"name": "Chest", "components": [{"type": "BoxCollider"}, {"type": "Rigidbody"},
        {"type": "CharacterJoint", "fields": {"connectedBody": {"path": "Ragdoll/Hips"}}}]}]}]}})";
}

TEST(MarionetteFile, MalformedMusclesAreRefusedNamingTheField) {
  // A valid entry that the cases put first, as muscle 0, so that the faulty muscle is at index 1
  // in the expected paths.
  const std::string hips =
      R"({"body": {"path": "Ragdoll/Hips"}, "target": {"path": "Bones/Hips"}})";
  const std::string chest =
      R"({"body": {"path": "Ragdoll/Chest"}, "target": {"path": "Bones/Hips/Chest"}})";
  struct Case {
    const char* name;
    std::string muscles;
    const char* expected;  // empty: it loads
  };
  // Expected texts are matched as substrings. The last case gives just the file and field, leaving
  // the rest of the message open.
  const Case cases[] = {
      {"a complete rig", "[" + hips + "," + chest + "]", ""},
      {"a muscle without a body", "[" + hips + R"(, {"target": {"path": "Bones/Hips/Chest"}}])",
       "rig.json: /template/components/0/fields/muscles/1/body: is required but empty"},
      {"a muscle without a bone", "[" + hips + R"(, {"body": {"path": "Ragdoll/Chest"}}])",
       "rig.json: /template/components/0/fields/muscles/1/target: is required but empty"},
      {"a body driven twice",
       "[" + hips +
           R"(, {"body": {"path": "Ragdoll/Hips"}, "target": {"path": "Bones/Hips/Chest"}}])",
       "rig.json: /template/components/0/fields/muscles/1/body: the body of muscle 0 again"},
      {"two bodies on one bone",
       "[" + hips + R"(, {"body": {"path": "Ragdoll/Chest"}, "target": {"path": "Bones/Hips"}}])",
       "rig.json: /template/components/0/fields/muscles/1/target: the bone of muscle 0 again"},
      {"a body that is not there",
       "[" + hips +
           R"(, {"body": {"path": "Ragdoll/Tail"}, "target": {"path": "Bones/Hips/Chest"}}])",
       "rig.json: /template/components/0/fields/muscles/1/body"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    testsupport::TempFolder folder;
    {
      // The inner scope closes the file, and so flushes it, before the store reads it.
      std::ofstream file(folder / "rig.json");
      file << RigFile(test.muscles);
    }
    engine::AssetStore store(folder.path());
    auto loaded = store.Template("rig.json");
    if (std::string(test.expected).empty()) {
      EXPECT_TRUE(loaded) << loaded.error();
    } else {
      // Must be an ASSERT: the next line reads the error, which a successful load does not have.
      ASSERT_FALSE(loaded);
      EXPECT_NE(loaded.error().find(test.expected), std::string::npos) << loaded.error();
    }
  }
}

}  // namespace
}  // namespace physics_test
