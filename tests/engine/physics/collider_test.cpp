/*
 * Drives a live physics world through scene objects and checks how colliders find their body,
 * follow their transform, and take part in ray queries and contacts. Each test builds objects with
 * the fixture's helpers, advances time with Frames and then reads transforms, attachedRigidbody or
 * rays. Results that come from simulation are compared with a tolerance; positions that nothing
 * should have written are compared exactly. A frame here is 0.02 s, so 50 frames make one second
 * of falling.
 */
#include <glm/gtc/constants.hpp>

#include "physics_test_support.h"

namespace physics_test {
namespace {

using engine::BoxCollider;
using engine::Rigidbody;

class ColliderTest : public PhysicsTest {
 protected:
  // The ray starts 10 above the point and runs 20 down, so it answers for the whole column from 10
  // above to 10 below. Only the x and z of the point select what is tested; its y merely shifts
  // the column.
  bool HitsAt(glm::vec3 point) {
    return world()
        .Raycast(point + glm::vec3(0.0f, 10.0f, 0.0f), glm::vec3(0.0f, -1.0f, 0.0f), 20.0f)
        .has_value();
  }
};

TEST_F(ColliderTest, CollidersOnABodyAndItsChildrenFormOneBody) {
  Ground();
  engine::GameObject& body = Body("Body", glm::vec3(0.0f, 3.0f, 0.0f));
  engine::GameObject& leg = scene().CreateObject("Leg", &body.transform());
  leg.transform().SetLocalPosition(glm::vec3(0.0f, -1.0f, 0.0f));
  auto& legCollider = leg.AddComponent<BoxCollider>();
  // The leg's centre is 1 below the body and it is 1 high, so it spans 0.5 to 1.5 below the body's
  // origin and touches the body's own unit box without a gap.
  legCollider.SetSize(glm::vec3(0.5f, 1.0f, 0.5f));
  Frames(100);
  EXPECT_EQ(body.GetComponent<BoxCollider>()->attachedRigidbody(), &BodyOf(body));
  EXPECT_EQ(legCollider.attachedRigidbody(), &BodyOf(body));
  // It rests on the leg: the leg's bottom (1.5 below the body's origin) on the ground.
  EXPECT_NEAR(body.transform().position().y, 1.5f, 0.03f);
  EXPECT_NEAR(leg.transform().position().y, 0.5f, 0.03f);
}

// Ownership goes to the closest Rigidbody at or above the collider. Hand has none and stops at Arm
// without reaching Root, Arm owns its own collider although its parent has a body too, and Loose
// finds none and reports null.
TEST_F(ColliderTest, ACollidersNearestBodyOwnsIt) {
  engine::GameObject& root = Body("Root", glm::vec3(0.0f));
  engine::GameObject& arm = Body("Arm", glm::vec3(0.0f));
  arm.transform().SetParent(&root.transform());
  engine::GameObject& hand = Box("Hand", glm::vec3(0.0f));
  hand.transform().SetParent(&arm.transform());
  engine::GameObject& loose = Box("Loose", glm::vec3(10.0f, 0.0f, 0.0f));
  Frames(1);
  EXPECT_EQ(hand.GetComponent<BoxCollider>()->attachedRigidbody(), &BodyOf(arm));
  EXPECT_EQ(arm.GetComponent<BoxCollider>()->attachedRigidbody(), &BodyOf(arm));
  EXPECT_EQ(loose.GetComponent<BoxCollider>()->attachedRigidbody(), nullptr);
}

TEST_F(ColliderTest, StaticColliderStaysButFollowsItsTransform) {
  engine::GameObject& wall = Box("Wall", glm::vec3(0.0f));
  Frames(5);
  EXPECT_EQ(wall.transform().position(), glm::vec3(0.0f));
  EXPECT_TRUE(HitsAt(glm::vec3(0.0f)));
  // Moving 5 along x leaves the unit wall spanning 4.5 to 5.5, so the column at x = 0 must be
  // empty afterwards. A stale copy at the old place would fail the first check, a missing one the
  // second.
  wall.transform().SetPosition(glm::vec3(5.0f, 0.0f, 0.0f));
  Frames(1);
  EXPECT_FALSE(HitsAt(glm::vec3(0.0f)));
  EXPECT_TRUE(HitsAt(glm::vec3(5.0f, 0.0f, 0.0f)));
  // Between steps, SyncTransforms pushes a move into the queries at once.
  wall.transform().SetPosition(glm::vec3(-5.0f, 0.0f, 0.0f));
  world().SyncTransforms();
  EXPECT_TRUE(HitsAt(glm::vec3(-5.0f, 0.0f, 0.0f)));
}

// One way to take a floor out of the simulation and, where possible, bring it back. A null `on`
// marks the irreversible case, in which the floor object no longer exists after `off`.
struct Switch {
  const char* name;
  void (*off)(engine::GameObject&);
  void (*on)(engine::GameObject&);
};

TEST_F(ColliderTest, DisabledDeactivatedOrDestroyedGroundLetsBodiesFall) {
  const Switch switches[] = {
      {"disable collider",
       [](engine::GameObject& g) { g.GetComponent<BoxCollider>()->SetEnabled(false); },
       [](engine::GameObject& g) { g.GetComponent<BoxCollider>()->SetEnabled(true); }},
      {"deactivate object", [](engine::GameObject& g) { g.SetActive(false); },
       [](engine::GameObject& g) { g.SetActive(true); }},
      {"destroy object", [](engine::GameObject& g) { g.scene().Destroy(g); }, nullptr},
  };
  for (const Switch& s : switches) {
    SCOPED_TRACE(s.name);
    // Centred at -0.5 and 1 high, the floor has its top at y = 0, so the unit box placed at 0.5
    // starts in its resting position.
    engine::GameObject& floor =
        Box("Floor", glm::vec3(0.0f, -0.5f, 0.0f), glm::vec3(10.0f, 1.0f, 10.0f));
    engine::GameObject& box = Body("Box", glm::vec3(0.0f, 0.5f, 0.0f));
    Frames(150);
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.02f);
    // Sleep is a precondition for the next step: only a sleeping box can prove that losing its
    // support wakes it.
    ASSERT_TRUE(BodyOf(box).IsSleeping());
    // What rested on it wakes and falls.
    s.off(floor);
    Frames(30);
    EXPECT_LT(box.transform().position().y, 0.0f);
    if (s.on) {
      // Back on, it stops what comes down onto it again.
      box.transform().SetPosition(glm::vec3(0.0f, 2.0f, 0.0f));
      // Clears the speed gained in 0.6 s of falling, close to 6 m/s. The box then drops 1.5 from
      // rest, which takes about 28 of the 60 frames below.
      BodyOf(box).SetVelocity(glm::vec3(0.0f));
      s.on(floor);
      Frames(60);
      EXPECT_NEAR(box.transform().position().y, 0.5f, 0.02f);
    }
    scene().Destroy(box);
    // A null `on` means the floor was destroyed above and its reference is dead, so it must not be
    // touched again here.
    if (s.on) scene().Destroy(floor);
    // Destruction completes during a frame, so this one clears the world before the next round
    // puts new objects in the same place.
    Frames(1);
  }
}

TEST_F(ColliderTest, AddingARigidbodyLaterTurnsStaticCollidersIntoItsBody) {
  Ground();
  engine::GameObject& crate = Box("Crate", glm::vec3(0.0f, 3.0f, 0.0f));
  // The lid spans 3.5 to 4.0 and sits on the crate's top at 3.5. Parenting keeps that world
  // position, so the two later move as one shape.
  engine::GameObject& lid = Box("Lid", glm::vec3(0.0f, 3.75f, 0.0f), glm::vec3(1.0f, 0.5f, 1.0f));
  lid.transform().SetParent(&crate.transform());
  Frames(5);
  EXPECT_EQ(crate.transform().position().y, 3.0f);
  // Only the crate receives a body. The lid has to pick it up through its parent, although both
  // colliders were already in the world as static ones.
  auto& body = crate.AddComponent<Rigidbody>();
  Frames(100);
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.03f);
  EXPECT_EQ(lid.GetComponent<BoxCollider>()->attachedRigidbody(), &body);
  // Without its body the crate is static again and stays put.
  scene().Destroy(body);
  // The body goes away during this frame, and the `body` reference must not be used from here on.
  Frames(1);
  crate.transform().SetPosition(glm::vec3(0.0f, 5.0f, 0.0f));
  // With a body still attached, 20 frames would drop the crate by about 0.8, so an exact 5.0 rules
  // that out.
  Frames(20);
  EXPECT_EQ(crate.transform().position().y, 5.0f);
  EXPECT_EQ(lid.GetComponent<BoxCollider>()->attachedRigidbody(), nullptr);
}

TEST_F(ColliderTest, ReparentingAColliderUnderABodyMakesItPartOfTheBody) {
  Ground();
  engine::GameObject& body = Body("Body", glm::vec3(0.0f, 2.0f, 0.0f));
  BodyOf(body).SetIsKinematic(true);
  engine::GameObject& plate = Box("Plate", glm::vec3(5.0f, 2.0f, 0.0f));
  Frames(2);
  // The plate keeps its world position when parented, which makes its local offset (5, 0, 0).
  // Raising the body from 2 to 4 therefore lifts the plate to 4 as well.
  plate.transform().SetParent(&body.transform());
  Frames(1);
  EXPECT_EQ(plate.GetComponent<BoxCollider>()->attachedRigidbody(), &BodyOf(body));
  // It moves with the body now.
  BodyOf(body).MovePosition(glm::vec3(0.0f, 4.0f, 0.0f));
  Frames(1);
  EXPECT_NEAR(plate.transform().position().y, 4.0f, 1e-5f);
  EXPECT_TRUE(HitsAt(glm::vec3(5.0f, 4.0f, 0.0f)));
}

TEST_F(ColliderTest, LayerMatrixDecidesWhatTouches) {
  Ground();
  world().IgnoreLayerCollision(0, 9);
  // The pair is set as (0, 9) and read back as (9, 0), because ignoring works both ways. In layer
  // 9's mask, bit 0 stands for layer 0 and must be cleared.
  EXPECT_TRUE(world().GetIgnoreLayerCollision(9, 0));
  EXPECT_EQ(world().GetLayerCollisionMask(9) & 1u, 0u);
  engine::GameObject& piece = Body("Piece", glm::vec3(0.0f, 0.6f, 0.0f));
  piece.SetLayer(9);
  engine::GameObject& box = Body("Box", glm::vec3(3.0f, 0.6f, 0.0f));
  Frames(30);
  // In 0.6 s of free fall the piece drops about 1.8, well past the ground's surface at 0, while
  // the box only settles from 0.6 to 0.5.
  EXPECT_LT(piece.transform().position().y, -0.5f);
  EXPECT_NEAR(box.transform().position().y, 0.5f, 0.02f);
  // Moving the resting box onto layer 9 at run time lets it drop too.
  box.SetLayer(9);
  Frames(30);
  EXPECT_LT(box.transform().position().y, 0.0f);
  // And the matrix can change at run time.
  world().IgnoreLayerCollision(0, 9, false);
  engine::GameObject& late = Body("Late", glm::vec3(6.0f, 0.6f, 0.0f));
  late.SetLayer(9);
  Frames(30);
  EXPECT_NEAR(late.transform().position().y, 0.5f, 0.02f);
}

TEST_F(ColliderTest, ShapeChangesAndScaleResizeTheCollider) {
  engine::GameObject& block = Box("Block", glm::vec3(0.0f));
  Frames(1);
  EXPECT_FALSE(HitsAt(glm::vec3(1.5f, 0.0f, 0.0f)));
  block.GetComponent<BoxCollider>()->SetSize(glm::vec3(4.0f, 1.0f, 1.0f));
  // No frame and no SyncTransforms runs between the resize and this ray, so a new size must reach
  // the queries immediately. The half width goes from 0.5 to 2, which now covers x = 1.5.
  EXPECT_TRUE(HitsAt(glm::vec3(1.5f, 0.0f, 0.0f)));
  block.transform().SetLocalScale(glm::vec3(2.0f, 1.0f, 1.0f));
  Frames(1);
  // Scale multiplies the size: 4 * 2 gives a half width of 4 and covers 3.5, which the size alone
  // would not. The height is unscaled, so the top stays at 0.5.
  EXPECT_TRUE(HitsAt(glm::vec3(3.5f, 0.0f, 0.0f)));
  auto hit = world().Raycast(glm::vec3(0.0f, 10.0f, 0.0f), glm::vec3(0.0f, -1.0f, 0.0f));
  ASSERT_TRUE(hit.has_value());
  EXPECT_NEAR(hit->point.y, 0.5f, 1e-4f);
}

TEST_F(ColliderTest, BoundsEncloseTheTurnedAndScaledShape) {
  engine::GameObject& box = Box("Box", glm::vec3(1.0f, 2.0f, 3.0f), glm::vec3(2.0f, 1.0f, 1.0f));
  // A quarter turn about z swaps the half sizes on x and y, from (1, 0.5, 0.5) to (0.5, 1, 0.5).
  box.transform().SetRotation(glm::angleAxis(glm::half_pi<float>(), glm::vec3(0, 0, 1)));
  engine::Bounds bounds = box.GetComponent<BoxCollider>()->bounds();
  EXPECT_NEAR(bounds.center.y, 2.0f, 1e-5f);
  EXPECT_NEAR(bounds.extents.x, 0.5f, 1e-5f);
  EXPECT_NEAR(bounds.extents.y, 1.0f, 1e-5f);
  EXPECT_NEAR(bounds.extents.z, 0.5f, 1e-5f);
  engine::GameObject& pill = scene().CreateObject("Pill");
  pill.transform().SetLocalScale(glm::vec3(2.0f));
  auto& capsule = pill.AddComponent<engine::CapsuleCollider>();
  // Direction 2 lays the capsule along z. With scale 2 the half length becomes 2 and the radius 1,
  // and the local centre (0, 1, 0) moves to y = 2.
  capsule.SetDirection(2);
  capsule.SetCenter(glm::vec3(0.0f, 1.0f, 0.0f));
  engine::Bounds pillBounds = capsule.bounds();
  EXPECT_NEAR(pillBounds.center.y, 2.0f, 1e-5f);
  EXPECT_NEAR(pillBounds.extents.z, 2.0f, 1e-5f);
  EXPECT_NEAR(pillBounds.extents.x, 1.0f, 1e-5f);
  EXPECT_TRUE(pillBounds.Contains(glm::vec3(0.0f, 2.0f, 1.9f)));
  // The two bounds overlap on x and y and are apart only on z: the pill ends at 2 and the box
  // begins at 2.5.
  EXPECT_FALSE(pillBounds.Intersects(bounds));
}

TEST_F(ColliderTest, TemplatesInStorageScenesNeverEnterTheWorld) {
  engine::Scene storage(engine::SceneMode::Storage);
  engine::GameObject& prefab = storage.CreateObject("Prefab");
  prefab.AddComponent<BoxCollider>();
  prefab.AddComponent<Rigidbody>();
  EXPECT_EQ(storage.FindSystem<engine::PhysicsWorld>(), nullptr);
  // The copy lands in the fixture's scene, which does have a physics world, so it falls while the
  // prefab stays at 0. The glm::quat constructor takes w first, so these values mean no rotation.
  engine::GameObject& copy =
      scene().Instantiate(prefab, glm::vec3(0.0f, 5.0f, 0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  Frames(10);
  EXPECT_LT(copy.transform().position().y, 5.0f);
  EXPECT_EQ(prefab.transform().position().y, 0.0f);
}

}  // namespace
}  // namespace physics_test
