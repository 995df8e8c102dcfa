#include "engine/window/image_fill.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace engine {
namespace {

void AddRect(std::vector<glm::vec2>& out, glm::vec2 min, glm::vec2 max) {
  out.insert(out.end(), {min, {max.x, min.y}, max, min, max, {min.x, max.y}});
}

// Where the ray from `from` (inside or on the unit square) at `angle` leaves the square.
glm::vec2 ExitPoint(glm::vec2 from, float angle) {
  const glm::vec2 direction(std::cos(angle), std::sin(angle));
  float distance = 1e9f;
  for (int axis = 0; axis < 2; ++axis) {
    // Nearly parallel to the edges of this axis: float angles like 180 degrees leave a tiny
    // component that would find an exit at the pivot itself.
    if (std::fabs(direction[axis]) < 1e-4f) continue;
    const float edge = direction[axis] > 0.0f ? 1.0f : 0.0f;
    const float t = (edge - from[axis]) / direction[axis];
    if (t >= 0.0f) distance = std::min(distance, t);
  }
  return glm::clamp(from + direction * distance, glm::vec2(0.0f), glm::vec2(1.0f));
}

// The part of the unit square seen from `pivot` between the angles `start` and
// `start + sweep` (radians, counterclockwise), as a fan around the pivot. The square is
// convex and holds the pivot, so the fan over the exit points and the corners in between
// covers the part exactly.
void AddSector(std::vector<glm::vec2>& out, glm::vec2 pivot, float start, float sweep) {
  if (sweep < 1e-6f) return;
  const float turn = glm::two_pi<float>();
  struct Boundary {
    float along;
    glm::vec2 point;
  };
  std::vector<Boundary> boundary = {{0.0f, ExitPoint(pivot, start)},
                                    {sweep, ExitPoint(pivot, start + sweep)}};
  for (glm::vec2 corner : {glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(1, 1), glm::vec2(0, 1)}) {
    const glm::vec2 offset = corner - pivot;
    if (glm::dot(offset, offset) < 1e-12f) continue;
    float along = std::fmod(std::atan2(offset.y, offset.x) - start, turn);
    if (along < 0.0f) along += turn;
    if (along > 1e-5f && along < sweep - 1e-5f) boundary.push_back({along, corner});
  }
  std::sort(boundary.begin(), boundary.end(),
            [](const Boundary& a, const Boundary& b) { return a.along < b.along; });
  for (size_t i = 0; i + 1 < boundary.size(); ++i)
    out.insert(out.end(), {pivot, boundary[i].point, boundary[i + 1].point});
}

// Pivot and the angles (radians, counterclockwise from +x) of the area a radial fill covers.
struct RadialFrame {
  glm::vec2 pivot;
  float start;  // where a counterclockwise fill begins
  float span;
};

RadialFrame Radial(FillMethod method, int origin) {
  const float degree = glm::pi<float>() / 180.0f;
  origin = ((origin % 4) + 4) % 4;
  switch (method) {
    case FillMethod::Radial90: {
      // Origins: bottom-left, top-left, top-right, bottom-right corner.
      const glm::vec2 pivots[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
      const float starts[4] = {0.0f, -90.0f, 180.0f, 90.0f};
      return {pivots[origin], starts[origin] * degree, 90.0f * degree};
    }
    case FillMethod::Radial180: {
      // Origins: bottom, right, top, left edge.
      const glm::vec2 pivots[4] = {{0.5f, 0}, {1, 0.5f}, {0.5f, 1}, {0, 0.5f}};
      const float starts[4] = {0.0f, 90.0f, 180.0f, -90.0f};
      return {pivots[origin], starts[origin] * degree, 180.0f * degree};
    }
    default: {
      // Origins: bottom, right, top, left.
      const float starts[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
      return {{0.5f, 0.5f}, starts[origin] * degree, 360.0f * degree};
    }
  }
}

}  // namespace

std::vector<glm::vec2> ImageFillTriangles(const Image& image) {
  return ImageFillTriangles(image.imageType(), image.fillMethod(), image.fillOrigin(),
                            image.fillClockwise(), image.fillAmount());
}

std::vector<glm::vec2> ImageFillTriangles(ImageType type, FillMethod method, int origin,
                                          bool clockwise, float amount) {
  std::vector<glm::vec2> out;
  if (type == ImageType::Simple) {
    AddRect(out, {0, 0}, {1, 1});
    return out;
  }
  amount = std::clamp(amount, 0.0f, 1.0f);
  if (amount <= 0.0f) return out;
  switch (method) {
    case FillMethod::Horizontal:
      if (origin == 1)
        AddRect(out, {1.0f - amount, 0.0f}, {1.0f, 1.0f});
      else
        AddRect(out, {0.0f, 0.0f}, {amount, 1.0f});
      return out;
    case FillMethod::Vertical:
      if (origin == 1)
        AddRect(out, {0.0f, 1.0f - amount}, {1.0f, 1.0f});
      else
        AddRect(out, {0.0f, 0.0f}, {1.0f, amount});
      return out;
    case FillMethod::Radial90:
    case FillMethod::Radial180:
    case FillMethod::Radial360: {
      const RadialFrame frame = Radial(method, origin);
      const float sweep = frame.span * amount;
      // Clockwise starts at the far end of the span and turns back towards its start.
      const float start = method == FillMethod::Radial360
                              ? (clockwise ? frame.start - sweep : frame.start)
                              : (clockwise ? frame.start + frame.span - sweep : frame.start);
      AddSector(out, frame.pivot, start, sweep);
      return out;
    }
  }
  return out;
}

}  // namespace engine
