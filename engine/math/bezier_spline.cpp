/*
 * Turns authored local-space points into a world-space path on demand. The setters only store
 * values and raise dirty_. Queries go through WorldPath, which rebuilds the cached path when that
 * flag is set or the object's matrix differs from the one last built for.
 */
#include "engine/math/bezier_spline.h"

#include "engine/core/game_object.h"

namespace engine {

void BezierSpline::SetPoints(std::vector<SplinePoint> points, bool autoHandles) {
  points_ = std::move(points);
  autoHandles_ = autoHandles;
  dirty_ = true;
}

void BezierSpline::SetLoop(bool loop) {
  loop_ = loop;
  dirty_ = true;
}

glm::vec3 BezierSpline::MoveAlongSpline(float& normalizedT, float deltaMovement,
                                        int accuracy) const {
  return WorldPath().MoveAlongSpline(normalizedT, deltaMovement, accuracy);
}

// The returned reference is to the cached member, so a later rebuild changes what it refers to.
const BezierPath& BezierSpline::WorldPath() const {
  const glm::mat4 placement = transform().localToWorldMatrix();
  if (!dirty_ && placement == builtFor_) return worldPath_;
  const glm::quat turn = transform().rotation();
  const int count = static_cast<int>(points_.size());
  std::vector<BezierPoint> world;
  world.reserve(points_.size());
  for (int i = 0; i < count; ++i) {
    const SplinePoint& point = points_[static_cast<size_t>(i)];
    glm::vec3 preceding = point.precedingHandle;
    glm::vec3 following = point.followingHandle;
    if (autoHandles_) {
      // A third of the way toward the neighbours, along the line through both of them.
      const bool hasPrevious = i > 0 || loop_;
      const bool hasNext = i < count - 1 || loop_;
      // Adding count keeps the index non-negative: with 4 points in a loop, i = 0 gives (0 - 1 +
      // 4) % 4 = 3. An open end stands in for its own missing neighbour.
      glm::vec3 previous = hasPrevious
                               ? points_[static_cast<size_t>((i - 1 + count) % count)].position
                               : point.position;
      glm::vec3 next =
          hasNext ? points_[static_cast<size_t>((i + 1) % count)].position : point.position;
      glm::vec3 direction = next - previous;
      float length = glm::length(direction);
      // Coinciding neighbours give no direction; zero puts both handles on the point instead of
      // dividing by zero.
      direction = length > 1e-6f ? direction / length : glm::vec3(0.0f);
      // Each handle scales with its own gap: neighbours at x = 0 and 9 around a point at x = 3
      // give handles at x = 2 and 5.
      preceding = point.position - direction * glm::length(point.position - previous) / 3.0f;
      following = point.position + direction * glm::length(next - point.position) / 3.0f;
    }
    // The point's own rotation applies first, then the object's.
    glm::quat rotation = glm::normalize(turn * point.rotation);
    world.push_back({transform().TransformPoint(point.position),
                     transform().TransformPoint(preceding), transform().TransformPoint(following),
                     glm::vec4(rotation.x, rotation.y, rotation.z, rotation.w)});
  }
  worldPath_ = BezierPath(std::move(world), loop_);
  builtFor_ = placement;
  dirty_ = false;
  return worldPath_;
}

}  // namespace engine

namespace engine {

void SplinePoint::Reflect(::engine::TypeBuilder<SplinePoint>& type) {
  type.Field("position", &SplinePoint::position)
      .Field("precedingHandle", &SplinePoint::precedingHandle)
      .Field("followingHandle", &SplinePoint::followingHandle)
      .Field("rotation", &SplinePoint::rotation);
}

}  // namespace engine

namespace engine {

void BezierSpline::Reflect(::engine::TypeBuilder<BezierSpline>& type) {
  type.Field("points", &BezierSpline::points_)
      .Field("loop", &BezierSpline::loop_)
      .Field("autoHandles", &BezierSpline::autoHandles_);
}

}  // namespace engine
