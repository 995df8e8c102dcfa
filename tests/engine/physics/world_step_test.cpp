/*
 * Checks how the physics world advances in fixed steps and how poses travel between bodies and
 * transforms. Tests run whole frames through the application, so the clock decides how many steps
 * happen, and then compare velocities and positions with values worked out by hand. After a step
 * the body's pose is written to its transform; a transform changed by game code, directly or
 * through a parent, goes the other way before the next step. The last test runs one busy scene
 * repeatedly and compares hashes of the final poses.
 */
#include <cstring>

#include "physics_test_support.h"

namespace physics_test {
namespace {

using engine::Rigidbody;

class WorldStep : public PhysicsTest {};

TEST_F(WorldStep, DefaultGravityAcceleratesBodiesEachFixedStep) {
  EXPECT_EQ(world().gravity(), glm::vec3(0.0f, -9.81f, 0.0f));
  engine::GameObject& ball = Ball("Ball", glm::vec3(0.0f, 100.0f, 0.0f));
  Frames(50);  // one second, 50 steps of 0.02 s
  EXPECT_EQ(world().stepCount(), 50);
  // Each step adds 9.81 * 0.02 = 0.1962, and 50 of them make 9.81. The tight tolerance also
  // requires that a new body has no linear drag worth noticing.
  EXPECT_NEAR(BodyOf(ball).velocity().y, -9.81f, 1e-3f);
  // Semi-implicit Euler falls a little further than the exact parabola: by g*dt*t/2.
  EXPECT_NEAR(ball.transform().position().y, 100.0f - 0.5f * 9.81f - 0.5f * 9.81f * 0.02f, 1e-3f);
  EXPECT_NEAR(ball.transform().position().x, 0.0f, 1e-6f);
}

TEST_F(WorldStep, GravityCanBeChangedOrSwitchedOffPerBody) {
  world().SetGravity(glm::vec3(0.0f, 0.0f, 2.0f));
  engine::GameObject& pulled = Ball("Pulled", glm::vec3(0.0f, 0.0f, 0.0f));
  engine::GameObject& floating = Ball("Floating", glm::vec3(5.0f, 0.0f, 0.0f));
  BodyOf(floating).SetUseGravity(false);
  Frames(50);
  EXPECT_NEAR(BodyOf(pulled).velocity().z, 2.0f, 1e-4f);
  // Exact equality is meant: with gravity off and nothing within reach, the body must not drift at
  // all.
  EXPECT_EQ(BodyOf(floating).velocity(), glm::vec3(0.0f));
  EXPECT_EQ(floating.transform().position(), glm::vec3(5.0f, 0.0f, 0.0f));
}

// Changes the fixed step from inside a step, as the game's slow motion does.
class StepChanger : public engine::Component {
  ENGINE_TYPE(StepChanger) {}
  void FixedUpdate() override {
    // Recorded before the change below, so the first entry is the length of the step that is
    // running.
    steps.push_back(clock().deltaTime());
    if (steps.size() == 1) clock().SetFixedDeltaTime(0.01f);
  }
  std::vector<float> steps;
};
ENGINE_REGISTER(StepChanger)

TEST_F(WorldStep, AChangedFixedStepAppliesFromTheNextStep) {
  engine::GameObject& ball = Ball("Ball", glm::vec3(0.0f, 50.0f, 0.0f));
  auto& changer = ball.AddComponent<StepChanger>();
  Frames(1);  // Start runs after this frame's steps
  ASSERT_EQ(world().stepCount(), 1);
  const float afterFirst = BodyOf(ball).velocity().y;
  EXPECT_NEAR(afterFirst, -9.81f * 0.02f, 1e-5f);
  Frames(1);  // the 0.02 s step, then the change; the frame's remaining time in 0.01 s steps
  Frames(1);
  ASSERT_GE(changer.steps.size(), 3u);
  EXPECT_FLOAT_EQ(changer.steps[0], 0.02f);
  EXPECT_FLOAT_EQ(changer.steps[1], 0.01f);
  // One step in the first frame, one in the second, and two of 0.01 s in the third, since a frame
  // lasts 0.02 s. The changer misses the first of these four steps, so it has recorded three
  // lengths.
  EXPECT_EQ(world().stepCount(), 1 + 1 + 2);
  // Each step adds g*step, whatever its length: the world stepped exactly what it was given.
  EXPECT_NEAR(BodyOf(ball).velocity().y, -9.81f * (0.02f + 0.02f + 0.01f + 0.01f), 1e-4f);
}

// Time scale changes how many steps run, not how long they are: 20 frames of 0.02 s at half speed
// give 0.2 s, which is 10 full steps.
TEST_F(WorldStep, TimeScaleSlowsTheSimulationThroughTheLoop) {
  engine::GameObject& ball = Ball("Ball", glm::vec3(0.0f, 50.0f, 0.0f));
  app_.clock().SetTimeScale(0.5f);
  Frames(20);  // 0.2 s of game time: 10 steps
  EXPECT_EQ(world().stepCount(), 10);
  EXPECT_NEAR(BodyOf(ball).velocity().y, -9.81f * 0.2f, 1e-4f);
}

TEST_F(WorldStep, BodyPoseDrivesTheTransformAfterEachStep) {
  engine::GameObject& box = Body("Box", glm::vec3(0.0f, 5.0f, 0.0f));
  BodyOf(box).SetAngularVelocity(glm::vec3(0.0f, 1.0f, 0.0f));
  // Drag would slow the spin, and the turn would fall short of 1 rad/s * 10 * 0.02 s = 0.2 rad.
  BodyOf(box).SetAngularDrag(0.0f);
  Frames(10);
  EXPECT_EQ(box.transform().position(), BodyOf(box).position());
  // The w of a unit quaternion is the cosine of half the angle. The absolute value treats q and -q
  // as the same rotation, and the minimum keeps rounding just above 1 from making acos return NaN.
  const float turned = 2.0f * std::acos(std::min(1.0f, std::abs(box.transform().rotation().w)));
  EXPECT_NEAR(turned, 0.2f, 1e-3f);
}

TEST_F(WorldStep, TransformMovedByGameCodeTeleportsTheBodyAndKeepsItsVelocity) {
  engine::GameObject& ball = Ball("Ball", glm::vec3(0.0f, 10.0f, 0.0f));
  BodyOf(ball).SetUseGravity(false);
  BodyOf(ball).SetVelocity(glm::vec3(1.0f, 0.0f, 0.0f));
  Frames(5);
  ball.transform().SetPosition(glm::vec3(-20.0f, 3.0f, 4.0f));
  Frames(1);
  // The step starts from the new place and still moves by the old velocity: 1 m/s for 0.02 s takes
  // x from -20 to -19.98.
  EXPECT_NEAR(ball.transform().position().x, -20.0f + 0.02f, 1e-5f);
  EXPECT_NEAR(ball.transform().position().y, 3.0f, 1e-5f);
  EXPECT_NEAR(BodyOf(ball).velocity().x, 1.0f, 1e-5f);
}

TEST_F(WorldStep, ASleepingBodyWokenByAHitFollowsItsSimulationFromThatStep) {
  // Only bodies that can have moved are written back; one woken inside the step counts.
  Ground();
  engine::GameObject& box = Body("Resting", glm::vec3(0.0f, 0.5f, 0.0f));
  Frames(200);
  ASSERT_TRUE(BodyOf(box).IsSleeping());
  engine::GameObject& ball = Ball("Falling", glm::vec3(0.3f, 3.0f, 0.0f));
  bool woke = false;
  // The ball falls 1.5 to the top of the box, about 0.55 s or 28 steps, so the hit lies well
  // inside these 60 frames. The flag gathers over the loop because the box may be asleep again by
  // the end.
  for (int frame = 0; frame < 60; ++frame) {
    Frames(1);
    woke = woke || !BodyOf(box).IsSleeping();
    EXPECT_EQ(box.transform().position(), BodyOf(box).position()) << "frame " << frame;
    EXPECT_EQ(ball.transform().position(), BodyOf(ball).position()) << "frame " << frame;
  }
  EXPECT_TRUE(woke);
}

TEST_F(WorldStep, NestedBodiesEachKeepTheirOwnSimulatedPose) {
  // A child body under a moving parent body: writing the parent first keeps the child where
  // its own simulation put it.
  engine::GameObject& parent = Ball("Parent", glm::vec3(0.0f, 10.0f, 0.0f));
  engine::GameObject& child = Ball("Child", glm::vec3(0.0f, 0.0f, 0.0f));
  // Passing false keeps the local pose instead of the world pose; with the local position set
  // next, the child starts at (3, 10, 0).
  child.transform().SetParent(&parent.transform(), false);
  child.transform().SetLocalPosition(glm::vec3(3.0f, 0.0f, 0.0f));
  BodyOf(parent).SetUseGravity(false);
  BodyOf(parent).SetVelocity(glm::vec3(0.0f, 0.0f, 1.0f));
  BodyOf(child).SetUseGravity(false);
  BodyOf(child).SetVelocity(glm::vec3(0.0f, 1.0f, 0.0f));
  Frames(50);
  EXPECT_NEAR(parent.transform().position().z, 1.0f, 1e-4f);
  EXPECT_NEAR(child.transform().position().x, 3.0f, 1e-4f);
  EXPECT_NEAR(child.transform().position().y, 11.0f, 1e-4f);
  // The parent has moved 1 along z. A child merely carried by its parent's transform would show z
  // = 1 here, but its own velocity has no z part.
  EXPECT_NEAR(child.transform().position().z, 0.0f, 1e-4f);
}

// At first the holder and arm are at the origin, so the box is at its local (1, 0.5, 0). The
// expected places follow from that offset: a holder at (4, 2, 0) gives (5, 2.5, 0).
TEST_F(WorldStep, ASleepingBodyFollowsWhatGameCodeDoesToItsParentsAtTheNextStep) {
  // The body sits two levels below a holder; each case changes the chain above it once.
  struct Case {
    const char* what;
    void (*change)(engine::Transform& holder, engine::Transform& arm, engine::Transform& other);
    glm::vec3 expected;  // where the body is right after the change
  };
  const Case cases[] = {
      {"holder moved",
       [](engine::Transform& holder, engine::Transform&, engine::Transform&) {
         holder.SetPosition(glm::vec3(4.0f, 2.0f, 0.0f));
       },
       glm::vec3(5.0f, 2.5f, 0.0f)},
      {"arm turned",
       [](engine::Transform&, engine::Transform& arm, engine::Transform&) {
         // A quarter turn about +Y takes +X to -Z, so the offset (1, 0.5, 0) becomes (0, 0.5, -1).
         arm.SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
       },
       glm::vec3(0.0f, 0.5f, -1.0f)},
      {"arm moved to another holder",
       [](engine::Transform&, engine::Transform& arm, engine::Transform& other) {
         arm.SetParent(&other, false);
       },
       glm::vec3(-5.0f, 3.5f, 0.0f)},
      {"other holder moved after the arm went under it",
       [](engine::Transform&, engine::Transform& arm, engine::Transform& other) {
         // Moving the new holder after the reparenting checks that the body follows its present
         // chain of parents, not the one it was created under.
         arm.SetParent(&other, false);
         other.SetPosition(glm::vec3(-6.0f, 2.0f, 1.0f));
       },
       glm::vec3(-5.0f, 2.5f, 1.0f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A separate application per case gives it a fresh hierarchy, since the changes are not
    // undone.
    engine::Application app(std::make_unique<engine::FixedTimeSource>(0.02f));
    engine::Scene& scene = app.scene();
    engine::Transform& holder = scene.CreateObject("Holder").transform();
    engine::Transform& other = scene.CreateObject("Other").transform();
    other.SetPosition(glm::vec3(-6.0f, 3.0f, 0.0f));
    engine::Transform& arm = scene.CreateObject("Arm", &holder).transform();
    engine::GameObject& box = scene.CreateObject("Box", &arm);
    box.transform().SetLocalPosition(glm::vec3(1.0f, 0.5f, 0.0f));
    box.AddComponent<engine::BoxCollider>();
    Rigidbody& body = box.AddComponent<Rigidbody>();
    body.SetUseGravity(false);
    app.RunFrames(5);
    body.Sleep();
    // The body has to stay asleep through ordinary frames first, so that the waking below can be
    // put down to the change.
    app.RunFrames(2);
    ASSERT_TRUE(body.IsSleeping());
    c.change(holder, arm, other);
    app.RunFrames(1);
    EXPECT_FALSE(body.IsSleeping());
    // Both poses are compared, because a body that missed the change would write its old place
    // back over the transform.
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(body.position()[axis], c.expected[axis], 1e-5f) << "axis " << axis;
      EXPECT_NEAR(box.transform().position()[axis], c.expected[axis], 1e-5f) << "axis " << axis;
    }
  }
}

TEST_F(WorldStep, AStaticColliderFollowsAMovedParentAndAChangedLayer) {
  engine::GameObject& holder = scene().CreateObject("Holder");
  engine::GameObject& wall = Box("Wall", glm::vec3(0.0f));
  wall.transform().SetParent(&holder.transform(), false);
  Frames(2);
  // The ray starts at y = 10 and reaches down to -10, so it crosses a wall at height 0 whenever
  // one stands at that x.
  const auto hitAt = [this](float x) {
    return world().Raycast(glm::vec3(x, 10.0f, 0.0f), glm::vec3(0.0f, -1.0f, 0.0f), 20.0f);
  };
  ASSERT_TRUE(hitAt(0.0f));
  holder.transform().SetPosition(glm::vec3(8.0f, 0.0f, 0.0f));
  // The query sees the moved wall after a frame has run; the same holds for the layer change
  // below.
  Frames(1);
  EXPECT_FALSE(hitAt(0.0f));
  ASSERT_TRUE(hitAt(8.0f));
  wall.SetLayer(2);  // Ignore Raycast
  Frames(1);
  EXPECT_FALSE(hitAt(8.0f));
}

// A small scene with contacts, a joint chain, a kinematic mover and a character controller.
uint64_t RunScene(int frames) {
  engine::Application app(std::make_unique<engine::FixedTimeSource>(1.0f / 60.0f), 7);
  // With the fixed step equal to the frame time, each frame's MovePosition and Move calls are
  // meant to go with one step.
  app.clock().SetFixedDeltaTime(1.0f / 60.0f);
  engine::Scene& scene = app.scene();
  engine::GameObject& ground = scene.CreateObject("Ground");
  ground.transform().SetPosition(glm::vec3(0.0f, -0.5f, 0.0f));
  ground.AddComponent<engine::BoxCollider>().SetSize(glm::vec3(40.0f, 1.0f, 40.0f));
  std::vector<engine::Transform*> watched;
  for (int i = 0; i < 12; ++i) {
    engine::GameObject& box = scene.CreateObject("Box" + std::to_string(i));
    // The random numbers come from this application's scene, so a new run draws the same sequence
    // again. The 1.1 spacing in height starts the bodies apart, and they fall into a pile.
    box.transform().SetPosition(glm::vec3(scene.random().Range(-1.0f, 1.0f), 1.0f + i * 1.1f,
                                          scene.random().Range(-1.0f, 1.0f)));
    box.transform().SetEulerAngles(glm::vec3(0.0f, scene.random().Range(0.0f, 90.0f), 0.0f));
    if (i % 3 == 0)
      box.AddComponent<engine::SphereCollider>();
    else
      box.AddComponent<engine::BoxCollider>();
    box.AddComponent<Rigidbody>().SetMass(1.0f + i * 0.1f);
    // The raw pointers stay usable because nothing in this scene is destroyed before the hash is
    // taken. The pusher is left out, as its path is scripted.
    watched.push_back(&box.transform());
  }
  engine::GameObject& pusher = scene.CreateObject("Pusher");
  pusher.transform().SetPosition(glm::vec3(-6.0f, 0.5f, 0.0f));
  pusher.AddComponent<engine::BoxCollider>();
  pusher.AddComponent<Rigidbody>().SetIsKinematic(true);
  engine::GameObject& walker = scene.CreateObject("Walker");
  walker.transform().SetPosition(glm::vec3(6.0f, 1.0f, 0.0f));
  auto& controller = walker.AddComponent<engine::CharacterController>();
  watched.push_back(&walker.transform());
  for (int frame = 0; frame < frames; ++frame) {
    // Over 240 frames the pusher goes from x = -6 to almost 6, straight through the area where the
    // pile lands.
    pusher.GetComponent<Rigidbody>()->MovePosition(glm::vec3(-6.0f + frame * 0.05f, 0.5f, 0.0f));
    controller.Move(glm::vec3(-0.03f, -0.2f, 0.0f));
    app.RunFrame();
  }
  uint64_t hash = 1469598103934665603ull;
  // Works on raw bytes, so even a last-bit difference in a float feeds into the result. XOR before
  // multiplying makes the order of the bytes matter, and unsigned overflow wraps by definition.
  auto mix = [&hash](const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i)
      hash = (hash ^ bytes[i]) * 1099511628211ull;
  };
  for (engine::Transform* transform : watched) {
    glm::vec3 position = transform->position();
    glm::quat rotation = transform->rotation();
    mix(&position, sizeof(position));
    mix(&rotation, sizeof(rotation));
  }
  return hash;
}

// Each run builds its own application, so nothing carries over between them, and equal hashes mean
// that the same inputs led to the same bits.
TEST(WorldDeterminism, IdenticalRunsGiveBitIdenticalPoses) {
  const uint64_t first = RunScene(240);
  const uint64_t second = RunScene(240);
  EXPECT_EQ(first, second);
  EXPECT_NE(first, RunScene(10));  // the hash does see the scene move
}

}  // namespace
}  // namespace physics_test
