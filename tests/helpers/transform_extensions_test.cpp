/*
 * Checks turning a transform to face a point or direction in the horizontal plane, both at once
 * and by a partial step. Each test gets a new object at (1, 0, 1), so a target is judged by its
 * offset from there. Results are read back as a heading angle or as a whole rotation.
 */
#include <memory>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/math/rotation.h"
#include "helpers/TransformExtensions.h"

namespace EngineHelpers {
namespace {

using RotateType = TransformExtensions::RotateType;

// The heading about the vertical axis in degrees: 0 along +Z, 90 along +X.
float Yaw(const engine::Transform& transform) {
  const glm::vec3 forward = transform.forward();
  return glm::degrees(std::atan2(forward.x, forward.z));
}

::testing::AssertionResult SameRotation(glm::quat actual, glm::quat expected) {
  // A quaternion and its negative are the same rotation, hence the absolute value. The dot product
  // is the cosine of half the angle between them, so 1e-5 lets through about half a degree.
  if (std::abs(glm::dot(actual, expected)) >= 1.0f - 1e-5f) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "rotations differ";
}

struct TransformExtensionsTest : ::testing::Test {
  engine::Application app{std::make_unique<engine::FixedTimeSource>(1.0f / 60)};
  // Refers into the scene owned by app, so app has to be declared first.
  engine::Transform& transform = app.scene().CreateObject("Turner").transform();

  void SetUp() override { transform.SetPosition({1.0f, 0.0f, 1.0f}); }
};

TEST_F(TransformExtensionsTest, LookAtXZTurnsOnlyAboutTheVerticalAxis) {
  // The offset is (4, 10, 0). Without its height it points along +X, which is a heading of 90.
  TransformExtensions::LookAtXZ(transform, {5.0f, 10.0f, 1.0f});
  EXPECT_NEAR(Yaw(transform), 90.0f, 1e-3f);
  EXPECT_NEAR(transform.forward().y, 0.0f, 1e-6f);
  EXPECT_NEAR(glm::dot(transform.up(), glm::vec3(0, 1, 0)), 1.0f, 1e-6f);
}

TEST_F(TransformExtensionsTest, DirectionWithoutHorizontalPartKeepsTheFacing) {
  // Facing -X rather than the default +Z, so a reset to the identity would be noticed.
  const glm::quat start = engine::LookRotation({-1.0f, 0.0f, 0.0f});
  transform.SetRotation(start);
  TransformExtensions::LookAtXZ(transform, transform.position() + glm::vec3(0, 3, 0));
  EXPECT_TRUE(SameRotation(transform.rotation(), start));
  TransformExtensions::LookAtXZ(transform, transform.position());
  EXPECT_TRUE(SameRotation(transform.rotation(), start));
  TransformExtensions::LookAtDirectionXZ(transform, {0.0f, -1.0f, 0.0f});
  EXPECT_TRUE(SameRotation(transform.rotation(), start));
  TransformExtensions::LookAtXZ(transform, transform.position() + glm::vec3(0, 3, 0), 30.0f,
                                RotateType::Towards);
  EXPECT_TRUE(SameRotation(transform.rotation(), start));
}

TEST_F(TransformExtensionsTest, LookAtDirectionXZNeedsNoUnitDirection) {
  // The horizontal part is (0, -40), straight back. That heading may read as 180 or -180, so the
  // sign is ignored.
  TransformExtensions::LookAtDirectionXZ(transform, {0.0f, 7.0f, -40.0f});
  EXPECT_NEAR(std::abs(Yaw(transform)), 180.0f, 1e-3f);
}

TEST_F(TransformExtensionsTest, InterpolatedTurnsGoPartWay) {
  struct Case {
    RotateType type;
    // A fraction of the turn for Slerp and Lerp, held to 0..1: 7 gives the full 90 and -1 gives
    // none. For Towards it is the largest step in degrees, so 200 stops at 90.
    float speed;
    float expectedYaw;
  };
  // From facing +Z to a point along +X: a quarter turn.
  const Case cases[] = {
      {RotateType::Slerp, 0.5f, 45.0f},    {RotateType::Lerp, 0.5f, 45.0f},
      {RotateType::Slerp, 7.0f, 90.0f},    {RotateType::Lerp, -1.0f, 0.0f},
      {RotateType::Towards, 10.0f, 10.0f}, {RotateType::Towards, 200.0f, 90.0f},
      {RotateType::Towards, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    transform.SetRotation(glm::quat(1, 0, 0, 0));
    TransformExtensions::LookAtXZ(transform, {6.0f, 2.0f, 1.0f}, c.speed, c.type);
    EXPECT_NEAR(Yaw(transform), c.expectedYaw, 1e-2f) << engine::EnumName(c.type) << " " << c.speed;
  }
}

TEST_F(TransformExtensionsTest, TowardsWithZeroSpeedSnapsOnlyWhenAlreadyThere) {
  transform.SetRotation(engine::LookRotation({1.0f, 0.0f, 0.0001f}));
  TransformExtensions::LookAtXZ(transform, {6.0f, 0.0f, 1.0f}, 0.0f, RotateType::Towards);
  EXPECT_TRUE(SameRotation(transform.rotation(), engine::LookRotation({1.0f, 0.0f, 0.0f})));
}

TEST_F(TransformExtensionsTest, UnknownRotateTypeLeavesTheRotation) {
  // No rotation was set before, so the identity of a new object has to remain.
  TransformExtensions::LookAtXZ(transform, {6.0f, 0.0f, 1.0f}, 1.0f, static_cast<RotateType>(9));
  EXPECT_TRUE(SameRotation(transform.rotation(), glm::quat(1, 0, 0, 0)));
}

}  // namespace
}  // namespace EngineHelpers
