/*
 * Tests a path of cubic Bezier pieces whose position t stands for the fraction of the length
 * travelled, not for the Bezier parameter. Small builders supply paths with awkward handles, and
 * Polyline measures the same curves by brute force, so lengths and positions are checked against
 * an independent result. ExpectSteadyWalk steps along a path and verifies that equal steps cover
 * equal distances. The later tests cover directions, rotation data, editing, and paths with too
 * few or coinciding points.
 */
#include "engine/math/bezier_path.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/math/rotation.h"
#include "math_expect.h"

namespace engine {
namespace {

// Handles are positions in space, not offsets from the point; BezierPoint::Mirrored takes an
// offset instead and places a handle on both sides.
BezierPoint Point(glm::vec3 position, glm::vec3 preceding, glm::vec3 following) {
  return BezierPoint{position, preceding, following};
}

// A straight run with its handles bunched at the start: the Bezier parameter crawls there and
// races later, so only a distance-based mapping keeps t in step with x.
BezierPath LopsidedLine() {
  // At Bezier parameter 0.5, x is 0.375 * 0.2 + 0.375 * 1 + 0.125 * 10 = 1.7, while half the
  // distance lies at x = 5.
  return BezierPath(
      {Point({0, 0, 0}, {0, 0, 0}, {0.2f, 0, 0}), Point({10, 0, 0}, {1, 0, 0}, {10, 0, 0})});
}

// A smooth point whose handles lie on one line but reach unevenly far to either side.
BezierPoint Uneven(glm::vec3 position, glm::vec3 direction, float back, float forward) {
  const glm::vec3 d = glm::normalize(direction);
  return Point(position, position - back * d, position + forward * d);
}

// A 3D S-bend over three pieces with handles from a tenth of a piece to more than its length.
BezierPath CurvyPath() {
  return BezierPath(
      {Uneven({0, 0, 0}, {0.6f, 0, 1}, 1.0f, 0.5f), Uneven({5, 1, 6}, {1, 0, 0.3f}, 4.0f, 0.4f),
       Uneven({0, 2, 12}, {-1, 0, 0.2f}, 7.0f, 0.5f), Uneven({3, 0, 18}, {0, 0, 1}, 0.5f, 1.0f)});
}

// A rounded square in the XZ plane, closed.
BezierPath LoopPath() {
  return BezierPath(
      {BezierPoint::Mirrored({0, 0, 0}, {2, 0, 0}), BezierPoint::Mirrored({6, 0, 6}, {0, 0, 2}),
       BezierPoint::Mirrored({0, 0, 12}, {-0.5f, 0, 0}),
       BezierPoint::Mirrored({-6, 0, 6}, {0, 0, -4})},
      true);
}

// Independent reference: the path as a dense polyline, measured in double precision.
struct Polyline {
  // points[i] lies distance[i] along the path; both start with an entry for the first point, so
  // the indices agree.
  std::vector<glm::dvec3> points;
  std::vector<double> distance;

  explicit Polyline(const BezierPath& path) {
    constexpr int kSamples = 20000;
    points.push_back(glm::dvec3(path.point(0).position));
    distance.push_back(0.0);
    for (int segment = 0; segment < path.segmentCount(); ++segment) {
      const BezierPoint& a = path.point(segment);
      // The modulo is needed for the closing piece of a loop, where the point after the last is
      // point 0.
      const BezierPoint& b = path.point((segment + 1) % path.pointCount());
      const glm::dvec3 p0(a.position), p1(a.followingHandle), p2(b.precedingHandle), p3(b.position);
      // Starts at 1 because sample 0 is already stored. Adding it again would begin the list with
      // a stretch of zero length, which PointAtFraction would divide by at fraction 0.
      for (int i = 1; i <= kSamples; ++i) {
        const double u = static_cast<double>(i) / kSamples;
        const double v = 1.0 - u;
        const glm::dvec3 p =
            v * v * v * p0 + 3 * v * v * u * p1 + 3 * v * u * u * p2 + u * u * u * p3;
        distance.push_back(distance.back() + glm::length(p - points.back()));
        points.push_back(p);
      }
    }
  }
  double Length() const { return distance.back(); }
  glm::vec3 PointAtFraction(double fraction) const {
    const double target = fraction * Length();
    // Begins at 1 so that i - 1 exists, and stops at the last entry, so fraction 1 gives the end
    // point.
    size_t i = 1;
    while (i + 1 < distance.size() && distance[i] < target)
      ++i;
    // Blends between the two samples around the target: with distances 2 and 4 and a target of 3,
    // w is 0.5.
    const double w = (target - distance[i - 1]) / (distance[i] - distance[i - 1]);
    return glm::vec3(points[i - 1] + w * (points[i] - points[i - 1]));
  }
};

TEST(BezierPath, LengthAndPositionsFollowDistance) {
  const BezierPath paths[] = {LopsidedLine(), CurvyPath(), LoopPath()};
  for (const BezierPath& path : paths) {
    const Polyline reference(path);
    EXPECT_NEAR(path.Length(), reference.Length(), 1e-4 * reference.Length());
    for (int i = 0; i <= 20; ++i) {
      const float t = static_cast<float>(i) / 20.0f;
      EXPECT_TRUE(VecNear(path.GetPoint(t), reference.PointAtFraction(t),
                          1e-4f * static_cast<float>(reference.Length())))
          << "t = " << t;
    }
  }
  // The line is 10 long, so t = 0.3 must give x = 3 in spite of its bunched handles.
  EXPECT_NEAR(LopsidedLine().GetPoint(0.3f).x, 3.0f, 1e-4f);
}

TEST(BezierPath, PositionsOutsideTheRangeWrapOnALoopAndClampOtherwise) {
  const BezierPath loop = LoopPath();
  EXPECT_TRUE(VecNear(loop.GetPoint(1.25f), loop.GetPoint(0.25f), 1e-4f));
  EXPECT_TRUE(VecNear(loop.GetPoint(-0.25f), loop.GetPoint(0.75f), 1e-4f));
  EXPECT_TRUE(VecNear(loop.GetPoint(1.0f), loop.GetPoint(0.0f), 1e-5f));
  EXPECT_TRUE(VecNear(loop.GetPoint(0.0f), glm::vec3(0.0f), 1e-6f));

  const BezierPath open = CurvyPath();
  EXPECT_TRUE(VecNear(open.GetPoint(1.5f), {3, 0, 18}, 1e-5f));
  EXPECT_TRUE(VecNear(open.GetPoint(-1.0f), {0, 0, 0}, 1e-6f));
  // NaN reads as the start, so even then a real point on the path comes back.
  EXPECT_TRUE(VecNear(open.GetPoint(std::nanf("")), {0, 0, 0}, 1e-6f));
}

// Walks along the path in equal steps and checks each covers the same distance along the
// curve, measured over short chords between the step's ends.
void ExpectSteadyWalk(const BezierPath& path, float start, float step, float distance,
                      int accuracy) {
  SCOPED_TRACE(testing::Message() << "step " << step << ", accuracy " << accuracy);
  constexpr int kChords = 8;
  float t = start;
  glm::vec3 previous = path.GetPoint(t);
  double walked = 0.0;
  float worst = 0.0f;
  // Cut down to whole steps, so the walk stays within the given distance; on an open path a step
  // past the end would be clamped and look too short.
  const int steps = static_cast<int>(distance / std::abs(step));
  for (int i = 0; i < steps; ++i) {
    const float before = t;
    const glm::vec3 next = path.MoveAlongSpline(t, step, accuracy);
    EXPECT_TRUE(VecNear(next, path.GetPoint(t), 1e-5f));
    float moved = 0.0f;
    glm::vec3 from = previous;
    for (int k = 1; k <= kChords; ++k) {
      // Eight short chords follow a bend more closely than one, which would measure the step too
      // short.
      const glm::vec3 to = path.GetPoint(before + (t - before) * static_cast<float>(k) / kChords);
      moved += glm::length(to - from);
      from = to;
    }
    // Keeps the largest error relative to the step; the total alone would hide uneven speed that
    // evens out.
    worst = std::max(worst, std::abs(moved - std::abs(step)) / std::abs(step));
    walked += moved;
    previous = next;
  }
  EXPECT_LT(worst, 0.01f);
  EXPECT_NEAR(walked, steps * std::abs(step), 1e-3 * distance);
  // A step advances t by step / Length, with its sign: on the line of length 10, a step of 0.01
  // adds 0.001.
  EXPECT_NEAR(t, start + static_cast<float>(steps) * step / path.Length(), 1e-3f);
}

TEST(BezierPath, WalkingAtConstantSpeedGivesConstantWorldSpeed) {
  const BezierPath curvy = CurvyPath();
  const BezierPath line = LopsidedLine();
  const float almostAll = 0.999f;
  for (const BezierPath* path : {&curvy, &line}) {
    ExpectSteadyWalk(*path, 0.0f, 0.01f, almostAll * path->Length(), BezierPath::kDefaultAccuracy);
    ExpectSteadyWalk(*path, 1.0f, -0.01f, almostAll * path->Length(), BezierPath::kDefaultAccuracy);
    // A running player's step at 60 frames per second.
    ExpectSteadyWalk(*path, 0.0f, 8.0f / 60.0f, almostAll * path->Length(), 3);
  }
  // Around the loop more than once, across its seam.
  const BezierPath loop = LoopPath();
  // From 0.9 over 1.3 lengths, t ends near 2.2 and crosses the seam at 1 and at 2.
  ExpectSteadyWalk(loop, 0.9f, 0.01f, 1.3f * loop.Length(), BezierPath::kDefaultAccuracy);
}

TEST(BezierPath, MovingKeepsTheOvershootAndReturnsTheEndPoint) {
  const BezierPath open = CurvyPath();
  float t = 0.99f;
  EXPECT_TRUE(VecNear(open.MoveAlongSpline(t, 0.05f * open.Length()), {3, 0, 18}, 1e-5f));
  // 0.99 + 0.05: t keeps the excess, which tells the caller how far past the end it went, though
  // the returned point is clamped.
  EXPECT_NEAR(t, 1.04f, 1e-5f);
  t = 0.01f;
  EXPECT_TRUE(VecNear(open.MoveAlongSpline(t, -0.05f * open.Length()), {0, 0, 0}, 1e-5f));
  EXPECT_NEAR(t, -0.04f, 1e-5f);

  const BezierPath loop = LoopPath();
  t = 0.99f;
  const glm::vec3 wrapped = loop.MoveAlongSpline(t, 0.05f * loop.Length());
  EXPECT_NEAR(t, 1.04f, 1e-5f);
  EXPECT_TRUE(VecNear(wrapped, loop.GetPoint(0.04f), 1e-4f));
}

TEST(BezierPath, SegmentsNameThePieceAndItsParameter) {
  // Three unit pieces with handles at thirds: the Bezier parameter equals the distance.
  BezierPath path;
  // With handles at thirds the cubic reduces to x = u within a piece, so t = 0.5 of three pieces
  // is 1.5: piece 1 at 0.5.
  for (int i = 0; i < 4; ++i) {
    path.AddPoint(BezierPoint::Mirrored({static_cast<float>(i), 0, 0}, {1.0f / 3.0f, 0, 0}));
  }
  const BezierPath::Segment middle = path.GetSegmentAt(0.5f);
  EXPECT_EQ(middle.index, 1);
  EXPECT_NEAR(middle.localT, 0.5f, 1e-5f);
  EXPECT_TRUE(VecNear(middle.GetPoint(), {1.5f, 0, 0}, 1e-5f));
  // On an open path the end belongs to the last piece, index 2 at 1; once closed, the same t wraps
  // to piece 0 at 0.
  const BezierPath::Segment end = path.GetSegmentAt(1.0f);
  EXPECT_EQ(end.index, 2);
  EXPECT_NEAR(end.localT, 1.0f, 1e-6f);

  path.SetLoop(true);
  const BezierPath::Segment seam = path.GetSegmentAt(1.0f);
  EXPECT_EQ(seam.index, 0);
  EXPECT_NEAR(seam.localT, 0.0f, 1e-6f);
}

TEST(BezierPath, TangentsAndNormalsAreUnitAndPerpendicular) {
  const BezierPath curvy = CurvyPath();
  const BezierPath loop = LoopPath();
  for (int i = 0; i <= 40; ++i) {
    const float t = static_cast<float>(i) / 40.0f;
    for (const BezierPath* path : {&curvy, &loop}) {
      const BezierPath::Segment segment = path->GetSegmentAt(t);
      const glm::vec3 tangent = segment.GetTangent();
      const glm::vec3 normal = segment.GetNormal();
      EXPECT_NEAR(glm::length(tangent), 1.0f, 1e-5f);
      EXPECT_NEAR(glm::length(normal), 1.0f, 1e-5f);
      EXPECT_NEAR(glm::dot(tangent, normal), 0.0f, 1e-5f);
      EXPECT_GT(normal.y, 0.0f);
      EXPECT_TRUE(VecNear(path->GetTangent(t), tangent, 1e-6f));
      // The tangent points the way the path goes.
      const glm::vec3 ahead = path->GetPoint(std::min(t + 1e-3f, 1.0f)) - path->GetPoint(t);
      // At t = 1 both samples are the same point on the open path, and normalising a zero vector
      // gives NaN.
      if (t < 1.0f) {
        EXPECT_GT(glm::dot(glm::normalize(ahead), tangent), 0.99f) << t;
      }
    }
    // A flat path's normal is the up reference itself.
    EXPECT_TRUE(VecNear(loop.GetSegmentAt(t).GetNormal(), {0, 1, 0}, 1e-5f));
  }
}

TEST(BezierPath, NormalWhereThePathRunsAlongUp) {
  // Here up is parallel to the tangent and gives no perpendicular direction by itself. The
  // expected -Z is where up ends when a path heading along +Z pitches up to vertical; for a dive,
  // the same turn the other way gives +Z.
  const BezierPath climb(
      {BezierPoint::Mirrored({0, 0, 0}, {0, 1, 0}), BezierPoint::Mirrored({0, 3, 0}, {0, 1, 0})});
  EXPECT_TRUE(VecNear(climb.GetTangent(0.5f), {0, 1, 0}, 1e-6f));
  EXPECT_TRUE(VecNear(climb.GetSegmentAt(0.5f).GetNormal(), {0, 0, -1}, 1e-6f));

  const BezierPath dive({BezierPoint::Mirrored({0, 0, 0}, {0, -1, 0}),
                         BezierPoint::Mirrored({0, -3, 0}, {0, -1, 0})});
  EXPECT_TRUE(VecNear(dive.GetSegmentAt(0.5f).GetNormal(), {0, 0, 1}, 1e-6f));

  BezierPath sideways(
      {BezierPoint::Mirrored({0, 0, 0}, {1, 0, 0}), BezierPoint::Mirrored({3, 0, 0}, {1, 0, 0})});
  // The reference is neither of unit length nor off the path's line, so just the general rules of
  // the normal are checked: unit length and a right angle to the tangent.
  sideways.SetUpReference({2, 0, 0});
  const BezierPath::Segment segment = sideways.GetSegmentAt(0.5f);
  EXPECT_NEAR(glm::length(segment.GetNormal()), 1.0f, 1e-6f);
  EXPECT_NEAR(glm::dot(segment.GetNormal(), segment.GetTangent()), 0.0f, 1e-6f);
}

TEST(BezierPath, TangentWhereHandlesSitOnTheirPoints) {
  // A handle on its point makes the Bezier derivative 3 * (p1 - p0) zero at the start of a piece,
  // so the direction has to come from points further along.
  const BezierPath corner({Point({0, 0, 0}, {0, 0, 0}, {0, 0, 0}),
                           Point({0, 0, 5}, {0, 0, 5}, {0, 0, 5}),
                           Point({5, 0, 5}, {5, 0, 5}, {5, 0, 5})});
  EXPECT_TRUE(VecNear(corner.GetTangent(0.0f), {0, 0, 1}, 1e-5f));
  EXPECT_TRUE(VecNear(corner.GetTangent(0.25f), {0, 0, 1}, 1e-5f));
  EXPECT_TRUE(VecNear(corner.GetTangent(1.0f), {1, 0, 0}, 1e-5f));
  EXPECT_NEAR(corner.Length(), 10.0f, 1e-4f);
  // 7.5 of 10 units: the first leg takes 5 and leaves 2.5 along x.
  EXPECT_TRUE(VecNear(corner.GetPoint(0.75f), {2.5f, 0, 5}, 1e-4f));
}

TEST(BezierPath, ExtraDataBlendsAsRotation) {
  // The data is ordered x, y, z, w, while the glm::quat constructor takes w first.
  auto asData = [](glm::quat q) { return glm::vec4(q.x, q.y, q.z, q.w); };
  BezierPath path(
      {BezierPoint::Mirrored({0, 0, 0}, {1, 0, 0}), BezierPoint::Mirrored({3, 0, 0}, {1, 0, 0})});
  // Point 0 gets no data and counts as no rotation, so halfway is 45 degrees.
  path.SetExtraData(1, asData(FromEulerDegrees({0, 90, 0})));
  EXPECT_TRUE(SameRotation(path.GetExtraDataRotation(0.0f), glm::quat(1, 0, 0, 0)));
  EXPECT_TRUE(SameRotation(path.GetExtraDataRotation(0.5f), FromEulerDegrees({0, 45, 0})));
  EXPECT_TRUE(SameRotation(path.GetExtraDataRotation(1.0f), FromEulerDegrees({0, 90, 0})));

  // The opposite sign is the same rotation: the blend still takes the short way.
  path.SetExtraData(1, -asData(FromEulerDegrees({0, 90, 0})));
  EXPECT_TRUE(SameRotation(path.GetExtraDataRotation(0.5f), FromEulerDegrees({0, 45, 0})));
  // Unnormalised data is read as its direction; zero data as no rotation.
  path.SetExtraData(0, 3.0f * asData(FromEulerDegrees({0, 90, 0})));
  path.SetExtraData(1, glm::vec4(0.0f));
  EXPECT_TRUE(SameRotation(path.GetExtraDataRotation(0.5f), FromEulerDegrees({0, 45, 0})));
}

TEST(BezierPath, EditingRefreshesTheLength) {
  BezierPath path;
  EXPECT_EQ(path.Length(), 0.0f);
  path.AddPoint(BezierPoint::Mirrored({0, 0, 0}, {1, 0, 0}));
  EXPECT_EQ(path.Length(), 0.0f);
  path.AddPoint(BezierPoint::Mirrored({3, 0, 0}, {1, 0, 0}));
  EXPECT_NEAR(path.Length(), 3.0f, 1e-5f);

  // Inserting at 1 puts the point between the two, giving chords of length 5 (a 3-4-5 triangle)
  // and 4.
  path.InsertPoint(1, BezierPoint::Mirrored({3, 0, 4}, {0, 0, 0}));
  EXPECT_EQ(path.pointCount(), 3);
  // A path is never shorter than the chords between its points.
  EXPECT_GE(path.Length(), 5.0f + 4.0f);
  EXPECT_TRUE(VecNear(path.point(1).position, {3, 0, 4}, 0.0f));

  path.RemovePoint(1);
  EXPECT_NEAR(path.Length(), 3.0f, 1e-5f);

  path.SetFollowingHandle(0, {1, 0, 2});
  EXPECT_GT(path.Length(), 3.2f);
  path.SetFollowingHandle(0, {1, 0, 0});
  // The handles now cross, at x = 1 and x = 0, but x still grows throughout, so the length stays
  // 3. At Bezier parameter 0.5 x would be 0.75, yet t = 0.5 must give 1.5.
  path.SetPrecedingHandle(1, {0, 0, 0});
  EXPECT_NEAR(path.Length(), 3.0f, 1e-5f);
  EXPECT_NEAR(path.GetPoint(0.5f).x, 1.5f, 1e-4f);

  // Moving a point carries its handles: shifting every point shifts the whole path.
  const glm::vec3 before = path.GetPoint(0.3f);
  path.SetPosition(0, {0, 2, 0});
  path.SetPosition(1, {3, 2, 0});
  EXPECT_NEAR(path.Length(), 3.0f, 1e-5f);
  EXPECT_TRUE(VecNear(path.GetPoint(0.3f), before + glm::vec3(0, 2, 0), 1e-5f));

  path.SetLoop(true);
  EXPECT_EQ(path.segmentCount(), 2);
  // The closing piece has to cover the chord of 3 back to the start, and handles reaching past the
  // ends make it longer.
  EXPECT_GT(path.Length(), 6.0f);
}

TEST(BezierPath, DegeneratePathsStayUsable) {
  const BezierPath empty;
  float t = 0.3f;
  EXPECT_TRUE(VecNear(empty.MoveAlongSpline(t, 1.0f), glm::vec3(0.0f), 0.0f));
  // With no length to divide the step by, t is left as it was.
  EXPECT_EQ(t, 0.3f);
  EXPECT_NEAR(glm::length(empty.GetTangent(0.5f)), 1.0f, 1e-6f);
  EXPECT_TRUE(SameRotation(empty.GetExtraDataRotation(0.5f), glm::quat(1, 0, 0, 0)));

  const BezierPath single({BezierPoint::Mirrored({1, 2, 3}, {1, 0, 0})});
  EXPECT_TRUE(VecNear(single.GetPoint(0.7f), {1, 2, 3}, 0.0f));
  EXPECT_EQ(single.segmentCount(), 0);

  // Every point in one place: no length, but positions still name pieces.
  const BezierPath collapsed({Point({1, 1, 1}, {1, 1, 1}, {1, 1, 1}),
                              Point({1, 1, 1}, {1, 1, 1}, {1, 1, 1}),
                              Point({1, 1, 1}, {1, 1, 1}, {1, 1, 1})});
  EXPECT_EQ(collapsed.Length(), 0.0f);
  // Without lengths the pieces share t evenly: 0.75 of two pieces is 1.5, which falls in piece 1.
  EXPECT_EQ(collapsed.GetSegmentAt(0.75f).index, 1);
  t = 0.2f;
  EXPECT_TRUE(VecNear(collapsed.MoveAlongSpline(t, 1.0f), {1, 1, 1}, 0.0f));
  const BezierPath::Segment segment = collapsed.GetSegmentAt(0.5f);
  EXPECT_NEAR(glm::length(segment.GetNormal()), 1.0f, 1e-6f);
}

}  // namespace
}  // namespace engine
