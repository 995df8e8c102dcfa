/*
 * Checks where a follower ends up after a frame in which its target moved. The target is placed by
 * a helper component in Update and the follower reacts in LateUpdate, so both happen within one
 * RunFrame. Settings go in as JSON through AuthoredFields, and the offset to the target is fixed
 * either by Init or on the first frame with an authored target.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "authored_fields.h"
#include "engine/core/application.h"
#include "engine/core/scene.h"
#include "helpers/Follower.h"

namespace EngineHelpers {
namespace {

using testing::AuthoredFields;

constexpr float kFollowFrame = 1.0f / 60.0f;

// Moves its object to a set place in Update, before the follower's LateUpdate.
class FollowTargetMover : public engine::Component {
  ENGINE_TYPE(FollowTargetMover) {}
  glm::vec3 destination{0.0f};

 protected:
  // Writes the position every frame, so tests move the target by setting `destination`; a position
  // set directly would be overwritten.
  void Update() override { transform().SetPosition(destination); }
};
ENGINE_REGISTER(FollowTargetMover)

struct FollowerTest : ::testing::Test {
  engine::Application app{std::make_unique<engine::FixedTimeSource>(kFollowFrame)};
  engine::Scene& scene = app.scene();
  engine::GameObject& target = scene.CreateObject("Target");
  FollowTargetMover& mover = target.AddComponent<FollowTargetMover>();

  // Places the object and loads its fields before any frame runs, so the first offset is measured
  // from `at`. Reference paths in `fields` start at the follower's own object; a reference to the
  // target needs a separate Load rooted there.
  Follower& MakeFollower(glm::vec3 at, const nlohmann::json& fields) {
    engine::GameObject& object = scene.CreateObject("Follower");
    object.transform().SetPosition(at);
    auto& follower = object.AddComponent<Follower>();
    AuthoredFields(object.transform()).Load(follower, fields);
    return follower;
  }
};

struct MovementCase {
  const char* name;
  // The speed is not in the JSON, so these values depend on the component's default.
  glm::vec3 expected;  // after one frame at speed 5, from (10, 0, 0) towards (0, 10, 0)
};

class FollowerMovementTest : public FollowerTest,
                             public ::testing::WithParamInterface<MovementCase> {};

TEST_P(FollowerMovementTest, StepsTowardsTheTargetByItsMode) {
  // Brings the target to the follower's starting point before Init. With the target still at the
  // origin, Init would keep an offset of (10, 0, 0) and the expected positions would not hold.
  mover.destination = {10, 0, 0};
  app.RunFrame();
  Follower& follower = MakeFollower({10, 0, 0}, {{"_typeMovement", GetParam().name}});
  follower.Init(target.transform());  // no offset: it follows onto the target itself
  mover.destination = {0, 10, 0};
  app.RunFrame();
  const glm::vec3 at = follower.transform().position();
  EXPECT_NEAR(at.x, GetParam().expected.x, 1e-4f);
  EXPECT_NEAR(at.y, GetParam().expected.y, 1e-4f);
  EXPECT_NEAR(at.z, GetParam().expected.z, 1e-4f);
}

// 5 / 60 is about 0.0833. Lerp covers that share of the way, giving (9.167, 0.833, 0); Slerp turns
// by that share of 90 degrees, 7.5, giving (9.914, 1.305, 0); MoveTowards goes 0.0833 units along
// the diagonal, about 0.0589 on each axis.
constexpr float kShare = 5.0f * kFollowFrame;
const float kTurn = glm::radians(90.0f) * kShare;
const float kDiagonal = kShare / std::sqrt(2.0f);

INSTANTIATE_TEST_SUITE_P(
    Modes, FollowerMovementTest,
    ::testing::Values(
        MovementCase{"Lerp", {10 - 10 * kShare, 10 * kShare, 0}},
        // Circles round the origin at the same distance rather than cutting the corner.
        MovementCase{"Slerp", {10 * std::cos(kTurn), 10 * std::sin(kTurn), 0}},
        MovementCase{"MoveTowards", {10 - kDiagonal, kDiagonal, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FollowerTest, KeepsTheFirstOffsetAndFollowsTheSameFrameTheTargetMoves) {
  mover.destination = {0, 0, 5};
  // 1000 / 60 is far more than a whole share, so the follower arrives within one frame and
  // positions can be compared exactly.
  Follower& follower = MakeFollower({0, 0, 0}, {{"_speedFollow", 1000.0}});
  AuthoredFields(target.transform()).Load(follower, {{"_targetFollow", {{"path", ""}}}});
  app.RunFrame();  // initialises with the authored target: offset (0, 0, 5)
  EXPECT_EQ(follower.transform().position(), glm::vec3(0, 0, 0));
  // With the offset kept, the goal is (3, 4, 5) - (0, 0, 5) = (3, 4, 0).
  mover.destination = {3, 4, 5};
  app.RunFrame();
  EXPECT_EQ(follower.transform().position(), glm::vec3(3, 4, 0));
}

TEST_F(FollowerTest, FrozenAxesStayWhereTheFollowerIs) {
  Follower& follower =
      MakeFollower({1, 2, 3}, {{"_speedFollow", 1000.0}, {"_freezX", true}, {"_freezZ", true}});
  // No frame has run, so the target is still at the origin and the follower stays (1, 2, 3) away
  // from it. The goal becomes (8, 10, 12), of which only y is free to change.
  follower.Init(target.transform());
  mover.destination = {7, 8, 9};
  app.RunFrame();
  EXPECT_EQ(follower.transform().position(), glm::vec3(1, 10, 3));
}

TEST_F(FollowerTest, WithoutATargetItStaysPut) {
  Follower& follower = MakeFollower({1, 2, 3}, nlohmann::json::object());
  app.RunFrames(3);
  EXPECT_EQ(follower.transform().position(), glm::vec3(1, 2, 3));
}

}  // namespace
}  // namespace EngineHelpers
