/*
 * Turns a position t, proportional to distance, into a place on a chain of cubic pieces.
 * RebuildLengthTable stores running arc lengths in cumulative_; Locate searches them for the
 * wanted distance and refines the curve parameter u, and the queries evaluate the piece it
 * returns. A method that changes points, handles or the loop flag must rebuild the table, or
 * lookups would use the old distances.
 */
#include "engine/math/bezier_path.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

namespace engine {

namespace {

// Steps of u per piece in the length table. The table only seeds the lookup, which then
// refines against the curve itself, so a coarse table is enough even for lopsided handles.
constexpr int kTableSteps = 16;

glm::quat ExtraDataRotation(glm::vec4 data) {
  // glm's constructor takes w first, while the data stores it last. Zero data has no direction to
  // normalize, and dividing by its length would give NaN, hence the identity below.
  const glm::quat rotation(data.w, data.x, data.y, data.z);
  const float length = glm::length(rotation);
  if (length <= 0.0f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  return rotation / length;
}

}  // namespace

glm::vec3 BezierPath::Segment::GetNormal() const {
  const glm::vec3 tangent = GetTangent();
  // Removes the part of the up reference that lies along the tangent. With up (0, 1, 0) and
  // tangent (0.6, 0.8, 0) this leaves (-0.48, 0.36, 0), which normalizes to (-0.8, 0.6, 0).
  glm::vec3 normal = upReference - glm::dot(upReference, tangent) * tangent;
  // Almost nothing is left when the tangent is parallel to up or up is zero. A tangent of +Y then
  // gives (0, 0, -1); the Y axis on the next line serves tangents that run along X.
  if (glm::dot(normal, normal) < 1e-8f) normal = glm::cross(tangent, glm::vec3(1.0f, 0.0f, 0.0f));
  if (glm::dot(normal, normal) < 1e-8f) normal = glm::cross(tangent, glm::vec3(0.0f, 1.0f, 0.0f));
  return glm::normalize(normal);
}

BezierPath::BezierPath(std::vector<BezierPoint> points, bool loop)
    : points_(std::move(points)), loop_(loop) {
  RebuildLengthTable();
}

int BezierPath::segmentCount() const {
  const int count = pointCount();
  if (count < 2) return 0;
  return loop_ ? count : count - 1;
}

void BezierPath::SetLoop(bool loop) {
  loop_ = loop;
  RebuildLengthTable();
}

void BezierPath::SetUpReference(glm::vec3 up) {
  const float length = glm::length(up);
  up_ = length > 0.0f ? up / length : glm::vec3(0.0f);
}

void BezierPath::AddPoint(const BezierPoint& point) {
  points_.push_back(point);
  RebuildLengthTable();
}

void BezierPath::InsertPoint(int index, const BezierPoint& point) {
  assert(index >= 0 && index <= pointCount());
  points_.insert(points_.begin() + index, point);
  RebuildLengthTable();
}

void BezierPath::RemovePoint(int index) {
  assert(index >= 0 && index < pointCount());
  points_.erase(points_.begin() + index);
  RebuildLengthTable();
}

void BezierPath::SetPosition(int index, glm::vec3 position) {
  assert(index >= 0 && index < pointCount());
  BezierPoint& point = points_[index];
  // Taken before the position is overwritten. Shifting both handles by it keeps the shape of the
  // curve near the point.
  const glm::vec3 offset = position - point.position;
  point.position = position;
  point.precedingHandle += offset;
  point.followingHandle += offset;
  RebuildLengthTable();
}

void BezierPath::SetPrecedingHandle(int index, glm::vec3 handle) {
  assert(index >= 0 && index < pointCount());
  points_[index].precedingHandle = handle;
  RebuildLengthTable();
}

void BezierPath::SetFollowingHandle(int index, glm::vec3 handle) {
  assert(index >= 0 && index < pointCount());
  points_[index].followingHandle = handle;
  RebuildLengthTable();
}

void BezierPath::SetExtraData(int index, glm::vec4 data) {
  assert(index >= 0 && index < pointCount());
  // Extra data does not shape the curve, so the length table stays valid.
  points_[index].extraData = data;
}

CubicBezier BezierPath::Curve(int segment) const {
  // Locate answers piece 0 when there are no pieces, so Curve(0) has to work for paths of no
  // points or one.
  if (points_.empty()) return CubicBezier{};
  if (points_.size() == 1) {
    const glm::vec3 p = points_[0].position;
    return CubicBezier{p, p, p, p};
  }
  const BezierPoint& from = points_[segment];
  // The modulo closes a loop: with four points, piece 3 runs from point 3 to point 0.
  const BezierPoint& to = points_[(segment + 1) % points_.size()];
  return CubicBezier{from.position, from.followingHandle, to.precedingHandle, to.position};
}

void BezierPath::RebuildLengthTable() {
  const int segments = segmentCount();
  // Entry i is the distance at the start of table step i, so three pieces give 49 entries. A path
  // without pieces keeps the single 0, and its length is 0.
  cumulative_.assign(1, 0.0f);
  cumulative_.reserve(static_cast<size_t>(segments) * kTableSteps + 1);
  // Summed in double so that rounding errors do not pile up over many short steps.
  double distance = 0.0;
  for (int segment = 0; segment < segments; ++segment) {
    const CubicBezier curve = Curve(segment);
    for (int step = 0; step < kTableSteps; ++step) {
      const float u0 = static_cast<float>(step) / kTableSteps;
      const float u1 = static_cast<float>(step + 1) / kTableSteps;
      distance += curve.Length(u0, u1);
      cumulative_.push_back(static_cast<float>(distance));
    }
  }
}

BezierPath::Location BezierPath::Locate(float normalizedT, int accuracy) const {
  const int segments = segmentCount();
  if (segments == 0) return Location{};

  float t = normalizedT;
  if (!std::isfinite(t)) {
    // Positive infinity goes to the end; negative infinity and NaN, which fails the comparison, go
    // to the start.
    t = t > 0.0f ? 1.0f : 0.0f;
  } else if (loop_) {
    // Wraps in both directions: -0.25 becomes 0.75, and 1 becomes 0, the same place on a loop.
    t -= std::floor(t);
  } else {
    t = std::clamp(t, 0.0f, 1.0f);
  }

  const float total = Length();
  if (total <= 0.0f) {
    // All points sit in one place; spread t evenly so it still names a piece.
    const float scaled = t * static_cast<float>(segments);
    // With three pieces, t = 0.5 scales to 1.5, so piece 1 at u 0.5. At t = 1 the min keeps the
    // last piece, with u 1.
    const int segment = std::min(static_cast<int>(scaled), segments - 1);
    return Location{segment, std::min(scaled - static_cast<float>(segment), 1.0f)};
  }

  // The table step holding the target distance, seeded by straight interpolation within it.
  const float distance = t * total;
  const int lastStep = segments * kTableSteps - 1;
  const int found =
      static_cast<int>(std::upper_bound(cumulative_.begin(), cumulative_.end(), distance) -
                       cumulative_.begin()) -
      1;
  // upper_bound finds the first entry beyond the distance, so the one before it starts the step.
  // At the very end that is one past the last step, hence the clamp. Step 37, for example, is
  // piece 2 with lo0 = 5/16.
  const int step = std::clamp(found, 0, lastStep);
  const int segment = step / kTableSteps;
  const float lo0 = static_cast<float>(step % kTableSteps) / kTableSteps;
  const float hi0 = lo0 + 1.0f / kTableSteps;
  const float startDistance = cumulative_[step];
  const float stepLength = cumulative_[step + 1] - startDistance;
  if (stepLength <= 0.0f) return Location{segment, lo0};
  const float wanted = distance - startDistance;
  float u = lo0 + (hi0 - lo0) * std::clamp(wanted / stepLength, 0.0f, 1.0f);

  // Newton steps on the true arc length, falling back to bisection whenever a step would leave
  // the bracket (the speed can drop to zero where a handle sits on its point).
  const CubicBezier curve = Curve(segment);
  float lo = lo0;
  float hi = hi0;
  for (int i = 0; i < accuracy; ++i) {
    // Measured from the start of the step, like wanted. A positive error means u is too far along
    // and becomes the upper bound, otherwise the lower one.
    const float error = curve.Length(lo0, u) - wanted;
    // Far below anything visible; the remaining steps would only polish rounding noise.
    if (std::abs(error) <= 1e-5f * stepLength) break;
    if (error > 0.0f) {
      hi = u;
    } else {
      lo = u;
    }
    const float speed = glm::length(curve.Derivative(u));
    // At zero speed Newton would divide by zero; lo - 1 lies outside the bracket on purpose, so
    // the next line bisects. Its negated test also catches NaN.
    float next = speed > 0.0f ? u - error / speed : lo - 1.0f;
    if (!(next >= lo && next <= hi)) next = 0.5f * (lo + hi);
    u = next;
  }
  return Location{segment, u};
}

glm::vec3 BezierPath::GetPoint(float normalizedT) const {
  const Location at = Locate(normalizedT, kDefaultAccuracy);
  return Curve(at.segment).Point(at.u);
}

glm::vec3 BezierPath::GetTangent(float normalizedT) const {
  const Location at = Locate(normalizedT, kDefaultAccuracy);
  return Curve(at.segment).Tangent(at.u);
}

BezierPath::Segment BezierPath::GetSegmentAt(float normalizedT) const {
  const Location at = Locate(normalizedT, kDefaultAccuracy);
  return Segment{at.segment, at.u, Curve(at.segment), up_};
}

glm::quat BezierPath::GetExtraDataRotation(float normalizedT) const {
  // With fewer than two points there is no piece to blend across.
  if (points_.empty()) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  if (points_.size() == 1) return ExtraDataRotation(points_[0].extraData);
  const Location at = Locate(normalizedT, kDefaultAccuracy);
  const glm::quat from = ExtraDataRotation(points_[at.segment].extraData);
  const glm::quat to = ExtraDataRotation(points_[(at.segment + 1) % points_.size()].extraData);
  return glm::normalize(glm::slerp(from, to, at.u));
}

glm::vec3 BezierPath::MoveAlongSpline(float& normalizedT, float deltaMovement, int accuracy) const {
  const float total = Length();
  // On a path 20 units long, moving 5 adds 0.25. A path without length leaves the position
  // unchanged.
  if (total > 0.0f) normalizedT += deltaMovement / total;
  const Location at = Locate(normalizedT, accuracy);
  return Curve(at.segment).Point(at.u);
}

}  // namespace engine
