#include "engine/physics/fixed_joint.h"
#include "physics_test_support.h"
#include "support/allocation_counter.h"

// A step of the world works within the memory it already has once a scene is under way.
namespace physics_test {
namespace {

class StepAllocations : public PhysicsTest {};

TEST_F(StepAllocations, AStepInAMovingSceneAllocatesNothing) {
  Ground();
  for (int i = 0; i < 10; ++i) {
    engine::GameObject& box = Body("Box", glm::vec3(i * 1.2f - 6.0f, 0.5f, 0.0f));
    box.AddComponent<ContactLog>().events.reserve(4096);
  }
  engine::GameObject& lamp = Body("Lamp", glm::vec3(0.0f, 5.0f, 5.0f));
  lamp.AddComponent<engine::FixedJoint>().SetBreakForce(1000.0f);
  engine::GameObject& volume =
      Box("Volume", glm::vec3(0.0f, 0.5f, -3.0f), glm::vec3(14.0f, 1.0f, 1.0f));
  volume.GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
  engine::GameObject& paddle =
      Body("Paddle", glm::vec3(-8.0f, 0.5f, -1.2f), glm::vec3(1.0f, 1.0f, 2.0f));
  BodyOf(paddle).SetIsKinematic(true);
  // The paddle sweeps to and fro through the boxes and the trigger volume.
  int frame = 0;
  auto sweep = [&](int frames) {
    for (int i = 0; i < frames; ++i, ++frame) {
      const float x = -8.0f + 16.0f * std::abs(std::fmod(frame * 0.01f, 2.0f) - 1.0f);
      BodyOf(paddle).MovePosition(glm::vec3(x, 0.5f, -1.2f - (frame % 200 < 100 ? 0.0f : 1.5f)));
      world().OnFixedStep(0.02f);
    }
  };
  sweep(600);
  std::unique_ptr<std::vector<float>> probe;
  EXPECT_EQ(
      testsupport::CountAllocations([&] { probe = std::make_unique<std::vector<float>>(64); }), 2)
      << "the counter does count";
  EXPECT_EQ(testsupport::CountAllocations([&] { sweep(200); }), 0);
  EXPECT_GT(paddle.transform().position().x, -8.1f);
}

}  // namespace
}  // namespace physics_test
