#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "engine/math/bezier_path.h"

namespace engine {

// One authored point of a spline, in the spline object's local space. Handles are positions,
// not offsets; extra data is a rotation that walkers may follow.
struct SplinePoint {
  ENGINE_TYPE(SplinePoint);
  glm::vec3 position{0.0f};
  glm::vec3 precedingHandle{0.0f};
  glm::vec3 followingHandle{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// What a walker does at an end of its spline, and how it turns while walking.
enum class TravelMode { Once, Loop, PingPong };
ENGINE_ENUM(TravelMode, Once, Loop, PingPong)
enum class LookAtMode { None, Forward, SplineExtraData };
ENGINE_ENUM(LookAtMode, None, Forward, SplineExtraData)

// A Bezier spline placed in the scene: authored points in local space, walked in world space.
// With `autoHandles` the handles are derived from the neighbouring points (a smooth curve
// through every point), so a path can be authored as a list of positions.
class BezierSpline : public Component {
  ENGINE_TYPE(BezierSpline);

  const std::vector<SplinePoint>& points() const { return points_; }
  void SetPoints(std::vector<SplinePoint> points, bool autoHandles = false);
  bool loop() const { return loop_; }
  void SetLoop(bool loop);

  // The three operations a walker needs, all in world units and world space.
  glm::vec3 MoveAlongSpline(float& normalizedT, float deltaMovement,
                            int accuracy = BezierPath::kDefaultAccuracy) const;
  BezierPath::Segment GetSegmentAt(float normalizedT) const {
    return WorldPath().GetSegmentAt(normalizedT);
  }
  glm::quat GetExtraDataRotation(float normalizedT) const {
    return WorldPath().GetExtraDataRotation(normalizedT);
  }

  glm::vec3 GetPoint(float normalizedT) const { return WorldPath().GetPoint(normalizedT); }
  glm::vec3 GetTangent(float normalizedT) const { return WorldPath().GetTangent(normalizedT); }
  float Length() const { return WorldPath().Length(); }
  // The path in world space, rebuilt when the points or the object's placement changed.
  const BezierPath& WorldPath() const;

 private:
  std::vector<SplinePoint> points_;
  bool loop_ = false;
  bool autoHandles_ = false;
  mutable BezierPath worldPath_;
  mutable glm::mat4 builtFor_{0.0f};
  mutable bool dirty_ = true;
};
ENGINE_REGISTER(BezierSpline)

}  // namespace engine
