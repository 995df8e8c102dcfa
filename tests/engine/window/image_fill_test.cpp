#include "engine/window/image_fill.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace engine::testing {
namespace {

float Area(const std::vector<glm::vec2>& triangles) {
  float area = 0.0f;
  for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
    const glm::vec2 ab = triangles[i + 1] - triangles[i];
    const glm::vec2 ac = triangles[i + 2] - triangles[i];
    area += std::fabs(ab.x * ac.y - ab.y * ac.x) * 0.5f;
  }
  return area;
}

bool Covers(const std::vector<glm::vec2>& triangles, glm::vec2 p) {
  for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
    const glm::vec2 a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
    const auto side = [&](glm::vec2 u, glm::vec2 v) {
      return (v.x - u.x) * (p.y - u.y) - (v.y - u.y) * (p.x - u.x);
    };
    const float s1 = side(a, b), s2 = side(b, c), s3 = side(c, a);
    if ((s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0)) return true;
  }
  return false;
}

struct FillCase {
  FillMethod method;
  int origin;
  bool clockwise;
  float amount;
  glm::vec2 inside;
  glm::vec2 outside;
};

// Points chosen well inside the part that must (or must not) show.
const FillCase kCases[] = {
    {FillMethod::Horizontal, 0, true, 0.3f, {0.2f, 0.5f}, {0.4f, 0.5f}},
    {FillMethod::Horizontal, 1, true, 0.3f, {0.8f, 0.5f}, {0.6f, 0.5f}},
    {FillMethod::Vertical, 0, true, 0.6f, {0.5f, 0.5f}, {0.5f, 0.7f}},
    {FillMethod::Vertical, 1, true, 0.25f, {0.5f, 0.9f}, {0.5f, 0.6f}},
    // From the bottom, clockwise a quarter turn: the lower-left quadrant.
    {FillMethod::Radial360, 0, true, 0.25f, {0.3f, 0.2f}, {0.7f, 0.2f}},
    {FillMethod::Radial360, 0, false, 0.25f, {0.7f, 0.2f}, {0.3f, 0.2f}},
    // From the top, clockwise half a turn: the right half.
    {FillMethod::Radial360, 2, true, 0.5f, {0.8f, 0.5f}, {0.2f, 0.5f}},
    {FillMethod::Radial360, 1, true, 0.75f, {0.5f, 0.2f}, {0.6f, 0.8f}},
    // Around the bottom edge's middle, clockwise from the left: the left quarter circle first.
    {FillMethod::Radial180, 0, true, 0.5f, {0.2f, 0.4f}, {0.8f, 0.4f}},
    {FillMethod::Radial180, 0, false, 0.5f, {0.8f, 0.4f}, {0.2f, 0.4f}},
    // Around the bottom-left corner, clockwise from the left edge.
    {FillMethod::Radial90, 0, true, 0.5f, {0.2f, 0.6f}, {0.6f, 0.2f}},
    {FillMethod::Radial90, 2, false, 0.5f, {0.3f, 0.9f}, {0.9f, 0.3f}},
};

TEST(ImageFill, ShowsTheFilledPartFromTheOrigin) {
  for (const FillCase& c : kCases) {
    const std::string label = std::string(EnumName(c.method)) + " origin " +
                              std::to_string(c.origin) + (c.clockwise ? " cw " : " ccw ") +
                              std::to_string(c.amount);
    const auto triangles =
        ImageFillTriangles(ImageType::Filled, c.method, c.origin, c.clockwise, c.amount);
    EXPECT_TRUE(Covers(triangles, c.inside)) << label;
    EXPECT_FALSE(Covers(triangles, c.outside)) << label;
  }
}

// A radial sweep of a square is not proportional to the angle, but whole, half and empty fills
// of every kind cover what they say.
TEST(ImageFill, CoversTheWholeHalfOrNothingOfTheRectangle) {
  for (FillMethod method : {FillMethod::Horizontal, FillMethod::Vertical, FillMethod::Radial90,
                            FillMethod::Radial180, FillMethod::Radial360}) {
    for (int origin = 0; origin < 4; ++origin) {
      for (bool clockwise : {true, false}) {
        const std::string label = std::string(EnumName(method)) + " origin " +
                                  std::to_string(origin) + (clockwise ? " cw" : " ccw");
        EXPECT_NEAR(Area(ImageFillTriangles(ImageType::Filled, method, origin, clockwise, 1.0f)),
                    1.0f, 1e-4f)
            << label;
        EXPECT_TRUE(ImageFillTriangles(ImageType::Filled, method, origin, clockwise, 0.0f).empty())
            << label;
        if (method == FillMethod::Horizontal || method == FillMethod::Vertical ||
            method == FillMethod::Radial360) {
          EXPECT_NEAR(Area(ImageFillTriangles(ImageType::Filled, method, origin, clockwise, 0.5f)),
                      0.5f, 1e-4f)
              << label;
        }
      }
    }
  }
  EXPECT_NEAR(Area(ImageFillTriangles(ImageType::Simple, FillMethod::Horizontal, 0, true, 0.1f)),
              1.0f, 1e-6f);
}

}  // namespace
}  // namespace engine::testing
