/*
 * Checks transform hierarchies: child order and paths, how local poses combine into world poses,
 * and how kept world values and watchers follow changes. Simple cases compare hand-worked numbers
 * within a tolerance through ExpectNear. The tests of kept poses first read the world values and
 * then, after a change, compare them with ChainMatrix, which uses local poses alone. The last test
 * takes the recursive Plain functions as its reference and compares bits, so the order of
 * operations in those functions is part of the test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <glm/gtc/epsilon.hpp>
#include <glm/gtc/matrix_transform.hpp>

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
  // Moving B to the front shifts A from index 0 to 1.
  b.transform().SetAsFirstSibling();
  EXPECT_EQ(root.transform().GetChild(0), &b.transform());
  EXPECT_EQ(a.transform().GetSiblingIndex(), 1);
  // A path starts below the transform it is asked of, so Root is not part of it. A name that is
  // not found gives null.
  EXPECT_EQ(root.transform().Find("B/Head"), &head.transform());
  EXPECT_EQ(root.transform().Find("B/Nose"), nullptr);
  EXPECT_EQ(root.transform().Find(""), &root.transform());
  EXPECT_EQ(&head.transform().root(), &root.transform());
  EXPECT_EQ(scene.roots().size(), 1u);
}

TEST_F(TransformTest, ReparentingUnderOwnDescendantIsRefused) {
  auto& root = Make("Root");
  auto& child = Make("Child", &root);
  // This would close a loop in which a walk up the parents never ends. The call must leave both
  // links as they were.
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
  // Leaving the inactive ancestor is enough: the child's own flag was on all along, so it becomes
  // active at once.
  child.transform().SetParent(nullptr);
  EXPECT_TRUE(child.activeInHierarchy());
}

TEST_F(TransformTest, LayerOutsideRangeIsRejected) {
  auto& object = Make("A");
  object.SetLayer(9);
  object.SetLayer(32);
  object.SetLayer(-1);
  // A refused value leaves the last good layer in place; it is neither clamped nor wrapped.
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
  // The world offset from the parent is (0, 5, 0). The yaw leaves Y alone and the scale of 2
  // halves it to 2.5.
  ExpectNear(child.transform().localPosition(), {0, 2.5f, 0});
  // A direction is only turned and keeps its length of 1, while a vector is also scaled to 2. The
  // parent's position enters neither.
  ExpectNear(parent.transform().TransformDirection({0, 0, 1}), {1, 0, 0});
  ExpectNear(parent.transform().TransformVector({0, 0, 1}), {2, 0, 0});
}

TEST_F(TransformTest, SetParentKeepsOrResetsWorldPose) {
  auto& parent = Make("Parent");
  parent.transform().SetPosition({0, 3, 0});
  parent.transform().SetRotation(FromEulerDegrees({0, 45, 0}));
  auto& keep = Make("Keep");
  keep.transform().SetPosition({1, 1, 1});
  // With true the local pose is rewritten to hold the world pose; with false, below, the local
  // pose is kept and the object jumps with its new parent.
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
  // Neither call has a direction to face: one gets a zero vector, the other a target at the
  // object's own position. Normalising such a direction would put NaN into the rotation.
  object.transform().SetForward({0, 0, 0});
  object.transform().LookAt(object.transform().position());
  EXPECT_TRUE(glm::all(
      glm::epsilonEqual(glm::vec4(before.x, before.y, before.z, before.w),
                        glm::vec4(object.transform().rotation().x, object.transform().rotation().y,
                                  object.transform().rotation().z, object.transform().rotation().w),
                        1e-6f)));
  // The object is at the origin, so facing -Z is a half turn about Y: right becomes -X while up
  // stays +Y.
  object.transform().LookAt({0, 0, -5});
  ExpectNear(object.transform().forward(), {0, 0, -1});
  ExpectNear(object.transform().up(), {0, 1, 0});
  ExpectNear(object.transform().right(), {-1, 0, 0});
}

TEST_F(TransformTest, RotateAroundMovesAndTurns) {
  auto& object = Make("A");
  object.transform().SetPosition({1, 0, 0});
  object.transform().RotateAround({0, 0, 0}, {0, 1, 0}, 90);
  // A quarter turn about Y takes +X to -Z and +Z to +X, so the place and the facing both turn.
  ExpectNear(object.transform().position(), {0, 0, -1});
  ExpectNear(object.transform().forward(), {1, 0, 0});
}

// The world pose worked out afresh from the local poses up the chain.
glm::mat4 ChainMatrix(const Transform& transform) {
  glm::mat4 world(1.0f);
  // Each ancestor's matrix goes on the left, so a point passes through the leaf's scale, rotation
  // and translation first and the root's last.
  for (const Transform* at = &transform; at; at = at->parent())
    world = glm::translate(glm::mat4(1.0f), at->localPosition()) *
            glm::mat4_cast(at->localRotation()) * glm::scale(glm::mat4(1.0f), at->localScale()) *
            world;
  return world;
}

// Reads every kept part of the world pose, so that the next check meets what was kept.
void ReadWorldPose(const Transform& transform) {
  (void)transform.position();
  (void)transform.rotation();
  (void)transform.lossyScale();
  (void)transform.localToWorldMatrix();
}

void ExpectWorldPoseOfChain(const Transform& transform) {
  const glm::mat4 expected = ChainMatrix(transform);
  // glm matrices are indexed by column, and column 3 holds the translation.
  ExpectNear(transform.position(), glm::vec3(expected[3]));
  glm::vec3 scale(1.0f);
  // lossyScale is the product of the local scales, axis by axis, with no regard to the rotations
  // between the levels.
  for (const Transform* at = &transform; at; at = at->parent())
    scale *= at->localScale();
  ExpectNear(transform.lossyScale(), scale);
  // Normalising removes the scale and leaves the rotation only because the cases here scale all
  // axes evenly and by positive factors. A case with uneven or mirrored scale could fail this
  // check though the transform is right.
  for (const glm::vec3 axis : {glm::vec3(1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1)})
    ExpectNear(transform.rotation() * axis, glm::normalize(glm::mat3(expected) * axis));
  const glm::mat4 matrix = transform.localToWorldMatrix();
  for (int column = 0; column < 4; ++column)
    for (int row = 0; row < 4; ++row)
      EXPECT_NEAR(matrix[column][row], expected[column][row], 1e-4f);
}

// A grandchild's world pose is read (and kept) at every level, then something up its chain
// changes: what it reads next must follow.
TEST_F(TransformTest, AKeptWorldPoseFollowsEveryChangeUpTheChain) {
  struct Case {
    const char* change;
    std::function<void(Transform& top, Transform& middle, Transform& leaf, Transform& other)> run;
  };
  const Case cases[] = {
      {"the top moves",
       [](auto& top, auto&, auto&, auto&) {
         top.SetPosition({3, -1, 2});
       }},
      {"the middle turns locally",
       [](auto&, auto& middle, auto&, auto&) {
         middle.SetLocalRotation(FromEulerDegrees({20, 70, 0}));
       }},
      {"the top is scaled",
       [](auto& top, auto&, auto&, auto&) {
         top.SetLocalScale({2, 2, 2});
       }},
      {"the top turns by Euler angles",
       [](auto& top, auto&, auto&, auto&) {
         top.SetLocalEulerAngles({0, 0, 45});
       }},
      {"the middle is rotated around a point",
       [](auto&, auto& middle, auto&, auto&) {
         middle.RotateAround({1, 0, 0}, {0, 1, 0}, 90);
       }},
      {"the middle moves under another parent",
       [](auto&, auto& middle, auto&, auto& other) { middle.SetParent(&other, false); }},
      {"the middle becomes a root",
       [](auto&, auto& middle, auto&, auto&) { middle.SetParent(nullptr, false); }},
      {"the leaf moves under another parent that moves next",
       [](auto&, auto&, auto& leaf, auto& other) {
         // The leaf's pose is read again under its new parent before that parent moves, so a link
         // still pointing at the old parent would leave a stale pose.
         leaf.SetParent(&other, true);
         ReadWorldPose(leaf);
         other.SetPosition({-4, 0, 1});
       }},
      {"the leaf's own world pose is set",
       [](auto&, auto&, auto& leaf, auto&) {
         leaf.SetPositionAndRotation({1, 2, 3}, FromEulerDegrees({0, 10, 0}));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    // A new scene for each case, so that one change does not carry over into the next.
    Scene fresh;
    auto& top = fresh.CreateObject("Top");
    auto& middle = fresh.CreateObject("Middle", &top.transform());
    auto& leaf = fresh.CreateObject("Leaf", &middle.transform());
    auto& other = fresh.CreateObject("Other");
    top.transform().SetPosition({1, 2, 0});
    top.transform().SetRotation(FromEulerDegrees({0, 30, 0}));
    middle.transform().SetLocalPosition({0, 1, 2});
    middle.transform().SetLocalScale({1.5f, 1.5f, 1.5f});
    leaf.transform().SetLocalPosition({0.5f, 0, 0});
    leaf.transform().SetLocalRotation(FromEulerDegrees({10, 0, 0}));
    other.transform().SetPosition({0, 0, 5});
    other.transform().SetRotation(FromEulerDegrees({0, -90, 0}));
    // All three levels hold a kept pose before the change. Marking only the changed level or its
    // direct children as stale would then leave the leaf with an old one.
    for (Transform* at : {&top.transform(), &middle.transform(), &leaf.transform()})
      ReadWorldPose(*at);

    c.run(top.transform(), middle.transform(), leaf.transform(), other.transform());
    ExpectWorldPoseOfChain(middle.transform());
    ExpectWorldPoseOfChain(leaf.transform());
  }
}

TEST_F(TransformTest, AChildTakenOutOfADestroyedParentKeepsAndFollowsItsNewPlace) {
  auto& doomed = Make("Doomed");
  doomed.transform().SetPosition({2, 0, 0});
  doomed.transform().SetRotation(FromEulerDegrees({0, 90, 0}));
  auto& piece = Make("Piece", &doomed);
  piece.transform().SetLocalPosition({0, 0, 1});
  auto& holder = Make("Holder");
  ReadWorldPose(piece.transform());
  // Doomed stands at (2, 0, 0) and its yaw of 90 turns the piece's (0, 0, 1) into (1, 0, 0), so
  // this is (3, 0, 0).
  const glm::vec3 before = piece.transform().position();

  piece.transform().SetParent(&holder.transform(), true);
  // The piece left before the destruction was asked for, so it is not part of the doomed tree.
  scene.Destroy(doomed);
  // There is no Application in this fixture, so the end of the frame, where Doomed is freed, is
  // run by hand. A link from the piece to its old parent would dangle from here on.
  scene.RunEndOfFrame();
  ASSERT_EQ(piece.transform().parent(), &holder.transform());
  ExpectNear(piece.transform().position(), before);
  holder.transform().SetPosition({0, 3, 0});
  ExpectWorldPoseOfChain(piece.transform());
  // Holder is neither turned nor scaled, so its move of 3 up adds straight to the piece.
  ExpectNear(piece.transform().position(), before + glm::vec3(0, 3, 0));
}

// Keeps a count, not a flag, because one test needs to see exactly one call for one change.
struct CountingTransformWatcher : TransformWatcher {
  void TransformChanged() override { ++told; }
  int told = 0;
};

TEST_F(TransformTest, AWatcherHearsOfEveryChangeUpItsChainAndNothingElse) {
  struct Case {
    const char* what;
    std::function<void(GameObject& root, GameObject& arm, GameObject& hand, GameObject& other)>
        change;
    // Whether a watcher on the hand must be told. The hand's own layer counts as a change, its
    // parent's layer does not.
    bool told;
  };
  const Case cases[] = {
      {"own position",
       [](auto&, auto&, GameObject& hand, auto&) {
         hand.transform().SetLocalPosition({0, 1, 0});
       },
       true},
      {"own world pose",
       [](auto&, auto&, GameObject& hand, auto&) {
         hand.transform().SetPositionAndRotation({1, 1, 1}, {});
       },
       true},
      {"parent turned",
       [](auto&, GameObject& arm, auto&, auto&) {
         arm.transform().SetLocalEulerAngles({0, 30, 0});
       },
       true},
      {"root scaled",
       [](GameObject& root, auto&, auto&, auto&) {
         root.transform().SetLocalScale({2, 2, 2});
       },
       true},
      {"parent reparented",
       [](auto&, GameObject& arm, auto&, GameObject& other) {
         arm.transform().SetParent(&other.transform());
       },
       true},
      {"layer changed", [](auto&, auto&, GameObject& hand, auto&) { hand.SetLayer(3); }, true},
      {"parent's layer changed", [](auto&, GameObject& arm, auto&, auto&) { arm.SetLayer(3); },
       false},
      {"same pose written",
       [](auto&, auto&, GameObject& hand, auto&) {
         // A new object already has this local position, so the write changes nothing and must
         // stay silent.
         hand.transform().SetLocalPosition({0, 0, 0});
       },
       false},
      {"other tree moved",
       [](auto&, auto&, auto&, GameObject& other) {
         other.transform().SetPosition({5, 0, 0});
       },
       false},
      {"child moved",
       [](auto&, auto&, GameObject& hand, auto&) {
         // The finger hangs below the hand; news travels down the tree, not up.
         hand.transform().GetChild(0)->SetLocalPosition({0, 0, 1});
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scene local;
    GameObject& root = local.CreateObject("Root");
    GameObject& arm = local.CreateObject("Arm", &root.transform());
    GameObject& hand = local.CreateObject("Hand", &arm.transform());
    local.CreateObject("Finger", &hand.transform());
    GameObject& other = local.CreateObject("Other");
    CountingTransformWatcher watcher;
    // Added once the tree stands, so that building it is not counted.
    hand.transform().AddWatcher(watcher);
    c.change(root, arm, hand, other);
    // Only whether the watcher was told matters here; one change may tell it more than once.
    EXPECT_EQ(watcher.told > 0, c.told);
    // The watcher is declared after the scene and so dies before it. Left in place, it would be a
    // dangling entry while the scene is torn down.
    hand.transform().RemoveWatcher(watcher);
  }
}

TEST_F(TransformTest, AWatchedTreeHearsItsNewParentsAndARemovedWatcherHearsNoMore) {
  auto& hand = Make("Hand");
  auto& body = Make("Body");
  auto& stand = Make("Stand", &body);
  CountingTransformWatcher watcher;
  hand.transform().AddWatcher(watcher);
  // The watcher was added while Hand was a root, so Stand and Body join its chain only now.
  hand.transform().SetParent(&stand.transform());
  const int afterParenting = watcher.told;
  EXPECT_GT(afterParenting, 0);
  body.transform().SetPosition({0, 2, 0});
  // Body is two levels above Hand, and one write to it must tell the watcher exactly once.
  EXPECT_EQ(watcher.told, afterParenting + 1);
  hand.transform().RemoveWatcher(watcher);
  body.transform().SetPosition({0, 3, 0});
  hand.transform().SetLocalPosition({1, 0, 0});
  EXPECT_EQ(watcher.told, afterParenting + 1);
}

// The walks and the kept matrices skip steps that cannot change a result; they must give the
// very bits of the plain formulas, level by level, or a fight replayed from a seed drifts.
glm::vec3 PlainPointToWorld(const Transform& at, glm::vec3 point) {
  // Scale, then rotation, then translation, one level at a time up to the root. A matrix product
  // would be the same on paper but could round differently.
  const glm::vec3 inParent = at.localPosition() + at.localRotation() * (at.localScale() * point);
  return at.parent() ? PlainPointToWorld(*at.parent(), inParent) : inParent;
}
glm::vec3 PlainVectorToWorld(const Transform& at, glm::vec3 vector) {
  // No level adds its position, since a vector has a direction and length but no place.
  const glm::vec3 inParent = at.localRotation() * (at.localScale() * vector);
  return at.parent() ? PlainVectorToWorld(*at.parent(), inParent) : inParent;
}
glm::vec3 PlainUnscale(glm::vec3 vector, glm::vec3 scale) {
  glm::vec3 result;
  // An axis flattened to zero cannot be recovered, so it gives 0 where a division would give
  // infinity or NaN.
  for (int axis = 0; axis < 3; ++axis)
    result[axis] = scale[axis] != 0.0f ? vector[axis] / scale[axis] : 0.0f;
  return result;
}
glm::vec3 PlainPointFromWorld(const Transform& at, glm::vec3 point) {
  // The parent is dealt with first, so the walk undoes the root's pose before that of any level
  // below it.
  const glm::vec3 inParent = at.parent() ? PlainPointFromWorld(*at.parent(), point) : point;
  // Undoes the forward steps in reverse order: translation, rotation, scale.
  return PlainUnscale(glm::inverse(at.localRotation()) * (inParent - at.localPosition()),
                      at.localScale());
}
glm::vec3 PlainVectorFromWorld(const Transform& at, glm::vec3 vector) {
  const glm::vec3 inParent = at.parent() ? PlainVectorFromWorld(*at.parent(), vector) : vector;
  return PlainUnscale(glm::inverse(at.localRotation()) * inParent, at.localScale());
}
glm::mat4 PlainMatrix(const Transform& at) {
  const glm::mat4 local = glm::translate(glm::mat4(1.0f), at.localPosition()) *
                          glm::mat4_cast(at.localRotation()) *
                          glm::scale(glm::mat4(1.0f), at.localScale());
  // Three levels are grouped as (A * B) * C. ChainMatrix groups them as A * (B * C), which can
  // round differently, so it cannot stand in for this function in a comparison of bits.
  return at.parent() ? PlainMatrix(*at.parent()) * local : local;
}
// Unlike ==, memcmp tells -0 from 0 and accepts a NaN that has the same bits on both sides. It
// needs a type without padding, which holds for the float vectors, quaternions and matrices
// compared here.
template <class V>
bool SameTransformBits(const V& a, const V& b) {
  return std::memcmp(&a, &b, sizeof(V)) == 0;
}

TEST_F(TransformTest, WalksAndMatricesGiveThePlainFormulasBits) {
  struct Level {
    glm::vec3 position;
    glm::quat rotation;
    glm::vec3 scale;
  };
  const glm::quat none(1.0f, 0.0f, 0.0f, 0.0f);
  // Equal to `none` under ==, yet its bits differ. It catches a shortcut for unturned levels that
  // would lose the sign of a zero.
  const glm::quat negativeZeros(1.0f, -0.0f, -0.0f, -0.0f);
  const glm::quat quarterTurn = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  const glm::quat oddTurn = FromEulerDegrees({23, -71, 140});
  // Chains as the game has them: untouched folders, a placed zombie, bones offset on one axis,
  // plus the awkward cases (-0, mirroring, a flattened axis).
  const std::vector<std::vector<Level>> chains = {
      {{{0, 0, 0}, none, {1, 1, 1}},
       {{0, 0, 0}, none, {1, 1, 1}},
       {{-2.5f, 0, 48}, FromEulerDegrees({0, 162.65f, 0}), {1, 1, 1}},
       {{0, 0.98f, 0}, oddTurn, {1, 1, 1}},
       {{0, 0.18f, 0}, quarterTurn, {1, 1, 1}}},
      {{{-0.0f, 0, 0}, negativeZeros, {1, 1, 1}},
       {{0, -0.0f, 3}, quarterTurn, {2, -1, 0.5f}},
       {{1, 2, 3}, oddTurn, {1, 0, 1}},
       {{0, 0, 0}, none, {1, 1, 1}}},
  };
  // The zeros of both signs, a huge value, NaN and infinity are where a skipped multiplication or
  // addition is most likely to show: 0 * NaN is NaN, and -0 + 0 is 0.
  const glm::vec3 points[] = {{0.3f, -1.7f, 2.2f}, {0, 0, 0},   {-0.0f, 1, 2},   {1, 0, -0.0f},
                              {1e30f, -3, 7},      {NAN, 1, 2}, {INFINITY, 1, 1}};
  for (size_t c = 0; c < chains.size(); ++c) {
    Scene chainScene;
    Transform* parent = nullptr;
    std::vector<Transform*> levels;
    // Each level becomes the child of the one before it, so levels[0] is the root and the last one
    // the leaf.
    for (const Level& level : chains[c]) {
      Transform& at = chainScene.CreateObject("Level", parent).transform();
      at.SetLocalPosition(level.position);
      at.SetLocalRotation(level.rotation);
      at.SetLocalScale(level.scale);
      levels.push_back(&at);
      parent = &at;
    }
    for (size_t l = 0; l < levels.size(); ++l) {
      const Transform& at = *levels[l];
      SCOPED_TRACE("chain " + std::to_string(c) + ", level " + std::to_string(l));
      EXPECT_TRUE(SameTransformBits(at.localToWorldMatrix(), PlainMatrix(at)));
      // A root's position is its local position as it stands. Below a root, the local position is
      // a point in the parent's space and is carried up from there.
      EXPECT_TRUE(SameTransformBits(
          at.position(),
          at.parent() ? PlainPointToWorld(*at.parent(), at.localPosition()) : at.localPosition()));
      for (glm::vec3 point : points) {
        SCOPED_TRACE("point " + std::to_string(point.x) + " " + std::to_string(point.y) + " " +
                     std::to_string(point.z));
        EXPECT_TRUE(SameTransformBits(at.TransformPoint(point), PlainPointToWorld(at, point)));
        EXPECT_TRUE(
            SameTransformBits(at.InverseTransformPoint(point), PlainPointFromWorld(at, point)));
        EXPECT_TRUE(SameTransformBits(at.TransformVector(point), PlainVectorToWorld(at, point)));
        EXPECT_TRUE(
            SameTransformBits(at.InverseTransformVector(point), PlainVectorFromWorld(at, point)));
      }
    }
    // A world-space write lands on the local pose the plain inverse walk gives.
    Transform& leaf = *levels.back();
    const glm::vec3 target(0.25f, 1.5f, -0.0f);
    const glm::quat turn = glm::normalize(FromEulerDegrees({10, 20, 30}));
    // Worked out from the parent, which the write below does not touch. In the second chain that
    // parent has a Y scale of 0, so the target's height is lost and the expected local Y is 0.
    const glm::vec3 expectedPosition = PlainPointFromWorld(*leaf.parent(), target);
    // The world rotation is the parent's times the local one, so the local one is the parent's
    // inverse times the turn.
    const glm::quat expectedRotation =
        glm::normalize(glm::inverse(leaf.parent()->rotation()) * turn);
    leaf.SetPositionAndRotation(target, turn);
    EXPECT_TRUE(SameTransformBits(leaf.localPosition(), expectedPosition));
    EXPECT_TRUE(SameTransformBits(leaf.localRotation(), expectedRotation));
    // A level changed after its walk was taken is walked anew.
    levels[0]->SetLocalScale({1, 3, 1});
    EXPECT_TRUE(
        SameTransformBits(leaf.InverseTransformPoint(target), PlainPointFromWorld(leaf, target)));
    // The leaf's matrix was last read in the loop above, before both its own write and the root's
    // new scale, so neither change may leave the old one in use.
    EXPECT_TRUE(SameTransformBits(leaf.localToWorldMatrix(), PlainMatrix(leaf)));
  }
}

}  // namespace
}  // namespace engine::testing
