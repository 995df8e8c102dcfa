/*
 * Checks that a spline keeps its points in the object's local space but answers in world space
 * through the object's transform. Each test puts the component on an object, hands it points
 * through SetPoints and compares positions, lengths or rotations, so moving, turning or scaling
 * the object must show in the results.
 */
#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/math/bezier_spline.h"
#include "engine/math/rotation.h"

namespace engine {
namespace {

std::vector<SplinePoint> Corner() {
  return {{{0, 0, 0}}, {{0, 0, 10}}, {{10, 0, 10}}};
}

TEST(BezierSpline, AutoHandlesPassThroughEveryPointInWorldSpace) {
  Scene scene;
  auto& object = scene.CreateObject("Path");
  object.transform().SetPosition({100, 0, 0});
  object.transform().SetRotation(FromEulerDegrees({0, 90, 0}));
  auto& spline = object.AddComponent<BezierSpline>();
  spline.SetPoints(Corner(), true);
  // Yaw 90 maps local +Z to world +X.
  glm::vec3 start = spline.GetPoint(0.0f);
  glm::vec3 end = spline.GetPoint(1.0f);
  EXPECT_NEAR(start.x, 100, 1e-4);
  // The last local point (10, 0, 10) turns to (10, 0, -10), and the object's position then adds
  // 100 to x.
  EXPECT_NEAR(end.x, 110, 1e-4);
  EXPECT_NEAR(end.z, -10, 1e-4);
  EXPECT_NEAR(spline.GetTangent(0.0f).x, 1, 1e-3);
}

TEST(BezierSpline, WalkingMovesWorldDistanceAndFollowsAMovedObject) {
  Scene scene;
  auto& object = scene.CreateObject("Path");
  object.transform().SetLocalScale({2, 2, 2});
  auto& spline = object.AddComponent<BezierSpline>();
  // Handles at one and two thirds of the way make local z equal 3t. Scale 2 doubles the length to
  // 6, so walking 1.5 world units lands on t = 0.25.
  spline.SetPoints({{{0, 0, 0}, {0, 0, 0}, {0, 0, 1}}, {{0, 0, 3}, {0, 0, 2}, {0, 0, 3}}});
  EXPECT_NEAR(spline.Length(), 6.0f, 1e-3);
  float t = 0.0f;
  glm::vec3 at = spline.MoveAlongSpline(t, 1.5f);
  EXPECT_NEAR(at.z, 1.5f, 1e-3);
  EXPECT_NEAR(t, 0.25f, 1e-3);

  object.transform().SetPosition({0, 5, 0});
  EXPECT_NEAR(spline.GetPoint(t).y, 5.0f, 1e-4);
}

TEST(BezierSpline, ExtraDataTurnsWithTheObjectAndCopiesCarryThePoints) {
  Scene storage(SceneMode::Storage);
  auto& object = storage.CreateObject("Path");
  auto& spline = object.AddComponent<BezierSpline>();
  auto points = Corner();
  points[0].rotation = FromEulerDegrees({0, 90, 0});
  points[1].rotation = FromEulerDegrees({0, 90, 0});
  spline.SetPoints(points, true);

  Application app(std::make_unique<FixedTimeSource>(1.0f / 60));
  auto& copy = app.scene().Instantiate(object);
  copy.transform().SetRotation(FromEulerDegrees({0, 90, 0}));
  auto* copied = copy.GetComponent<BezierSpline>();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->points().size(), 3u);
  // 0.1 lies between the first two points, which share one rotation, so blending between them
  // cannot disturb the expected angle.
  glm::vec3 forward = copied->GetExtraDataRotation(0.1f) * glm::vec3(0, 0, 1);
  EXPECT_NEAR(forward.z, -1.0f, 1e-3);  // 90 + 90 degrees of yaw
}

}  // namespace
}  // namespace engine
