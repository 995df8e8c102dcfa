/*
 * Drives bodies through hinge and character joints and measures where they end up. The usual path
 * is to build a body, configure its joint, run one frame, set the drive, run many frames, then
 * compare an angle or rotation with the target. Gravity is off from the fixture's constructor on,
 * so the motion comes from the drive, the limits or a push given by the test. The last test leaves
 * drives aside: it turns gravity on and checks collision groups.
 */
#include <cmath>
#include <limits>

#include <glm/gtc/constants.hpp>

#include "engine/physics/character_joint.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/joint_drive.h"
#include "physics_test_support.h"

namespace physics_test {
namespace {

using engine::CharacterJoint;
using engine::HingeJoint;
using engine::JointDrive;

// The axis is normalized because angleAxis needs a unit vector; a zero axis would yield NaN.
// Turn(60, Y) gives w = cos 30 = 0.866 and y = sin 30 = 0.5.
glm::quat Turn(float degrees, glm::vec3 axis) {
  return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

class JointDriveTest : public PhysicsTest {
 protected:
  JointDriveTest() { world().SetGravity(glm::vec3(0.0f)); }

  // Leaves maxTorque at its default; a test that needs a cap sets it on the returned copy before
  // handing it to the joint.
  JointDrive Drive(glm::quat target, float spring, float damper) {
    JointDrive drive;
    drive.enabled = true;
    drive.targetRotation = target;
    drive.spring = spring;
    drive.damper = damper;
    return drive;
  }
};

TEST_F(JointDriveTest, HingeDriveTurnsItsBodyToTheTargetAndHoldsIt) {
  engine::GameObject& door = Body("Door", glm::vec3(0.0f, 1.0f, 0.0f), glm::vec3(1.0f, 2.0f, 0.1f));
  auto& hinge = door.AddComponent<HingeJoint>();
  // Half the door's width of 1, so the hinge runs along its edge instead of through its middle.
  hinge.SetAnchor(glm::vec3(-0.5f, 0.0f, 0.0f));
  hinge.SetAxis(glm::vec3(0.0f, 1.0f, 0.0f));
  Frames(1);
  hinge.SetDrive(Drive(Turn(60.0f, glm::vec3(0, 1, 0)), 400.0f, 40.0f));
  Frames(50);
  EXPECT_NEAR(hinge.angle(), 60.0f, 1.0f);
  // The hinge only turns about its axis, whatever the target asks of the other axes.
  hinge.SetDrive(
      Drive(Turn(-30.0f, glm::vec3(0, 1, 0)) * Turn(40.0f, glm::vec3(1, 0, 0)), 400.0f, 40.0f));
  // In the product the 40 degrees about X come first, then -30 about Y. The part about Y has
  // tan(half angle) = y / w = tan(-15), so the hinge should still settle at exactly -30.
  Frames(50);
  EXPECT_NEAR(hinge.angle(), -30.0f, 1.0f);
  // Had the door followed the 40 degrees about X, up().y would be about cos 40 = 0.77.
  EXPECT_NEAR(door.transform().up().y, 1.0f, 1e-3f);
  // Switched off, the drive holds it no more: a push swings the door on.
  hinge.SetDrive(JointDrive{});
  // One radian per second is about 57 degrees per second, away from -30 toward zero. A drive still
  // active would pull the door back below -28.
  BodyOf(door).SetAngularVelocity(glm::vec3(0.0f, 1.0f, 0.0f));
  Frames(10);
  EXPECT_GT(hinge.angle(), -28.0f);
}

TEST_F(JointDriveTest, CharacterJointDriveTurnsTheChildRelativeToItsParentWithoutSpinningThePair) {
  engine::GameObject& upper =
      Body("Upper", glm::vec3(0.0f, 0.0f, 0.0f), glm::vec3(0.2f, 0.6f, 0.2f), 3.0f);
  engine::GameObject& lower =
      Body("Lower", glm::vec3(0.0f, -0.6f, 0.0f), glm::vec3(0.2f, 0.6f, 0.2f), 2.0f);
  auto& joint = lower.AddComponent<CharacterJoint>();
  joint.SetConnectedBody(&BodyOf(upper));
  // The anchor lies at y = -0.6 + 0.3 = -0.3, where the two boxes of height 0.6 meet.
  joint.SetAnchor(glm::vec3(0.0f, 0.3f, 0.0f));
  // Wide enough that the 45 degree target is reached by the drive without touching a limit.
  joint.SetSwingLimits(170.0f, 170.0f);
  Frames(1);
  const glm::quat target = Turn(45.0f, glm::vec3(1, 0, 0));
  joint.SetDrive(Drive(target, 400.0f, 40.0f));
  Frames(60);
  // Both bodies turn, so the child's rotation has to be taken in the parent's frame before it can
  // be compared with the target.
  const glm::quat relative =
      glm::inverse(upper.transform().rotation()) * lower.transform().rotation();
  EXPECT_LT(AngleBetween(relative, target), 2.0f);
  // The drive pushes both bodies equally and oppositely: the pair as a whole does not spin.
  const glm::vec3 momentum =
      BodyOf(upper).angularVelocity() * 3.0f + BodyOf(lower).angularVelocity() * 2.0f;
  // The boxes have equal sizes, so their inertias are in the ratio of their masses, and 3 and 2
  // can stand in for them in the sum.
  EXPECT_LT(glm::length(momentum), 0.05f);
}

TEST_F(JointDriveTest, MaxTorqueSlowsTheTurn) {
  float reached[2] = {0.0f, 0.0f};
  for (int capped = 0; capped < 2; ++capped) {
    // The first bar stays in the scene during the second pass, so the bars are set 5 units apart.
    engine::GameObject& bar =
        Body("Bar" + std::to_string(capped), glm::vec3(capped * 5.0f, 0.0f, 0.0f));
    auto& hinge = bar.AddComponent<HingeJoint>();
    hinge.SetAxis(glm::vec3(0, 0, 1));
    Frames(1);
    JointDrive drive = Drive(Turn(90.0f, glm::vec3(0, 0, 1)), 400.0f, 40.0f);
    if (capped) drive.maxTorque = 0.05f;
    hinge.SetDrive(drive);
    Frames(10);
    reached[capped] = hinge.angle();
  }
  EXPECT_GT(reached[0], 60.0f);
  EXPECT_LT(reached[1], 10.0f);
  // The lower bound matters too: a cap must slow the drive, not stop it.
  EXPECT_GT(reached[1], 0.0f);
}

TEST_F(JointDriveTest, NoValueBlowsTheJointUp) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* name;
    float spring, damper, maxTorque;
    glm::quat target;
  };
  // Outside the NaN case the torque cap is infinite, so it cannot hide what an extreme spring or
  // damper does.
  const Case cases[] = {
      {"huge spring", 1e12f, 0.0f, inf, Turn(90.0f, glm::vec3(0, 0, 1))},
      {"negative spring and damper", -50.0f, -10.0f, inf, Turn(90.0f, glm::vec3(0, 0, 1))},
      {"not a number", nan, nan, nan, Turn(90.0f, glm::vec3(0, 0, 1))},
      {"zero target quaternion", 400.0f, 40.0f, inf, glm::quat(0, 0, 0, 0)},
      {"huge damper", 400.0f, 1e12f, inf, Turn(90.0f, glm::vec3(0, 0, 1))},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    engine::GameObject& bar = Body(test.name, glm::vec3(0.0f, 0.0f, 0.0f));
    auto& hinge = bar.AddComponent<HingeJoint>();
    hinge.SetAxis(glm::vec3(0, 0, 1));
    Frames(1);
    JointDrive drive = Drive(test.target, test.spring, test.damper);
    drive.maxTorque = test.maxTorque;
    hinge.SetDrive(drive);
    Frames(100);
    const glm::vec3 spin = BodyOf(bar).angularVelocity();
    EXPECT_TRUE(std::isfinite(spin.z));
    // Also catches NaN in x or y, since a comparison with NaN is false.
    EXPECT_LT(glm::length(spin), 1.0f);
    EXPECT_LT(glm::length(bar.transform().position()), 0.01f);
    scene().Destroy(bar);
    // Lets the destroyed bar go before the next one is built at the same place.
    Frames(1);
  }
}

TEST_F(JointDriveTest, SwitchingLimitsKeepsTheConnection) {
  engine::GameObject& upper = Body("Upper", glm::vec3(0.0f), glm::vec3(0.2f, 0.6f, 0.2f));
  // A kinematic parent does not give way, so the child's motion alone changes the angle between
  // them.
  upper.GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
  engine::GameObject& lower =
      Body("Lower", glm::vec3(0.0f, -0.6f, 0.0f), glm::vec3(0.2f, 0.6f, 0.2f));
  auto& joint = lower.AddComponent<CharacterJoint>();
  joint.SetConnectedBody(&BodyOf(upper));
  joint.SetAnchor(glm::vec3(0.0f, 0.3f, 0.0f));
  joint.SetSwingLimits(20.0f, 20.0f);
  Frames(1);
  // Read after the first frame and compared again after both switches, to show that neither takes
  // the current pose as a new rest pose.
  const glm::quat rest = joint.restRotation();
  // Limits off: the joint swings far past them; the rest relation stays the one it had.
  joint.SetUseLimits(false);
  joint.SetDrive(Drive(Turn(80.0f, glm::vec3(1, 0, 0)), 400.0f, 40.0f));
  Frames(60);
  EXPECT_GT(AngleBetween(upper.transform().rotation(), lower.transform().rotation()), 70.0f);
  EXPECT_LT(AngleBetween(joint.restRotation(), rest), 0.01f);
  // Limits back on, drive off: the limit pulls it back within 20 degrees of the rest pose.
  joint.SetDrive(JointDrive{});
  joint.SetUseLimits(true);
  Frames(60);
  // Five degrees of slack over the limit of 20, yet far from the 70 passed before.
  EXPECT_LT(AngleBetween(upper.transform().rotation(), lower.transform().rotation()), 25.0f);
  EXPECT_LT(AngleBetween(joint.restRotation(), rest), 0.01f);
  // The anchor held throughout.
  EXPECT_NEAR(glm::distance(lower.transform().TransformPoint(glm::vec3(0.0f, 0.3f, 0.0f)),
                            glm::vec3(0.0f, -0.3f, 0.0f)),
              0.0f, 0.02f);
}

TEST_F(JointDriveTest, BodiesOfOneCollisionGroupPassThroughEachOther) {
  world().SetGravity(glm::vec3(0.0f, -9.81f, 0.0f));
  Ground();
  // One unit high and centred at 0.5, so its top is at y = 1. A unit box rests at 0.5 on the
  // ground and at 1.5 on this body.
  engine::GameObject& floor =
      Body("Floor", glm::vec3(0.0f, 0.5f, 0.0f), glm::vec3(2.0f, 1.0f, 2.0f), 10.0f);
  engine::GameObject& dropped = Body("Dropped", glm::vec3(0.0f, 3.0f, 0.0f));
  BodyOf(floor).SetCollisionGroup(7);
  BodyOf(dropped).SetCollisionGroup(7);
  Frames(100);
  // It fell through the body of its own group and stopped on the ground.
  EXPECT_NEAR(dropped.transform().position().y, 0.5f, 0.05f);
  // Out of the group again it is pushed out and lands on top.
  BodyOf(dropped).SetPosition(glm::vec3(0.0f, 3.0f, 0.0f));
  // The box was lifted clear first, so leaving the group does not start from an overlap.
  BodyOf(dropped).SetCollisionGroup(0);
  Frames(100);
  EXPECT_NEAR(dropped.transform().position().y, 1.5f, 0.05f);
}

}  // namespace
}  // namespace physics_test
