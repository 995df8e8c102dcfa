/*
 * Checks what the physics world answers when asked about colliders: nearest ray hit, every ray
 * hit, sphere overlaps and debug shapes. Tests place boxes, bodies and other colliders at known
 * distances and compare the answers with faces worked out by hand; a unit box at z = 5 has its
 * near face at 4.5. Queries work before any step has run, so only the debug shape test advances
 * time. Layer masks and trigger settings are varied to show which colliders a query leaves out.
 */
#include <algorithm>

#include "physics_test_support.h"

namespace physics_test {
namespace {

using engine::BoxCollider;
using engine::Collider;
using engine::QueryTriggerInteraction;

class QueriesTest : public PhysicsTest {
 protected:
  // Keeps the order of the input, so comparing names also checks the order in which the query
  // returned the colliders.
  static std::vector<std::string> Names(const std::vector<Collider*>& colliders) {
    std::vector<std::string> names;
    for (Collider* collider : colliders)
      names.push_back(collider->gameObject().name());
    return names;
  }
};

TEST_F(QueriesTest, RaycastReportsTheNearestHit) {
  engine::GameObject& near = Box("Near", glm::vec3(0.0f, 0.0f, 5.0f));
  Box("Far", glm::vec3(0.0f, 0.0f, 10.0f));
  engine::GameObject& body = Body("Body", glm::vec3(3.0f, 0.0f, 5.0f));
  engine::GameObject& part = Box("Part", glm::vec3(3.0f, 0.0f, 5.0f));
  part.transform().SetParent(&body.transform());
  // Seen before the first step: colliders join the queries as soon as they exist.
  auto hit = world().Raycast(glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 2.0f));
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider, near.GetComponent<BoxCollider>());
  EXPECT_EQ(hit->rigidbody, nullptr);
  EXPECT_EQ(hit->transform, &near.transform());
  // The direction had length 2, yet the distance is 4.5 and not 2.25: it is measured in world
  // units, not in multiples of the direction.
  EXPECT_NEAR(hit->distance, 4.5f, 1e-4f);
  EXPECT_NEAR(hit->point.z, 4.5f, 1e-4f);
  EXPECT_NEAR(hit->normal.z, -1.0f, 1e-4f);
  // A body's collider reports the body and the body's transform.
  engine::Ray ray{glm::vec3(3.0f, 0.0f, 0.0f), glm::vec3(0.0f, 0.0f, 1.0f)};
  auto bodyHit = world().Raycast(ray);
  ASSERT_TRUE(bodyHit.has_value());
  // The body's own box and its child box fill the same space, so either may be the collider hit.
  // Both belong to the body, which is why only body and transform are checked.
  EXPECT_EQ(bodyHit->rigidbody, &BodyOf(body));
  EXPECT_EQ(bodyHit->transform, &body.transform());
  // The near face is 4.5 away, just beyond the limit of 4. The next line shows that a direction of
  // zero length gives no hit.
  EXPECT_FALSE(world().Raycast(glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f), 4.0f).has_value());
  EXPECT_FALSE(world().Raycast(glm::vec3(0.0f), glm::vec3(0.0f)).has_value());
}

TEST_F(QueriesTest, RayStartingInsideAColliderDoesNotSeeIt) {
  Box("Around", glm::vec3(0.0f), glm::vec3(2.0f));
  engine::GameObject& beyond = Box("Beyond", glm::vec3(0.0f, 0.0f, 5.0f));
  // The ray starts at the centre of a box reaching 1 each way and passes out through its far side
  // without reporting it.
  auto hit = world().Raycast(glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f));
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider->gameObject().name(), beyond.name());
}

TEST_F(QueriesTest, LayerMaskAndIgnoreRaycastLayerFilterHits) {
  engine::GameObject& ignored = Box("Ignored", glm::vec3(0.0f, 0.0f, 2.0f));
  // Layer 2 is left out of the default mask, so the plain raycast passes this nearest box. Asking
  // for all layers brings it back.
  ignored.SetLayer(2);
  engine::GameObject& wall = Box("Wall", glm::vec3(0.0f, 0.0f, 4.0f));
  wall.SetLayer(15);
  Box("Back", glm::vec3(0.0f, 0.0f, 6.0f));
  const glm::vec3 forward(0.0f, 0.0f, 1.0f);
  EXPECT_EQ(world().Raycast(glm::vec3(0.0f), forward)->collider->gameObject().name(), "Wall");
  EXPECT_EQ(world()
                .Raycast(glm::vec3(0.0f), forward, 100.0f, engine::kAllLayers)
                ->collider->gameObject()
                .name(),
            "Ignored");
  // The mask 1u holds only bit 0, so the boxes on layers 2 and 15 are passed over and the one at z
  // = 6 is found.
  EXPECT_EQ(world().Raycast(glm::vec3(0.0f), forward, 100.0f, 1u)->collider->gameObject().name(),
            "Back");
  // The layer is read when asked, not when the collider joined.
  wall.SetLayer(0);
  EXPECT_EQ(world().Raycast(glm::vec3(0.0f), forward, 100.0f, 1u)->collider->gameObject().name(),
            "Wall");
}

TEST_F(QueriesTest, TriggerInteractionDecidesWhetherTriggersAreHit) {
  engine::GameObject& volume = Box("Volume", glm::vec3(0.0f, 0.0f, 3.0f));
  volume.GetComponent<BoxCollider>()->SetIsTrigger(true);
  Box("Solid", glm::vec3(0.0f, 0.0f, 6.0f));
  struct Case {
    bool global;
    QueryTriggerInteraction asked;
    const char* expected;
  };
  // The global switch counts only with UseGlobal; Ignore and Collide override it, which the last
  // two rows show by asking for the opposite of the global value.
  const Case cases[] = {
      {true, QueryTriggerInteraction::UseGlobal, "Volume"},
      {false, QueryTriggerInteraction::UseGlobal, "Solid"},
      {true, QueryTriggerInteraction::Ignore, "Solid"},
      {false, QueryTriggerInteraction::Collide, "Volume"},
  };
  for (const Case& c : cases) {
    world().SetQueriesHitTriggers(c.global);
    auto hit = world().Raycast(glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f), 100.0f,
                               engine::kDefaultRaycastLayers, c.asked);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->gameObject().name(), c.expected)
        << c.global << " " << engine::EnumName(c.asked);
    // The small sphere sits in the middle of the trigger, far from the solid box that starts at z
    // = 5.5. Overlaps must follow the same trigger rule as rays, so it finds one collider or none.
    auto inside =
        world().OverlapSphere(glm::vec3(0.0f, 0.0f, 3.0f), 0.1f, engine::kAllLayers, c.asked);
    EXPECT_EQ(inside.size(), std::string(c.expected) == "Volume" ? 1u : 0u);
  }
}

TEST_F(QueriesTest, RaycastAllListsEveryColliderNearestFirst) {
  // Created out of order on purpose of the check: a list in creation order would begin with C and
  // fail.
  Box("C", glm::vec3(0.0f, 0.0f, 9.0f));
  Box("A", glm::vec3(0.0f, 0.0f, 3.0f));
  engine::GameObject& body = Body("B", glm::vec3(0.0f, 0.0f, 6.0f));
  engine::GameObject& front = Box("BFront", glm::vec3(0.0f, 0.0f, 4.5f), glm::vec3(0.5f));
  // Parenting keeps the world position here. The small box still spans z = 4.25 to 4.75, in front
  // of its body's face at 5.5, and is listed as a hit of its own although both share one body.
  front.transform().SetParent(&body.transform());
  auto hits = world().RaycastAll(engine::Ray{glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f)});
  std::vector<std::string> names;
  for (const engine::RaycastHit& hit : hits)
    names.push_back(hit.collider->gameObject().name());
  EXPECT_EQ(names, (std::vector<std::string>{"A", "BFront", "B", "C"}));
  for (size_t i = 1; i < hits.size(); ++i)
    EXPECT_LE(hits[i - 1].distance, hits[i].distance);
  // Within 5 units only the faces at 2.5 and 4.25 are reached.
  EXPECT_EQ(world().RaycastAll(glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f), 5.0f).size(), 2u);
}

TEST_F(QueriesTest, OverlapSphereFindsWhatTouchesTheSphere) {
  Box("Inside", glm::vec3(0.0f), glm::vec3(0.5f));
  Box("Touching", glm::vec3(2.2f, 0.0f, 0.0f));   // near face at 1.7
  Box("Outside", glm::vec3(3.0f, 0.0f, 0.0f));    // near face at 2.5
  Box("Corner", glm::vec3(1.6f, 1.6f, 0.0f));     // corner at 1.1, 1.1: 1.56 away
  Box("CornerFar", glm::vec3(1.9f, 1.9f, 0.0f));  // corner at 1.4, 1.4: 1.98 away
  engine::GameObject& body = Body("Body", glm::vec3(0.0f, -1.0f, 0.0f));
  engine::GameObject& limb = Box("Limb", glm::vec3(0.0f, -1.5f, 0.0f));
  limb.transform().SetParent(&body.transform());
  engine::GameObject& other = Box("OtherLayer", glm::vec3(0.0f, 0.0f, 1.0f));
  other.SetLayer(3);
  // The expected names are in creation order. CornerFar has its corner at 1.4, 1.4, inside the box
  // around the sphere but 1.98 from the centre, so the test must be against the sphere itself.
  EXPECT_EQ(
      Names(world().OverlapSphere(glm::vec3(0.0f), 1.8f)),
      (std::vector<std::string>{"Inside", "Touching", "Corner", "Body", "Limb", "OtherLayer"}));
  EXPECT_EQ(Names(world().OverlapSphere(glm::vec3(0.0f), 1.8f, 1u << 3)),
            (std::vector<std::string>{"OtherLayer"}));
  std::vector<Collider*> reused;
  // This overload fills the caller's vector and returns the count.
  EXPECT_EQ(world().OverlapSphere(glm::vec3(10.0f), 1.0f, reused), 0);
  EXPECT_TRUE(reused.empty());
}

TEST_F(QueriesTest, QueriesSeeCharacterControllers) {
  engine::GameObject& walker = scene().CreateObject("Walker");
  walker.transform().SetPosition(glm::vec3(0.0f, 1.0f, 5.0f));
  walker.AddComponent<engine::CharacterController>();
  auto hit = world().Raycast(glm::vec3(0.0f, 1.0f, 0.0f), glm::vec3(0.0f, 0.0f, 1.0f));
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider, walker.GetComponent<engine::CharacterController>());
  // The controller stands at z = 5, so a hit at 4.5 means a default radius of 0.5, within a
  // slightly wider tolerance than for boxes.
  EXPECT_NEAR(hit->distance, 4.5f, 5e-3f);
  // The sphere reaches down to y = 1.9, so it is found only if the controller extends at least 0.9
  // above its origin at y = 1.
  EXPECT_EQ(world().OverlapSphere(glm::vec3(0.0f, 2.2f, 5.0f), 0.3f).size(), 1u);
}

TEST_F(QueriesTest, DebugShapesDescribeEveryCollider) {
  Ground();
  engine::GameObject& ball = Ball("Ball", glm::vec3(0.0f, 0.5f, 0.0f), 0.5f);
  engine::GameObject& pill = scene().CreateObject("Pill");
  pill.transform().SetPosition(glm::vec3(4.0f, 2.0f, 0.0f));
  auto& capsule = pill.AddComponent<engine::CapsuleCollider>();
  capsule.SetDirection(0);
  capsule.SetHeight(3.0f);
  capsule.SetIsTrigger(true);
  // Three seconds of steps let the ball, which starts out touching the ground, fall asleep so that
  // its sleeping flag can be checked.
  Frames(150);
  ASSERT_TRUE(BodyOf(ball).IsSleeping());
  auto shapes = world().DebugShapes();
  // The shapes come in creation order, which the indices below depend on: ground, ball, pill.
  ASSERT_EQ(shapes.size(), 3u);
  EXPECT_EQ(shapes[0].kind, engine::DebugShapeKind::Box);
  // Half of the ground's full size of 40 x 1 x 40.
  EXPECT_EQ(shapes[0].halfExtents, glm::vec3(20.0f, 0.5f, 20.0f));
  EXPECT_TRUE(shapes[0].isStatic);
  EXPECT_EQ(shapes[1].kind, engine::DebugShapeKind::Sphere);
  EXPECT_FLOAT_EQ(shapes[1].radius, 0.5f);
  EXPECT_TRUE(shapes[1].isSleeping);
  EXPECT_FALSE(shapes[1].isStatic);
  EXPECT_EQ(shapes[2].kind, engine::DebugShapeKind::Capsule);
  EXPECT_TRUE(shapes[2].isTrigger);
  EXPECT_FLOAT_EQ(shapes[2].height, 3.0f);
  // The capsule's axis (object X) is the shape's local Y.
  const glm::vec3 axis = shapes[2].rotation * glm::vec3(0.0f, 1.0f, 0.0f);
  EXPECT_NEAR(std::abs(axis.x), 1.0f, 1e-5f);
  // The pill has no rigidbody, so the steps did not move it and an exact comparison holds.
  EXPECT_EQ(shapes[2].position, glm::vec3(4.0f, 2.0f, 0.0f));
}

}  // namespace
}  // namespace physics_test
