#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "recorder.h"

namespace engine::testing {
namespace {

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct TransformTest : ::testing::Test {
  Scene scene;
  GameObject& Make(const char* name, GameObject* parent = nullptr) {
    return scene.CreateObject(name, parent ? &parent->transform() : nullptr);
  }
};

TEST_F(TransformTest, HierarchyKeepsChildOrderSiblingIndexAndPaths) {
  auto& root = Make("Root");
  auto& a = Make("A", &root);
  auto& b = Make("B", &root);
  auto& head = Make("Head", &b);
  EXPECT_EQ(root.transform().childCount(), 2);
  EXPECT_EQ(b.transform().GetSiblingIndex(), 1);
  b.transform().SetAsFirstSibling();
  EXPECT_EQ(root.transform().GetChild(0), &b.transform());
  EXPECT_EQ(a.transform().GetSiblingIndex(), 1);
  EXPECT_EQ(root.transform().Find("B/Head"), &head.transform());
  EXPECT_EQ(root.transform().Find("B/Nose"), nullptr);
  EXPECT_EQ(root.transform().Find(""), &root.transform());
  EXPECT_EQ(&head.transform().root(), &root.transform());
  EXPECT_EQ(scene.roots().size(), 1u);
}

TEST_F(TransformTest, ReparentingUnderOwnDescendantIsRefused) {
  auto& root = Make("Root");
  auto& child = Make("Child", &root);
  root.transform().SetParent(&child.transform());
  EXPECT_EQ(root.transform().parent(), nullptr);
  EXPECT_EQ(child.transform().parent(), &root.transform());
}

TEST_F(TransformTest, ActiveInHierarchyFollowsAncestors) {
  auto& root = Make("Root");
  auto& child = Make("Child", &root);
  root.SetActive(false);
  EXPECT_TRUE(child.activeSelf());
  EXPECT_FALSE(child.activeInHierarchy());
  child.transform().SetParent(nullptr);
  EXPECT_TRUE(child.activeInHierarchy());
}

TEST_F(TransformTest, LayerOutsideRangeIsRejected) {
  auto& object = Make("A");
  object.SetLayer(9);
  object.SetLayer(32);
  object.SetLayer(-1);
  EXPECT_EQ(object.layer(), 9);
}

TEST_F(TransformTest, WorldPoseComposesParentTranslationRotationAndScale) {
  auto& parent = Make("Parent");
  parent.transform().SetPosition({10, 0, 0});
  parent.transform().SetRotation(FromEulerDegrees({0, 90, 0}));
  parent.transform().SetLocalScale({2, 2, 2});
  auto& child = Make("Child", &parent);
  child.transform().SetLocalPosition({0, 0, 1});
  // Yaw 90 turns +Z toward +X; scale 2 doubles the offset.
  ExpectNear(child.transform().position(), {12, 0, 0});
  ExpectNear(child.transform().forward(), {1, 0, 0});
  ExpectNear(parent.transform().InverseTransformPoint(child.transform().position()), {0, 0, 1});
  child.transform().SetPosition({10, 5, 0});
  ExpectNear(child.transform().localPosition(), {0, 2.5f, 0});
  ExpectNear(parent.transform().TransformDirection({0, 0, 1}), {1, 0, 0});
  ExpectNear(parent.transform().TransformVector({0, 0, 1}), {2, 0, 0});
}

TEST_F(TransformTest, SetParentKeepsOrResetsWorldPose) {
  auto& parent = Make("Parent");
  parent.transform().SetPosition({0, 3, 0});
  parent.transform().SetRotation(FromEulerDegrees({0, 45, 0}));
  auto& keep = Make("Keep");
  keep.transform().SetPosition({1, 1, 1});
  keep.transform().SetParent(&parent.transform(), true);
  ExpectNear(keep.transform().position(), {1, 1, 1});

  auto& reset = Make("Reset");
  reset.transform().SetLocalPosition({1, 1, 1});
  reset.transform().SetParent(&parent.transform(), false);
  ExpectNear(reset.transform().localPosition(), {1, 1, 1});
  ExpectNear(reset.transform().position(), parent.transform().TransformPoint({1, 1, 1}));
}

TEST_F(TransformTest, LookRotationOfZeroDirectionKeepsRotation) {
  auto& object = Make("A");
  object.transform().SetRotation(FromEulerDegrees({0, 30, 0}));
  glm::quat before = object.transform().rotation();
  object.transform().SetForward({0, 0, 0});
  object.transform().LookAt(object.transform().position());
  EXPECT_TRUE(glm::all(
      glm::epsilonEqual(glm::vec4(before.x, before.y, before.z, before.w),
                        glm::vec4(object.transform().rotation().x, object.transform().rotation().y,
                                  object.transform().rotation().z, object.transform().rotation().w),
                        1e-6f)));
  object.transform().LookAt({0, 0, -5});
  ExpectNear(object.transform().forward(), {0, 0, -1});
  ExpectNear(object.transform().up(), {0, 1, 0});
  ExpectNear(object.transform().right(), {-1, 0, 0});
}

TEST_F(TransformTest, RotateAroundMovesAndTurns) {
  auto& object = Make("A");
  object.transform().SetPosition({1, 0, 0});
  object.transform().RotateAround({0, 0, 0}, {0, 1, 0}, 90);
  ExpectNear(object.transform().position(), {0, 0, -1});
  ExpectNear(object.transform().forward(), {1, 0, 0});
}

}  // namespace
}  // namespace engine::testing
