#pragma once

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/math/cubic_bezier.h"

namespace engine {

// A control point of a path. Handles are absolute positions in the path's space: the curve
// leaves the point toward its following handle and arrives toward its preceding one.
struct BezierPoint {
  glm::vec3 position{0.0f};
  glm::vec3 precedingHandle{0.0f};
  glm::vec3 followingHandle{0.0f};
  // Free per-point data; walkers read it as a rotation quaternion (x, y, z, w).
  glm::vec4 extraData{0.0f, 0.0f, 0.0f, 1.0f};

  // A smooth point: the handles sit at position -/+ followingOffset.
  static BezierPoint Mirrored(glm::vec3 position, glm::vec3 followingOffset) {
    return BezierPoint{position, position - followingOffset, position + followingOffset};
  }
};

// A cubic Bezier spline in its own space, walked with a normalized position t: 0 is the first
// point, 1 the last (or the first again on a loop), and t grows in proportion to the distance
// travelled. A loop path joins the last point back to the first. Outside 0..1 a position wraps
// on a loop and clamps otherwise.
class BezierPath {
 public:
  // Refinement steps used to turn a position into a point on the curve, and the default of
  // MoveAlongSpline; three steps leave distance errors far below what a player can see.
  static constexpr int kDefaultAccuracy = 3;

  // The curve at one position, as a value that outlives edits of the path.
  struct Segment {
    int index = 0;        // which piece: from point index to the next one
    float localT = 0.0f;  // Bezier parameter within that piece, 0..1
    CubicBezier curve;
    glm::vec3 upReference{0.0f, 1.0f, 0.0f};

    glm::vec3 GetPoint() const { return curve.Point(localT); }
    glm::vec3 GetTangent() const { return curve.Tangent(localT); }
    // Unit, perpendicular to the tangent, and as close to the path's up reference as that
    // allows. Where the path runs along the up reference it is the normal the path would have
    // had climbing or diving there from heading along +Z.
    glm::vec3 GetNormal() const;
  };

  BezierPath() = default;
  explicit BezierPath(std::vector<BezierPoint> points, bool loop = false);

  const std::vector<BezierPoint>& points() const { return points_; }
  int pointCount() const { return static_cast<int>(points_.size()); }
  const BezierPoint& point(int index) const { return points_[index]; }
  // A loop of n points has n pieces, an open path n - 1, a path of fewer than two points none.
  int segmentCount() const;
  bool loop() const { return loop_; }
  glm::vec3 upReference() const { return up_; }

  void SetLoop(bool loop);
  // Stored unit length; a zero vector leaves the normals to their fallback.
  void SetUpReference(glm::vec3 up);
  void AddPoint(const BezierPoint& point);
  // `index` in 0..pointCount(); the new point takes that index.
  void InsertPoint(int index, const BezierPoint& point);
  void RemovePoint(int index);
  // Moves the point and both of its handles with it.
  void SetPosition(int index, glm::vec3 position);
  void SetPrecedingHandle(int index, glm::vec3 handle);
  void SetFollowingHandle(int index, glm::vec3 handle);
  void SetExtraData(int index, glm::vec4 data);

  float Length() const { return cumulative_.empty() ? 0.0f : cumulative_.back(); }
  glm::vec3 GetPoint(float normalizedT) const;
  // Unit direction of travel toward increasing t.
  glm::vec3 GetTangent(float normalizedT) const;
  Segment GetSegmentAt(float normalizedT) const;
  // The extra data of the piece's two points as rotations, blended by spherical interpolation
  // along the shorter arc with the piece's local t. Zero extra data counts as no rotation.
  glm::quat GetExtraDataRotation(float normalizedT) const;

  // Advances `normalizedT` so the point travels `deltaMovement` units along the curve
  // (negative moves back) and returns the point there. `normalizedT` keeps any overshoot past
  // 0 or 1 for the caller to handle; the point returned is the one at the wrapped (loop) or
  // clamped position. `accuracy` is the number of refinement steps of the lookup.
  glm::vec3 MoveAlongSpline(float& normalizedT, float deltaMovement,
                            int accuracy = kDefaultAccuracy) const;

 private:
  struct Location {
    int segment = 0;
    float u = 0.0f;
  };

  CubicBezier Curve(int segment) const;
  Location Locate(float normalizedT, int accuracy) const;
  void RebuildLengthTable();

  std::vector<BezierPoint> points_;
  bool loop_ = false;
  glm::vec3 up_{0.0f, 1.0f, 0.0f};
  // Distance from the start of the path to each of kTableSteps even steps of u in every piece,
  // starting with 0; the last entry is the length of the path.
  std::vector<float> cumulative_;
};

}  // namespace engine
