#include <glm/gtc/constants.hpp>

#include "engine/physics/character_joint.h"
#include "engine/physics/fixed_joint.h"
#include "engine/physics/hinge_joint.h"
#include "physics_test_support.h"

namespace physics_test {
namespace {

using engine::CharacterJoint;
using engine::FixedJoint;
using engine::ForceMode;
using engine::HingeJoint;
using engine::Rigidbody;

class JointsTest : public PhysicsTest {
 protected:
  // The angle in degrees by which `object` turned about `axis` since it was identity.
  static float TurnAbout(const engine::GameObject& object, glm::vec3 axis) {
    glm::quat q = object.transform().rotation();
    return glm::degrees(2.0f * std::atan2(glm::dot(glm::vec3(q.x, q.y, q.z), axis), q.w));
  }
};

TEST_F(JointsTest, FixedJointKeepsTwoBodiesTogether) {
  world().SetGravity(glm::vec3(0.0f));
  engine::GameObject& a = Body("A", glm::vec3(0.0f));
  engine::GameObject& b = Body("B", glm::vec3(1.5f, 0.0f, 0.0f));
  b.AddComponent<FixedJoint>().SetConnectedBody(&BodyOf(a));
  Frames(1);
  // Pushing one end moves and turns the pair as one rigid piece.
  BodyOf(a).AddForce(glm::vec3(0.0f, 2.0f, 0.0f), ForceMode::VelocityChange);
  Frames(50);
  EXPECT_GT(a.transform().position().y, 0.5f);
  EXPECT_NEAR(glm::distance(a.transform().position(), b.transform().position()), 1.5f, 0.01f);
  const glm::quat relative = glm::inverse(a.transform().rotation()) * b.transform().rotation();
  EXPECT_NEAR(std::abs(relative.w), 1.0f, 1e-4f);
  const glm::vec3 offset = glm::inverse(a.transform().rotation()) *
                           (b.transform().position() - a.transform().position());
  EXPECT_NEAR(offset.x, 1.5f, 0.01f);
  EXPECT_GT(glm::length(BodyOf(a).angularVelocity()), 0.5f);
}

TEST_F(JointsTest, JointWithoutConnectedBodyHoldsToTheWorldUntilDestroyed) {
  engine::GameObject& lamp = Body("Lamp", glm::vec3(0.0f, 5.0f, 0.0f));
  auto& joint = lamp.AddComponent<FixedJoint>();
  Frames(50);
  EXPECT_TRUE(joint.isConnected());
  EXPECT_NEAR(lamp.transform().position().y, 5.0f, 0.01f);
  scene().Destroy(joint);
  Frames(25);
  EXPECT_LT(lamp.transform().position().y, 4.0f);
}

TEST_F(JointsTest, HingeSwingsAboutItsAxisWithinItsLimits) {
  // A bar hanging from a world hinge at its top end, pushed about the world Z axis.
  engine::GameObject& bar = Body("Bar", glm::vec3(0.0f, 4.0f, 0.0f), glm::vec3(0.2f, 2.0f, 0.2f));
  auto& hinge = bar.AddComponent<HingeJoint>();
  hinge.SetAnchor(glm::vec3(0.0f, 1.0f, 0.0f));
  hinge.SetAxis(glm::vec3(0.0f, 0.0f, 1.0f));
  Frames(1);
  BodyOf(bar).AddForceAtPosition(glm::vec3(4.0f, 0.0f, 0.0f), glm::vec3(0.0f, 3.0f, 0.0f),
                                 ForceMode::VelocityChange);
  float swing = 0.0f;
  for (int i = 0; i < 100; ++i) {
    Frames(1);
    swing = std::max(swing, std::abs(hinge.angle()));
    // The anchor stays where it was; the bar turns only about Z.
    EXPECT_NEAR(glm::distance(bar.transform().TransformPoint(glm::vec3(0.0f, 1.0f, 0.0f)),
                              glm::vec3(0.0f, 5.0f, 0.0f)),
                0.0f, 0.05f);
    EXPECT_NEAR(bar.transform().position().z, 0.0f, 1e-3f);
  }
  EXPECT_GT(swing, 30.0f);
  EXPECT_NEAR(hinge.angle(), TurnAbout(bar, glm::vec3(0, 0, 1)), 1.0f);

  // With limits the same push stops at the limit on either side.
  for (float direction : {1.0f, -1.0f}) {
    SCOPED_TRACE(direction);
    engine::GameObject& limited =
        Body("Limited", glm::vec3(5.0f, 4.0f, 0.0f), glm::vec3(0.2f, 2.0f, 0.2f));
    auto& limitedHinge = limited.AddComponent<HingeJoint>();
    limitedHinge.SetAnchor(glm::vec3(0.0f, 1.0f, 0.0f));
    limitedHinge.SetAxis(glm::vec3(0.0f, 0.0f, 1.0f));
    limitedHinge.SetUseLimits(true);
    limitedHinge.SetLimits({-10.0f, 25.0f});
    Frames(1);
    BodyOf(limited).AddForceAtPosition(glm::vec3(2.0f * direction, 0.0f, 0.0f),
                                       glm::vec3(5.0f, 3.0f, 0.0f), ForceMode::VelocityChange);
    float low = 0.0f, high = 0.0f;
    for (int i = 0; i < 50; ++i) {
      Frames(1);
      low = std::min(low, limitedHinge.angle());
      high = std::max(high, limitedHinge.angle());
    }
    // A push to +X at the bottom turns the bar counterclockwise about +Z: a positive angle.
    if (direction > 0) {
      EXPECT_NEAR(high, 25.0f, 3.0f);
      EXPECT_GT(low, -12.0f);
    } else {
      EXPECT_NEAR(low, -10.0f, 3.0f);
      EXPECT_LT(high, 27.0f);
    }
    scene().Destroy(limited);
    Frames(1);
  }
}

TEST_F(JointsTest, CharacterJointLimitsTwistAndSwing) {
  world().SetGravity(glm::vec3(0.0f));
  struct Case {
    glm::vec3 spin;  // angular velocity given to the limb
    glm::vec3 about;
    float limit;  // the turn where it must stop
  };
  const Case cases[] = {
      {glm::vec3(6.0f, 0.0f, 0.0f), glm::vec3(1, 0, 0), 50.0f},    // twist up to the high limit
      {glm::vec3(-6.0f, 0.0f, 0.0f), glm::vec3(1, 0, 0), -15.0f},  // twist down to the low one
      {glm::vec3(0.0f, 6.0f, 0.0f), glm::vec3(0, 1, 0), 30.0f},    // swing 1 about the swing axis
      {glm::vec3(0.0f, 0.0f, 6.0f), glm::vec3(0, 0, 1), 20.0f},    // swing 2 about the third axis
  };
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(index++);
    const glm::vec3 at(index * 10.0f, 0.0f, 0.0f);
    engine::GameObject& torso = Body("Torso", at);
    BodyOf(torso).SetIsKinematic(true);
    engine::GameObject& limb = Body("Limb", at + glm::vec3(1.0f, 0.0f, 0.0f));
    auto& joint = limb.AddComponent<CharacterJoint>();
    joint.SetConnectedBody(&BodyOf(torso));
    joint.SetAnchor(glm::vec3(-0.5f, 0.0f, 0.0f));
    joint.SetAxis(glm::vec3(1.0f, 0.0f, 0.0f));
    joint.SetSwingAxis(glm::vec3(0.0f, 1.0f, 0.0f));
    joint.SetTwistLimits(-15.0f, 50.0f);
    joint.SetSwingLimits(30.0f, 20.0f);
    Frames(1);
    BodyOf(limb).SetAngularVelocity(c.spin);
    // The furthest turn in the spin's direction (a limit may bounce it back the other way).
    float extreme = 0.0f;
    for (int i = 0; i < 40; ++i) {
      Frames(1);
      const float turn = TurnAbout(limb, c.about);
      extreme = c.limit > 0.0f ? std::max(extreme, turn) : std::min(extreme, turn);
    }
    EXPECT_NEAR(extreme, c.limit, 6.0f);
    scene().Destroy(torso);
    scene().Destroy(limb);
    Frames(1);
  }
}

// Remembers the force that broke a joint on its object.
class BreakListener : public engine::Component, public engine::JointBreakListener {
  ENGINE_TYPE(BreakListener) {}
  void OnJointBreak(float breakForce) override { forces.push_back(breakForce); }
  std::vector<float> forces;
};
ENGINE_REGISTER(BreakListener)

TEST_F(JointsTest, OverloadedJointBreaksTellsItsObjectAndGoes) {
  // Two lamps of mass 2 (weight 19.6 N) hang from the world; one joint holds 30 N.
  engine::GameObject& strong = Body("Strong", glm::vec3(0.0f, 5.0f, 0.0f), glm::vec3(1.0f), 2.0f);
  strong.AddComponent<FixedJoint>().SetBreakForce(30.0f);
  engine::GameObject& weak = Body("Weak", glm::vec3(3.0f, 5.0f, 0.0f), glm::vec3(1.0f), 2.0f);
  weak.AddComponent<FixedJoint>().SetBreakForce(10.0f);
  auto& listener = weak.AddComponent<BreakListener>();
  Frames(2);
  ASSERT_EQ(listener.forces.size(), 1u);
  EXPECT_GT(listener.forces[0], 10.0f);
  EXPECT_EQ(weak.GetComponent<FixedJoint>(), nullptr);  // destroyed at the end of that frame
  EXPECT_NEAR(strong.GetComponent<FixedJoint>()->currentForce().y, 19.62f, 0.5f);
  Frames(25);
  EXPECT_NEAR(strong.transform().position().y, 5.0f, 0.01f);
  EXPECT_LT(weak.transform().position().y, 4.0f);

  // Torque about the anchor: a bar held at one end carries weight times half its length.
  engine::GameObject& beam =
      Body("Beam", glm::vec3(10.0f, 5.0f, 0.0f), glm::vec3(2.0f, 0.2f, 0.2f));
  auto& weld = beam.AddComponent<FixedJoint>();
  weld.SetAnchor(glm::vec3(-1.0f, 0.0f, 0.0f));
  weld.SetBreakTorque(5.0f);  // the beam's weight makes 9.81 N·m
  Frames(2);
  EXPECT_EQ(beam.GetComponent<FixedJoint>(), nullptr);
}

TEST_F(JointsTest, JoinedBodiesDoNotCollideUnlessAsked) {
  world().SetGravity(glm::vec3(0.0f));
  for (bool enable : {false, true}) {
    SCOPED_TRACE(enable);
    engine::GameObject& a = Body("A", glm::vec3(0.0f));
    engine::GameObject& b = Body("B", glm::vec3(0.8f, 0.0f, 0.0f));
    auto& log = b.AddComponent<ContactLog>();
    auto& joint = b.AddComponent<HingeJoint>();
    joint.SetEnableCollision(enable);
    joint.SetConnectedBody(&BodyOf(a));
    Frames(3);
    EXPECT_EQ(log.Count("CollisionEnter A"), enable ? 1 : 0);
    scene().Destroy(a);
    scene().Destroy(b);
    Frames(1);
  }
}

TEST_F(JointsTest, ConnectedBodyLeavingDisconnectsAndItsReturnReconnects) {
  world().SetGravity(glm::vec3(0.0f));
  engine::GameObject& anchor = Body("Anchor", glm::vec3(0.0f));
  engine::GameObject& weight = Body("Weight", glm::vec3(2.0f, 0.0f, 0.0f));
  auto& joint = weight.AddComponent<FixedJoint>();
  joint.SetConnectedBody(&BodyOf(anchor));
  Frames(1);
  EXPECT_TRUE(joint.isConnected());
  BodyOf(anchor).SetEnabled(false);
  EXPECT_FALSE(joint.isConnected());
  BodyOf(anchor).SetEnabled(true);
  Frames(1);
  EXPECT_TRUE(joint.isConnected());
  // Once the connected body is gone for good the joint holds to the world where it was.
  scene().Destroy(anchor);
  Frames(2);
  EXPECT_TRUE(joint.isConnected());
  BodyOf(weight).AddForce(glm::vec3(0.0f, 5.0f, 0.0f), ForceMode::VelocityChange);
  Frames(20);
  EXPECT_NEAR(weight.transform().position().y, 0.0f, 0.02f);
}

TEST_F(JointsTest, InstantiatedTemplatesConnectTheirOwnBodies) {
  engine::Scene storage(engine::SceneMode::Storage);
  engine::GameObject& prefab = storage.CreateObject("Ragdoll");
  prefab.AddComponent<engine::BoxCollider>();
  auto& hips = prefab.AddComponent<Rigidbody>();
  hips.SetIsKinematic(true);
  engine::GameObject& leg = storage.CreateObject("Leg", &prefab.transform());
  leg.transform().SetLocalPosition(glm::vec3(0.0f, -1.0f, 0.0f));
  leg.AddComponent<engine::BoxCollider>();
  leg.AddComponent<Rigidbody>();
  leg.AddComponent<CharacterJoint>().SetConnectedBody(&hips);

  engine::GameObject& first =
      scene().Instantiate(prefab, glm::vec3(0.0f, 5.0f, 0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  engine::GameObject& second =
      scene().Instantiate(prefab, glm::vec3(5.0f, 5.0f, 0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  Frames(30);
  for (engine::GameObject* copy : {&first, &second}) {
    auto* joint = copy->transform().Find("Leg")->gameObject().GetComponent<CharacterJoint>();
    ASSERT_TRUE(joint->isConnected());
    EXPECT_EQ(joint->connectedBody(), &BodyOf(*copy));
    // Held up by its own hips, not fallen.
    EXPECT_NEAR(copy->transform().Find("Leg")->position().y, 4.0f, 0.05f);
  }
}

}  // namespace
}  // namespace physics_test
