/*
 * Checks two physics helpers: one stops a body and gives it a new rotation, the other draws random
 * points inside a box collider. Each test builds its own application and fetches the physics world
 * before it adds colliders or bodies.
 */
#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/math/random.h"
#include "engine/math/rotation.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "helpers/Utils.h"

namespace EngineHelpers {
namespace {

TEST(UtilsPhysics, ResetBodyStopsItAndTurnsIt) {
  engine::Application app(std::make_unique<engine::FixedTimeSource>(0.02f));
  app.scene().GetSystem<engine::PhysicsWorld>();
  auto& object = app.scene().CreateObject("Crate");
  object.AddComponent<engine::BoxCollider>();
  auto& body = object.AddComponent<engine::Rigidbody>();
  body.SetVelocity({3, 4, 0});
  body.SetAngularVelocity({0, 5, 0});
  // A few steps are simulated so that the reset acts on a body already in motion.
  app.RunFrames(3);
  const glm::quat turned = engine::FromEulerDegrees({0, 90, 0});
  Utils::ResetBody(body, turned);
  EXPECT_EQ(body.velocity(), glm::vec3(0.0f));
  EXPECT_EQ(body.angularVelocity(), glm::vec3(0.0f));
  EXPECT_NEAR(glm::dot(body.rotation(), turned), 1.0f, 1e-5f);
}

TEST(UtilsPhysics, RandomPositionsInARegionStayInsideTheBoxBounds) {
  engine::Application app(std::make_unique<engine::FixedTimeSource>(0.02f));
  app.scene().GetSystem<engine::PhysicsWorld>();
  auto& object = app.scene().CreateObject("Region");
  object.transform().SetPosition({10, 0, 0});
  auto& box = object.AddComponent<engine::BoxCollider>();
  box.SetSize({2, 4, 6});
  // The fixed seed repeats the same 500 points on each run, so the spread checks cannot fail now
  // and then by chance.
  engine::Random random(3);
  // Starting beyond any possible point lets the first one replace both limits.
  glm::vec3 low(1e9f), high(-1e9f);
  for (int i = 0; i < 500; ++i) {
    glm::vec3 point = Utils::GetRandomPositionInRegion(box, random);
    // The limits are the centre (10, 0, 0) plus and minus half the size, (1, 2, 3).
    EXPECT_TRUE(point.x >= 9 && point.x <= 11 && point.y >= -2 && point.y <= 2 && point.z >= -3 &&
                point.z <= 3);
    low = glm::min(low, point);
    high = glm::max(high, point);
  }
  // The points spread over the whole box, not one corner of it.
  EXPECT_LT(low.z, -2.5f);
  EXPECT_GT(high.z, 2.5f);
}

}  // namespace
}  // namespace EngineHelpers
