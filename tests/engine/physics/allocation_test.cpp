#include <cstdlib>
#include <new>

#include "engine/physics/fixed_joint.h"
#include "physics_test_support.h"

// Counts the heap allocations made while `counting` is set, to show that the world's step
// works within the memory it already has once a scene is under way.
namespace {
bool counting = false;
long allocations = 0;

void* Allocate(std::size_t size) {
  if (counting) ++allocations;
  return std::malloc(size == 0 ? 1 : size);
}
}  // namespace

// Every unaligned form is replaced, so each allocation and its release meet the same heap.
void* operator new(std::size_t size) {
  if (void* memory = Allocate(size)) return memory;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  if (void* memory = Allocate(size)) return memory;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return Allocate(size);
}
void operator delete(void* memory) noexcept {
  std::free(memory);
}
void operator delete[](void* memory) noexcept {
  std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
  std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
  std::free(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept {
  std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
  std::free(memory);
}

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
  counting = true;
  allocations = 0;
  auto probe = std::make_unique<std::vector<float>>(64);  // the counter does count
  EXPECT_EQ(allocations, 2);
  allocations = 0;
  sweep(200);
  counting = false;
  EXPECT_EQ(allocations, 0);
  EXPECT_GT(paddle.transform().position().x, -8.1f);
}

}  // namespace
}  // namespace physics_test
