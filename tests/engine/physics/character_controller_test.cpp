/*
 * Drives a capsule controller through small scenes and checks where it ends up, what it reports
 * and which contact events are heard. A helper component calls Move every frame with a fixed
 * velocity, so a test builds its obstacles, sets that velocity, runs a number of frames and then
 * reads the transform. The expected distances follow from a frame of 0.02 seconds. Most motions
 * include a downward part, since the controller moves only by what it is given and needs it to
 * stay on the ground.
 */
#include <glm/gtc/constants.hpp>

#include "physics_test_support.h"

namespace physics_test {
namespace {

using engine::CharacterController;
using engine::CollisionFlags;

// Walks its controller by a fixed motion every frame, as the game's movers do.
class Walker : public engine::Component {
  ENGINE_TYPE(Walker) {}
  void Update() override {
    // motion is in units per second. flags keeps only the latest Move's result, so a test sees the
    // contacts of the last frame.
    flags = GetComponent<CharacterController>()->Move(motion * clock().deltaTime());
  }
  glm::vec3 motion{0.0f};
  int flags = 0;
};
ENGINE_REGISTER(Walker)

class CharacterControllerTest : public PhysicsTest {
 protected:
  // A capsule 2 high, radius 0.5, whose object sits at its bottom.
  CharacterController& Controller(glm::vec3 feet) {
    engine::GameObject& walker = scene().CreateObject("Walker");
    walker.transform().SetPosition(feet);
    auto& controller = walker.AddComponent<CharacterController>();
    // The centre lies half the height above the object, so transform positions in these tests are
    // the height of the feet.
    controller.SetCenter(glm::vec3(0.0f, 1.0f, 0.0f));
    walker.AddComponent<Walker>();
    walker.AddComponent<ContactLog>();
    return controller;
  }
  static Walker& WalkerOf(CharacterController& controller) {
    return *controller.GetComponent<Walker>();
  }
};

TEST_F(CharacterControllerTest, FallsOntoTheGroundAndStandsASkinAbove) {
  Ground();
  CharacterController& controller = Controller(glm::vec3(0.0f, 3.0f, 0.0f));
  WalkerOf(controller).motion = glm::vec3(0.0f, -5.0f, 0.0f);
  // Ten frames at speed 5 cover 1 of the 3 units, so it is still in the air; the next 40 are more
  // than enough to land.
  Frames(10);
  EXPECT_FALSE(controller.isGrounded());
  EXPECT_NEAR(controller.velocity().y, -5.0f, 1e-3f);
  Frames(40);
  EXPECT_TRUE(controller.isGrounded());
  EXPECT_NE(WalkerOf(controller).flags & CollisionFlags::Below, 0);
  EXPECT_NEAR(controller.transform().position().y, controller.skinWidth(), 0.01f);
  // The requested motion is still -5, so velocity() reports the movement achieved, not the one
  // asked for.
  EXPECT_NEAR(controller.velocity().y, 0.0f, 0.05f);
}

TEST_F(CharacterControllerTest, StopsAtWallsAndSlidesAlongThem) {
  Ground();
  Box("Wall", glm::vec3(0.0f, 1.0f, 3.0f), glm::vec3(10.0f, 2.0f, 1.0f));  // face at z = 2.5
  CharacterController& straight = Controller(glm::vec3(0.0f, 0.05f, 0.0f));
  WalkerOf(straight).motion = glm::vec3(0.0f, -2.0f, 2.0f);
  Frames(100);
  // The capsule's centre stops one radius before the face, 2.5 - 0.5 = 2, and the skin width keeps
  // it slightly further back.
  EXPECT_NEAR(straight.transform().position().z, 2.0f - straight.skinWidth(), 0.02f);
  EXPECT_NE(WalkerOf(straight).flags & CollisionFlags::Sides, 0);
  EXPECT_TRUE(straight.isGrounded());
  // Walking into the wall at 45 degrees keeps the part along it.
  CharacterController& slanted = Controller(glm::vec3(-3.0f, 0.05f, 1.8f));
  WalkerOf(slanted).motion = glm::vec3(1.0f, -2.0f, 1.0f);
  const float startX = slanted.transform().position().x;
  Frames(50);
  // 50 frames of 0.02 seconds at speed 1 give 1 unit along x, so the wall must take away only the
  // z part.
  EXPECT_NEAR(slanted.transform().position().x - startX, 1.0f, 0.1f);
  EXPECT_LT(slanted.transform().position().z, 2.5f - 0.5f);
}

TEST_F(CharacterControllerTest, ClimbsStepsUpToItsStepOffset) {
  Ground();
  Box("LowStep", glm::vec3(0.0f, 0.1f, 3.0f), glm::vec3(2.0f, 0.2f, 2.0f));
  Box("HighStep", glm::vec3(5.0f, 0.3f, 3.0f), glm::vec3(2.0f, 0.6f, 2.0f));
  CharacterController& low = Controller(glm::vec3(0.0f, 0.1f, 0.0f));
  CharacterController& high = Controller(glm::vec3(5.0f, 0.1f, 0.0f));
  for (CharacterController* controller : {&low, &high})
    WalkerOf(*controller).motion = glm::vec3(0.0f, -3.0f, 1.5f);
  // 3.6 units of forward travel would carry both past the front faces at z = 2. The low walker
  // ends on its step, which reaches to z = 4, and the high one is held at ground level.
  Frames(120);
  EXPECT_NEAR(low.transform().position().y, 0.2f + low.skinWidth(), 0.03f);
  EXPECT_GT(low.transform().position().z, 2.5f);
  EXPECT_NEAR(high.transform().position().y, high.skinWidth(), 0.03f);
  EXPECT_LT(high.transform().position().z, 2.0f);
}

TEST_F(CharacterControllerTest, WalksUpGentleSlopesButNotSteepOnes) {
  Ground();
  for (float degrees : {25.0f, 60.0f}) {
    SCOPED_TRACE(degrees);
    // Both ramps stay in the same scene, so the second case is set 10 units aside to keep them
    // apart.
    const float x = degrees < 45.0f ? 0.0f : 10.0f;
    // An 8 long ramp rising toward +Z whose lower end meets the ground at z = 1.
    const float angle = glm::radians(degrees);
    engine::GameObject& ramp =
        Box("Ramp", glm::vec3(x, 4.0f * std::sin(angle), 1.0f + 4.0f * std::cos(angle)),
            glm::vec3(3.0f, 0.2f, 8.0f));
    // A positive turn about +X would dip the +Z end, so the angle is negated to raise it.
    ramp.transform().SetRotation(glm::angleAxis(-angle, glm::vec3(1, 0, 0)));
    CharacterController& controller = Controller(glm::vec3(x, 0.1f, 0.0f));
    WalkerOf(controller).motion = glm::vec3(0.0f, -3.0f, 1.5f);
    // The walker can advance 4.5 units. On the 25 degree ramp that is 3.5 past the foot, a rise of
    // about 1.6; on the 60 degree one it must stay near the ground.
    Frames(150);
    if (degrees < 45.0f)
      EXPECT_GT(controller.transform().position().y, 1.0f);
    else
      EXPECT_LT(controller.transform().position().y, 0.4f);
  }
}

TEST_F(CharacterControllerTest, SetsOffTriggersAndBothSidesHearIt) {
  Ground();
  engine::GameObject& checkpoint =
      Box("CheckPoint", glm::vec3(0.0f, 1.0f, 3.0f), glm::vec3(2.0f, 2.0f, 0.2f));
  checkpoint.GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
  auto& checkpointLog = checkpoint.AddComponent<ContactLog>();
  CharacterController& controller = Controller(glm::vec3(0.0f, 0.1f, 0.0f));
  WalkerOf(controller).motion = glm::vec3(0.0f, -1.0f, 3.0f);
  // Six units of travel take the capsule right through the thin volume, so each side logs one
  // enter and one exit, naming the other object.
  Frames(100);
  EXPECT_EQ(checkpointLog.Changes(),
            (std::vector<std::string>{"TriggerEnter Walker", "TriggerExit Walker"}));
  EXPECT_EQ(controller.GetComponent<ContactLog>()->Changes(),
            (std::vector<std::string>{"TriggerEnter CheckPoint", "TriggerExit CheckPoint"}));
  EXPECT_GT(controller.transform().position().z, 5.0f);  // a trigger does not stop it
}

TEST_F(CharacterControllerTest, StartsEachMoveFromItsTransform) {
  Ground();
  CharacterController& controller = Controller(glm::vec3(0.0f, 0.1f, 0.0f));
  WalkerOf(controller).motion = glm::vec3(0.0f, -1.0f, 0.0f);
  Frames(5);
  // Moving the transform directly must carry the controller along; if Move continued from a
  // position of its own, the next frame would bring it back to the origin.
  controller.transform().SetPosition(glm::vec3(7.0f, 2.0f, 7.0f));
  Frames(1);
  EXPECT_NEAR(controller.transform().position().x, 7.0f, 1e-5f);
  EXPECT_LT(controller.transform().position().y, 2.0f);
  const float middle = controller.transform().position().y + 1.0f;
  // The ray is level with the capsule's middle and starts 7 units in front, so it hits only if the
  // collision shape has moved too.
  auto hit = world().Raycast(glm::vec3(7.0f, middle, 0.0f), glm::vec3(0.0f, 0.0f, 1.0f));
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider, &controller);
}

TEST_F(CharacterControllerTest, DynamicBodiesLandOnIt) {
  Ground();
  CharacterController& controller = Controller(glm::vec3(0.0f, 0.1f, 0.0f));
  WalkerOf(controller).motion = glm::vec3(0.0f, -1.0f, 0.0f);
  engine::GameObject& ball = Ball("Ball", glm::vec3(0.0f, 4.0f, 0.0f), 0.25f);
  Frames(60);
  // The capsule's top is at about 2.1; the ball rests on it or rolled off, but never sank in.
  const glm::vec3 position = ball.transform().position();
  const bool onTop = position.y > 2.2f;
  // Beside the capsule the ball's centre is at least 0.5 + 0.25 = 0.75 from the axis, and |x| +
  // |z| is never less than that distance. A ball sunk into the capsule would meet neither
  // condition.
  const bool rolledOff = std::abs(position.x) + std::abs(position.z) > 0.6f;
  EXPECT_TRUE(onTop || rolledOff) << position.x << " " << position.y << " " << position.z;
}

}  // namespace
}  // namespace physics_test
