/*
 * Checks how a Rigidbody reacts to forces, kinematic moves, constraints, drag, sleep and direct
 * pose writes by comparing it with hand-worked numbers. A test builds bodies through the fixture's
 * helpers, acts on them and then advances with Frames, where one frame amounts to one 0.02 s step.
 * The place of a check relative to Frames matters: values that change at once are read before it,
 * values that the step produces are read after it.
 */
#include "physics_test_support.h"

namespace physics_test {
namespace {

using engine::ForceMode;
using engine::Rigidbody;
using engine::RigidbodyConstraints;

class RigidbodyTest : public PhysicsTest {
 protected:
  // A body of mass 2 floating without gravity or drag.
  Rigidbody& Floating(const std::string& name, glm::vec3 position) {
    // Mass 2 keeps the force modes apart: with mass 1, Force would give the same number as
    // Acceleration, and Impulse the same as VelocityChange.
    Rigidbody& body = BodyOf(Body(name, position, glm::vec3(1.0f), 2.0f));
    body.SetUseGravity(false);
    // Spin checks expect exact rates such as 0.02 rad/s, which damping would pull down.
    body.SetAngularDrag(0.0f);
    return body;
  }
};

// Expected x velocity of a mass 2 body pushed with 10 along x. Force and Acceleration need a step
// to act, so they start at 0; Impulse and VelocityChange show before any step.
struct ForceCase {
  ForceMode mode;
  float expectedBeforeStep;  // velocity change at once
  float expectedAfterStep;   // velocity change after one 0.02 s step
};

TEST_F(RigidbodyTest, ForceModesScaleByMassAndTimeAsNamed) {
  // Worked out, the values after a step are 0.1 for Force, 0.2 for Acceleration, 5 for Impulse and
  // 10 for VelocityChange. Only the first and third divide by the mass, and only the first two
  // multiply by the step.
  const ForceCase cases[] = {
      {ForceMode::Force, 0.0f, 10.0f / 2.0f * 0.02f},
      {ForceMode::Acceleration, 0.0f, 10.0f * 0.02f},
      {ForceMode::Impulse, 10.0f / 2.0f, 10.0f / 2.0f},
      {ForceMode::VelocityChange, 10.0f, 10.0f},
  };
  for (const ForceCase& c : cases) {
    SCOPED_TRACE(std::string(engine::EnumName(c.mode)));
    Rigidbody& body = Floating(std::string(engine::EnumName(c.mode)), glm::vec3(0.0f));
    Frames(1);
    body.AddForce(glm::vec3(10.0f, 0.0f, 0.0f), c.mode);
    EXPECT_NEAR(body.velocity().x, c.expectedBeforeStep, 1e-5f);
    Frames(1);
    EXPECT_NEAR(body.velocity().x, c.expectedAfterStep, 1e-5f);
    Frames(1);  // forces last one step only
    EXPECT_NEAR(body.velocity().x, c.expectedAfterStep, 1e-5f);
    // The next case spawns its body at the same origin, so this one has to be gone first or the
    // two would overlap and push each other.
    scene().Destroy(body.gameObject());
    Frames(1);
  }
}

TEST_F(RigidbodyTest, ForceAtPositionAndTorqueSpinTheBody) {
  Rigidbody& pushed = Floating("Pushed", glm::vec3(0.0f));
  Rigidbody& twisted = Floating("Twisted", glm::vec3(5.0f, 0.0f, 0.0f));
  Frames(1);
  // An impulse at the top edge: the centre moves and the body turns about -Z.
  pushed.AddForceAtPosition(glm::vec3(1.0f, 0.0f, 0.0f), glm::vec3(0.0f, 0.5f, 0.0f),
                            ForceMode::Impulse);
  twisted.AddTorque(glm::vec3(0.0f, 3.0f, 0.0f), ForceMode::VelocityChange);
  // Off-centre or not, the impulse moves the centre by its full share: 1 / 2 = 0.5.
  EXPECT_NEAR(pushed.velocity().x, 0.5f, 1e-5f);
  EXPECT_LT(pushed.angularVelocity().z, -0.1f);
  EXPECT_NEAR(twisted.angularVelocity().y, 3.0f, 1e-5f);
  // Acceleration mode ignores the inertia: 1 rad/s² for one step.
  Rigidbody& accelerated = Floating("Accelerated", glm::vec3(-5.0f, 0.0f, 0.0f));
  Frames(1);
  accelerated.AddTorque(glm::vec3(1.0f, 0.0f, 0.0f), ForceMode::Acceleration);
  Frames(1);
  EXPECT_NEAR(accelerated.angularVelocity().x, 0.02f, 1e-4f);
}

TEST_F(RigidbodyTest, ExplosionPushesAwayWithLinearFalloffInsideTheRadius) {
  // The falloff is 1 - distance / radius, measured to the body's centre: 1 - 1/4 = 0.75 here, 1 -
  // 3/4 = 0.25 for the next one, and nothing at distance 5, beyond the radius of 4.
  Rigidbody& near = Floating("Near", glm::vec3(1.0f, 0.0f, 0.0f));
  Rigidbody& far = Floating("Far", glm::vec3(3.0f, 0.0f, 0.0f));
  Rigidbody& outside = Floating("Outside", glm::vec3(0.0f, 0.0f, 5.0f));
  Frames(1);
  for (Rigidbody* body : {&near, &far, &outside})
    body->AddExplosionForce(8.0f, glm::vec3(0.0f), 4.0f, 0.0f, ForceMode::VelocityChange);
  EXPECT_NEAR(near.velocity().x, 8.0f * 0.75f, 1e-4f);
  EXPECT_NEAR(far.velocity().x, 8.0f * 0.25f, 1e-4f);
  EXPECT_EQ(outside.velocity(), glm::vec3(0.0f));
  // The upwards modifier lowers the source, so the push lifts.
  Rigidbody& lifted = Floating("Lifted", glm::vec3(-2.0f, 0.0f, 0.0f));
  Frames(1);
  // Radius 0 turns the falloff off. The source drops to (0, -2, 0), so the push runs along (-2, 2,
  // 0) and splits evenly: 8 * 0.707 = 5.66 each for up and left, just past the limits of 5.
  lifted.AddExplosionForce(8.0f, glm::vec3(0.0f), 0.0f, 2.0f, ForceMode::VelocityChange);
  EXPECT_GT(lifted.velocity().y, 5.0f);
  EXPECT_LT(lifted.velocity().x, -5.0f);
}

TEST_F(RigidbodyTest, KinematicBodyIgnoresGravityAndMovesWhereItIsPut) {
  Ground();
  engine::GameObject& mover = Body("Mover", glm::vec3(0.0f, 0.5f, 0.0f));
  Rigidbody& body = BodyOf(mover);
  body.SetIsKinematic(true);
  Frames(10);
  EXPECT_EQ(mover.transform().position(), glm::vec3(0.0f, 0.5f, 0.0f));
  // MovePosition: there after the next step, with the velocity of that move.
  body.MovePosition(glm::vec3(0.1f, 0.5f, 0.0f));
  Frames(1);
  EXPECT_NEAR(mover.transform().position().x, 0.1f, 1e-5f);
  // The step derives the velocity from the move: 0.1 in 0.02 s is 5 m/s.
  EXPECT_NEAR(body.velocity().x, 5.0f, 1e-3f);
  // Forces do nothing to it.
  body.AddForce(glm::vec3(0.0f, 100.0f, 0.0f), ForceMode::VelocityChange);
  // Had the velocity change taken hold, this single step would have lifted the body by 2.
  Frames(1);
  EXPECT_NEAR(mover.transform().position().y, 0.5f, 1e-6f);
}

TEST_F(RigidbodyTest, KinematicMovePositionCarriesDynamicBodies) {
  world().SetGravity(glm::vec3(0.0f));
  engine::GameObject& paddle = Body("Paddle", glm::vec3(0.0f, 0.0f, 0.0f));
  BodyOf(paddle).SetIsKinematic(true);
  engine::GameObject& ball = Ball("Ball", glm::vec3(1.2f, 0.0f, 0.0f));
  Frames(1);
  for (int i = 1; i <= 20; ++i) {
    // A target is reached in the next step, so a steady motion needs a new one before each frame.
    // Advancing 0.05 per step makes the paddle travel at 2.5 m/s and end at x = 1.
    BodyOf(paddle).MovePosition(glm::vec3(0.05f * i, 0.0f, 0.0f));
    Frames(1);
  }
  EXPECT_GT(ball.transform().position().x, 1.2f + 0.5f);
  EXPECT_GT(BodyOf(ball).velocity().x, 1.0f);
}

TEST_F(RigidbodyTest, SwitchingToDynamicStartsAtRestThenFalls) {
  engine::GameObject& box = Body("Box", glm::vec3(0.0f, 10.0f, 0.0f));
  Rigidbody& body = BodyOf(box);
  body.SetIsKinematic(true);
  for (int i = 1; i <= 5; ++i) {
    body.MovePosition(glm::vec3(0.2f * i, 10.0f, 0.0f));
    Frames(1);
  }
  // The last move ran at 0.2 / 0.02 = 10 m/s. The switch must drop that velocity, or the box would
  // drift on from x = 1 during the fall.
  body.SetIsKinematic(false);
  EXPECT_EQ(body.velocity(), glm::vec3(0.0f));
  Frames(10);
  EXPECT_NEAR(body.velocity().y, -9.81f * 0.2f, 1e-3f);
  EXPECT_NEAR(box.transform().position().x, 1.0f, 1e-5f);
}

TEST_F(RigidbodyTest, ConstraintsFreezeWorldAxes) {
  engine::GameObject& rail = Body("Rail", glm::vec3(0.0f, 5.0f, 0.0f));
  BodyOf(rail).SetConstraints(RigidbodyConstraints::FreezePositionY |
                              RigidbodyConstraints::FreezeRotation);
  Frames(20);
  EXPECT_NEAR(rail.transform().position().y, 5.0f, 1e-6f);
  // The point lies 0.5 above the centre, so this push would also spin a free body. Along x it
  // gives 3 m/s, which carries the rail 0.6 in the 10 steps below.
  BodyOf(rail).AddForceAtPosition(glm::vec3(3.0f, 0.0f, 0.0f), glm::vec3(0.0f, 5.5f, 0.0f),
                                  ForceMode::VelocityChange);
  Frames(10);
  EXPECT_GT(rail.transform().position().x, 0.5f);
  EXPECT_EQ(BodyOf(rail).angularVelocity(), glm::vec3(0.0f));
  EXPECT_NEAR(rail.transform().position().y, 5.0f, 1e-6f);
}

TEST_F(RigidbodyTest, DragTakesVelocityAwayExponentially) {
  Rigidbody& body = Floating("Body", glm::vec3(0.0f));
  body.SetDrag(1.0f);
  body.SetVelocity(glm::vec3(4.0f, 0.0f, 0.0f));
  // Fifty steps make one second, so the exact answer is 4 / e = 1.472. The tolerance leaves room
  // for damping applied step by step: 4 * (1 - 0.02)^50 is about 1.457.
  Frames(50);
  EXPECT_NEAR(body.velocity().x, 4.0f * std::exp(-1.0f), 0.02f);
}

TEST_F(RigidbodyTest, RestingBodySleepsAndWakesWhenAskedOrPushed) {
  Ground();
  Rigidbody& body = BodyOf(Body("Box", glm::vec3(0.0f, 0.5f, 0.0f)));
  // Four seconds at rest on the ground, with no call to Sleep, have to be enough for the body to
  // fall asleep by itself.
  Frames(200);
  EXPECT_TRUE(body.IsSleeping());
  body.WakeUp();
  EXPECT_FALSE(body.IsSleeping());
  body.Sleep();
  EXPECT_TRUE(body.IsSleeping());
  body.AddForce(glm::vec3(0.0f, 5.0f, 0.0f), ForceMode::VelocityChange);
  EXPECT_FALSE(body.IsSleeping());
  Frames(1);
  // One step at 5 m/s lifts the box by almost 0.1, so 0.55 shows that the push given during sleep
  // was not lost.
  EXPECT_GT(body.transform().position().y, 0.55f);
}

TEST_F(RigidbodyTest, DetectCollisionsOffFallsThroughTheGround) {
  Ground();
  engine::GameObject& solid = Body("Solid", glm::vec3(0.0f, 1.0f, 0.0f));
  engine::GameObject& ghost = Body("Ghost", glm::vec3(3.0f, 1.0f, 0.0f));
  BodyOf(ghost).SetDetectCollisions(false);
  // In 1.2 s a free fall covers about 7 units, so the ghost ends far below the ground while the
  // solid box has come to rest on it.
  Frames(60);
  EXPECT_NEAR(solid.transform().position().y, 0.5f, 0.02f);
  EXPECT_LT(ghost.transform().position().y, -2.0f);
  // Queries still see it.
  auto hit = world().Raycast(ghost.transform().position() + glm::vec3(0.0f, 5.0f, 0.0f),
                             glm::vec3(0.0f, -1.0f, 0.0f));
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->rigidbody, &BodyOf(ghost));
}

TEST_F(RigidbodyTest, CentreOfMassAndInertiaFollowTheCollidersUnlessSet) {
  // The body's own box has volume 8 at x = 0 and the child's has volume 1 at x = 3. Weighted by
  // volume, the centre lies at (8 * 0 + 1 * 3) / 9 = 1/3, so colliders on child objects count
  // towards the parent's body.
  engine::GameObject& body = scene().CreateObject("Body");
  auto& big = body.AddComponent<engine::BoxCollider>();
  big.SetSize(glm::vec3(2.0f));
  engine::GameObject& tail = scene().CreateObject("Tail", &body.transform());
  tail.transform().SetLocalPosition(glm::vec3(3.0f, 0.0f, 0.0f));
  tail.AddComponent<engine::BoxCollider>();  // a unit box: an eighth of the big one's volume
  Rigidbody& rigidbody = body.AddComponent<Rigidbody>();
  Frames(1);
  EXPECT_NEAR(rigidbody.centerOfMass().x, 3.0f / 9.0f, 1e-4f);
  EXPECT_NEAR(rigidbody.centerOfMass().y, 0.0f, 1e-4f);
  rigidbody.SetCenterOfMass(glm::vec3(0.0f, -1.0f, 0.0f));
  EXPECT_EQ(rigidbody.centerOfMass(), glm::vec3(0.0f, -1.0f, 0.0f));
  Frames(1);
  // Gravity is on and the body is falling, hence the comparison relative to its current position.
  EXPECT_NEAR(rigidbody.worldCenterOfMass().y - body.transform().position().y, -1.0f, 1e-4f);
  // The reset is checked after a step, with the computed centre expected back in place of the one
  // set by hand.
  rigidbody.ResetCenterOfMass();
  Frames(1);
  EXPECT_NEAR(rigidbody.centerOfMass().x, 3.0f / 9.0f, 1e-4f);

  // One box: the solid-box moments m/12 (b² + c²).
  Rigidbody& plank =
      BodyOf(Body("Plank", glm::vec3(10.0f, 0.0f, 0.0f), glm::vec3(4.0f, 1.0f, 2.0f), 3.0f));
  Frames(1);
  // With mass 3 and size (4, 1, 2), each axis uses the two other sides: 1.25, 5 and 4.25.
  EXPECT_NEAR(plank.inertiaTensor().x, 3.0f / 12.0f * (1.0f + 4.0f), 1e-3f);
  EXPECT_NEAR(plank.inertiaTensor().y, 3.0f / 12.0f * (16.0f + 4.0f), 1e-3f);
  EXPECT_NEAR(plank.inertiaTensor().z, 3.0f / 12.0f * (16.0f + 1.0f), 1e-3f);
  plank.SetInertiaTensor(glm::vec3(1.0f));
  EXPECT_EQ(plank.inertiaTensor(), glm::vec3(1.0f));
  plank.ResetInertiaTensor();
  Frames(1);
  EXPECT_NEAR(plank.inertiaTensor().x, 1.25f, 1e-3f);
}

TEST_F(RigidbodyTest, SettingThePositionTeleportsAtOnce) {
  Rigidbody& body = Floating("Body", glm::vec3(0.0f));
  body.SetVelocity(glm::vec3(0.0f, 1.0f, 0.0f));
  Frames(1);
  body.SetPosition(glm::vec3(30.0f, 0.0f, 0.0f));
  EXPECT_EQ(body.transform().position(), glm::vec3(30.0f, 0.0f, 0.0f));
  EXPECT_EQ(body.position(), glm::vec3(30.0f, 0.0f, 0.0f));
  // No frame has run since SetPosition, so this shows that queries find the body at its new place
  // without waiting for a step.
  auto hit = world().Raycast(glm::vec3(30.0f, 10.0f, 0.0f), glm::vec3(0.0f, -1.0f, 0.0f));
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->rigidbody, &body);
  body.SetRotation(glm::angleAxis(1.0f, glm::vec3(0.0f, 1.0f, 0.0f)));
  // A turn by angle a about Y has sin(a / 2) as its quaternion's y part, here sin(0.5).
  EXPECT_NEAR(body.transform().rotation().y, std::sin(0.5f), 1e-5f);
  Frames(1);
  // The teleport put y back to 0 and kept the velocity of 1 m/s, so one step adds 0.02.
  EXPECT_NEAR(body.transform().position().y, 0.02f, 1e-5f);
  EXPECT_NEAR(body.velocity().y, 1.0f, 1e-5f);
}

TEST_F(RigidbodyTest, VelocitySetBeforeTheFirstStepIsKept) {
  engine::GameObject& ball = Ball("Ball", glm::vec3(0.0f));
  BodyOf(ball).SetUseGravity(false);
  BodyOf(ball).SetVelocity(glm::vec3(0.0f, 0.0f, 2.0f));
  // 25 steps are 0.5 s, which at 2 m/s gives z = 1. A velocity dropped at the first step would
  // leave the ball at 0.
  Frames(25);
  EXPECT_NEAR(ball.transform().position().z, 1.0f, 1e-4f);
}

}  // namespace
}  // namespace physics_test
