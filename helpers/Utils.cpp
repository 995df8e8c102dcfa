/*
 * Stateless helpers for number ranges, rounding, text formatting, 2D geometry, tag searches and
 * random picks. Callers pass in the transforms and the random source, so nothing is remembered
 * between calls. The time formatters share one split into hours, minutes and seconds, the grid and
 * integer rounding share RoundHalfToEven, and both tag searches share one recursive walk.
 */
#include "helpers/Utils.h"

#include <cctype>
#include <cstdio>

#include <glm/gtc/constants.hpp>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"

namespace EngineHelpers {

namespace {

// At least two digits, the sign in front: 5 -> "05", -5 -> "-05", 123 -> "123".
std::string TwoDigits(int64_t value) {
  const bool negative = value < 0;
  std::string digits = std::to_string(negative ? -value : value);
  if (digits.size() < 2) digits.insert(0, "0");
  return negative ? "-" + digits : digits;
}

// The parts of a time span, each truncated toward zero like the span itself.
struct TimeParts {
  int64_t hours;    // of the day
  int64_t minutes;  // of the hour
  int64_t seconds;  // of the minute
};

// Whole units are taken first, then wrapped, so days drop out: 90,061,000 ms is 25 h 1 min 1 s and
// splits into 1, 1 and 1.
TimeParts SplitMilliseconds(int64_t milliseconds) {
  return {milliseconds / 3'600'000 % 24, milliseconds / 60'000 % 60, milliseconds / 1000 % 60};
}

// Walks depth first, testing a parent before its children; the starting transform itself is never
// tested. An object that fails the test is still searched below.
void CollectWithTag(const engine::Transform& parent, std::string_view tag, bool findDisabled,
                    bool firstOnly, std::vector<engine::GameObject*>& found) {
  for (engine::Transform* child : parent.children()) {
    engine::GameObject& object = child->gameObject();
    if (object.CompareTag(tag) && (findDisabled || object.activeInHierarchy())) {
      found.push_back(&object);
      if (firstOnly) return;
    }
    CollectWithTag(*child, tag, findDisabled, firstOnly, found);
    // Carries an early stop up through the recursion. This relies on `found` being empty when the
    // search starts.
    if (firstOnly && !found.empty()) return;
  }
}

}  // namespace

// Not clamped: in 10..20, 15 gives 0.5 and 25 gives 1.5. The bounds must differ, since their
// difference is the divisor.
double Utils::Normalize(double value, double min, double max) {
  return (value - min) / (max - min);
}

float Utils::Normalize(float value, float min, float max) {
  return (value - min) / (max - min);
}

// Undoes Normalize for the same bounds: 0.5 in 10..20 gives 15.
double Utils::Denormalize(double normalized, double min, double max) {
  return (max - min) * normalized + min;
}

float Utils::Denormalize(float normalized, float min, float max) {
  return (max - min) * normalized + min;
}

float Utils::Remap(float value, float start, float end, float needStart, float needEnd) {
  // Values outside the source range stick to the nearer end: mapping 10..20 to 0..100 turns 15
  // into 50 and 30 into 100. An empty source range yields `needStart` instead of dividing by zero.
  const float t = start == end ? 0.0f : Clamp((value - start) / (end - start), 0.0f, 1.0f);
  return needStart + (needEnd - needStart) * t;
}

bool Utils::RandomThrow(int fortune, engine::Random& random) {
  // `fortune` is a percentage: with draws of 0 to 99, 30 succeeds on thirty of the hundred values.
  return random.Range(0, 100) < fortune;
}

std::vector<engine::Transform*> Utils::GetChilds(const engine::Transform& parent) {
  return parent.children();
}

void Utils::SetPositionX(engine::Transform& transform, float value) {
  // The whole position is read and written back, so the other two axes keep their values.
  glm::vec3 position = transform.position();
  position.x = value;
  transform.SetPosition(position);
}

void Utils::SetPositionY(engine::Transform& transform, float value) {
  glm::vec3 position = transform.position();
  position.y = value;
  transform.SetPosition(position);
}

void Utils::SetPositionZ(engine::Transform& transform, float value) {
  glm::vec3 position = transform.position();
  position.z = value;
  transform.SetPosition(position);
}

glm::vec3 Utils::RotatePointAroundPivot(glm::vec3 point, glm::vec3 pivot, glm::quat rotation) {
  // The offset from the pivot is what gets turned: (2,0,0) about (1,0,0) by a half turn around y
  // lands on the origin.
  return pivot + rotation * (point - pivot);
}

double Utils::RoundHalfToEven(double value) {
  const double below = std::floor(value);
  const double fraction = value - below;
  if (fraction < 0.5) return below;
  if (fraction > 0.5) return below + 1.0;
  // An exact half goes to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
  return std::fmod(below, 2.0) == 0.0 ? below : below + 1.0;
}

int Utils::RoundToInt(double value) {
  // The rounded value must fit in an int, as the cast does not check.
  return static_cast<int>(RoundHalfToEven(value));
}

// Grid cells are one unit wide and ties go to even, so 1.5 and 2.5 both snap to 2.
glm::vec3 Utils::SnapPositionToGrid(glm::vec3 position) {
  return {static_cast<float>(RoundHalfToEven(position.x)),
          static_cast<float>(RoundHalfToEven(position.y)),
          static_cast<float>(RoundHalfToEven(position.z))};
}

// Larger units that the format leaves out are dropped, not carried over: 3,725,000 ms is
// "01:02:05" in full but "02:05" as minutes and seconds.
std::string Utils::FormatTime(int64_t timeMS, TimeFormat format) {
  const TimeParts parts = SplitMilliseconds(timeMS);
  switch (format) {
    case TimeFormat::HoursMinutesSeconds:
      return TwoDigits(parts.hours) + ":" + TwoDigits(parts.minutes) + ":" +
             TwoDigits(parts.seconds);
    case TimeFormat::MinutesSeconds:
      return TwoDigits(parts.minutes) + ":" + TwoDigits(parts.seconds);
    case TimeFormat::Seconds:
      return TwoDigits(parts.seconds);
  }
  // Reached only by a value outside the listed formats.
  return {};
}

std::string Utils::FormatTimeSpanHHMMSS(std::chrono::milliseconds span) {
  return FormatTime(span.count(), TimeFormat::HoursMinutesSeconds);
}

std::string Utils::FormatTimeSpanMMSS(std::chrono::milliseconds span) {
  return FormatTime(span.count(), TimeFormat::MinutesSeconds);
}

std::string Utils::FormatDouble(double value) {
  // Large enough for the longest double in fixed notation: 309 digits plus sign, point, two
  // decimals and terminator.
  char buffer[352];
  std::snprintf(buffer, sizeof(buffer), "%.2f", value);
  std::string text = buffer;
  // Other values keep both decimals, so 2.5 stays "2.50" while 2 becomes "2".
  if (!text.ends_with("00")) return text;
  // Adding zero turns the -0 of a small negative value into 0.
  std::snprintf(buffer, sizeof(buffer), "%.0f", std::trunc(value) + 0.0);
  return buffer;
}

std::string Utils::FormatLongNumber(int64_t value) {
  // The magnitude in unsigned arithmetic, so the most negative value has one too.
  const uint64_t magnitude =
      value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  const std::string digits = std::to_string(magnitude);
  std::string text = value < 0 ? "-" : "";
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in wherever the digits left are a multiple of three: 1234567 gets one before
    // the 2 and one before the 5. The test on `i` prevents a leading comma.
    if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  return text;
}

std::string Utils::RemoveWhiteSpace(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  // The cast matters because isspace is undefined for negative char values.
  for (char c : text)
    if (!std::isspace(static_cast<unsigned char>(c))) result += c;
  return result;
}

bool Utils::CheckLineSegmentIntersection(glm::vec2 p1, glm::vec2 p2, glm::vec2 p3, glm::vec2 p4) {
  const float d = (p2.y - p1.y) * (p3.x - p4.x) - (p2.x - p1.x) * (p3.y - p4.y);
  // Parallel segments have no single crossing point and count as not meeting, even when they
  // overlap.
  if (d == 0.0f) return false;
  const float a = (p1.x - p3.x) * (p3.y - p4.y) - (p1.y - p3.y) * (p3.x - p4.x);
  const float b = (p2.x - p1.x) * (p1.y - p3.y) - (p2.y - p1.y) * (p1.x - p3.x);
  // a / d and b / d are the crossing's positions along the first and second segment, and both must
  // lie in 0..1. Comparing with d avoids the division, but a negative d flips the inequalities.
  // For (0,0)-(2,2) and (0,2)-(2,0), d is -8 and a and b are -4, so they cross halfway.
  if (d > 0.0f) return a >= 0.0f && a <= d && b >= 0.0f && b <= d;
  return a <= 0.0f && a >= d && b <= 0.0f && b >= d;
}

bool Utils::CheckLineCircleIntersection(glm::vec2 a, glm::vec2 b, glm::vec2 centre, float radius) {
  // |f + t d| = radius as a quadratic in t.
  const glm::vec2 d = b - a;
  const glm::vec2 f = a - centre;
  const float qa = glm::dot(d, d);
  const float qb = 2.0f * glm::dot(f, d);
  const float qc = glm::dot(f, f) - radius * radius;
  float discriminant = qb * qb - 4.0f * qa * qc;
  // No real root means even the endless line misses the circle.
  if (discriminant < 0.0f) return false;
  discriminant = std::sqrt(discriminant);
  const float t1 = (-qb - discriminant) / (2.0f * qa);
  const float t2 = (-qb + discriminant) / (2.0f * qa);
  // t1 is the entry and t2 the exit, and a hit needs one of them on the segment. A segment wholly
  // inside the circle crosses no edge and gives false. `a` and `b` must differ, or qa is zero.
  if (t1 >= 0.0f && t1 <= 1.0f) return true;
  return t2 >= 0.0f && t2 <= 1.0f;
}

engine::GameObject* Utils::FindObjectWithTagWithinChildren(const engine::Transform& root,
                                                           std::string_view tag,
                                                           bool findDisabled) {
  std::vector<engine::GameObject*> found;
  CollectWithTag(root, tag, findDisabled, true, found);
  return found.empty() ? nullptr : found.front();
}

std::vector<engine::GameObject*> Utils::FindObjectsWithTagWithinChildren(
    const engine::Transform& root, std::string_view tag, bool findDisabled) {
  std::vector<engine::GameObject*> found;
  CollectWithTag(root, tag, findDisabled, false, found);
  return found;
}

bool Utils::Contains(const engine::Rect& one, const engine::Rect& two) {
  // True for any overlap, not just full enclosure; touching edges count. Widths and heights are
  // taken as non-negative.
  return two.x <= one.x + one.width && one.x <= two.x + two.width && two.y <= one.y + one.height &&
         one.y <= two.y + two.height;
}

bool Utils::CompareColors(const engine::Color& a, const engine::Color& b, bool ignoreAlpha,
                          float epsilon) {
  // Each channel is compared on its own against `epsilon`, so small differences do not add up.
  return CompareFloat(a.r, b.r, epsilon) && CompareFloat(a.g, b.g, epsilon) &&
         CompareFloat(a.b, b.b, epsilon) && (ignoreAlpha || CompareFloat(a.a, b.a, epsilon));
}

glm::vec2 Utils::GetRandomPointOnPlane(glm::vec2 p1, glm::vec2 p2, engine::Random& random) {
  const float x = random.Range(p1.x, p2.x);
  const float y = random.Range(p2.y, p1.y);
  return {x, y};
}

glm::vec2 Utils::RandomPointInCircle(float radius, engine::Random& random) {
  // Polar coordinates keep the point within `radius` of the origin; callers add their own centre.
  const float angle = random.Range(0.0f, glm::two_pi<float>());
  const float distance = random.Range(0.0f, radius);
  return {distance * std::cos(angle), distance * std::sin(angle)};
}

glm::vec2 Utils::GetRandomVector(float radiusMin, float radiusMax, float minAngle, float maxAngle,
                                 engine::Random& random) {
  // The bounds are in degrees, measured from the x axis towards y: 90 with length 2 gives about
  // (0, 2).
  const float angle = glm::radians(random.Range(minAngle, maxAngle));
  const float length = random.Range(radiusMin, radiusMax);
  return glm::vec2(std::cos(angle), std::sin(angle)) * length;
}

}  // namespace EngineHelpers
