#pragma once

#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/color.h"
#include "engine/core/enum_table.h"
#include "engine/ui/rect.h"

namespace engine {
class BoxCollider;
class Canvas;
class GameObject;
class Random;
class RectTransform;
class Rigidbody;
class Transform;
}  // namespace engine

namespace EngineHelpers {

// Stateless helpers: range mapping, dice throws, child listing, rounding, formatting, plane
// geometry and searches. Randomness always comes from the caller's generator (usually the
// scene's), so a run stays reproducible from its seed.
class Utils {
 public:
  Utils() = delete;

  enum class TimeFormat : int32_t { HoursMinutesSeconds = 0, MinutesSeconds = 1, Seconds = 2 };

  // (value - min) / (max - min), not clamped; min must differ from max.
  static double Normalize(double value, double min, double max);
  static float Normalize(float value, float min, float max);
  // (max - min) * normalized + min.
  static double Denormalize(double normalized, double min, double max);
  static float Denormalize(float normalized, float min, float max);
  // Maps value from [start, end] onto [needStart, needEnd], clamped to the target range;
  // needStart when the source range is empty.
  static float Remap(float value, float start, float end, float needStart, float needEnd);

  // A chance of `fortune` percent: true when a draw from 0..99 is below it.
  static bool RandomThrow(int fortune, engine::Random& random);

  // The direct children in sibling order, without grandchildren.
  static std::vector<engine::Transform*> GetChilds(const engine::Transform& parent);

  // Where a world point appears on a canvas, as a position in the canvas's world space: ready to
  // be given to an interface element's transform, not an anchored offset. The point is
  // projected with the scene's main camera; the root form uses root's own rectangle. When the
  // point cannot be brought into the rectangle (no main camera, a rectangle scaled to nothing)
  // the error is logged and the rectangle's origin is returned.
  static glm::vec2 WorldToCanvasSpace(glm::vec3 worldPosition, const engine::Canvas& canvas);
  static glm::vec2 WorldToCanvasSpace(glm::vec3 worldPosition, const engine::RectTransform& root);

  static glm::vec3 ToVector3(glm::vec2 v) { return {v.x, v.y, 0.0f}; }
  static glm::vec2 ToXZ2D(glm::vec3 v) { return {v.x, v.z}; }
  static glm::vec3 ToXZ3D(glm::vec2 v) { return {v.x, 0.0f, v.y}; }
  // Replace one component of the world position, keeping the other two.
  static void SetPositionX(engine::Transform& transform, float value);
  static void SetPositionY(engine::Transform& transform, float value);
  static void SetPositionZ(engine::Transform& transform, float value);
  static glm::vec3 RotatePointAroundPivot(glm::vec3 point, glm::vec3 pivot, glm::quat rotation);

  static bool CompareFloat(float a, float b, float epsilon) { return std::abs(a - b) < epsilon; }
  // Not clamped: t outside [0, 1] extrapolates.
  static double LerpDouble(double a, double b, float t) { return t * b + (1.0 - t) * a; }
  template <class T>
  static T Clamp(T val, T min, T max) {
    if (val < min) return min;
    if (!(max < val)) return val;
    return max;
  }

  // Nearest integer, an exact half going to the even neighbour (2.5 -> 2, 3.5 -> 4,
  // -2.5 -> -2). Every rounding of a float for display or reporting goes through these.
  static double RoundHalfToEven(double value);
  static int RoundToInt(double value);
  static glm::vec3 SnapPositionToGrid(glm::vec3 position);

  // Two-digit fields of a span of milliseconds: "HH:MM:SS" (hours of the day, whole days
  // dropped), "MM:SS" (minutes of the hour) or "SS" (seconds of the minute); empty for an
  // unknown format.
  static std::string FormatTime(int64_t timeMS, TimeFormat format);
  static std::string FormatTimeSpanHHMMSS(std::chrono::milliseconds span);
  static std::string FormatTimeSpanMMSS(std::chrono::milliseconds span);
  // Two decimals ("12.50"), or just the integer part when both decimals are zero ("12").
  static std::string FormatDouble(double value);
  // Thousands separated by commas, no decimals: "1,234,567".
  static std::string FormatLongNumber(int64_t value);
  // Every white-space character removed.
  static std::string RemoveWhiteSpace(std::string_view text);

  // Segments p1-p2 and p3-p4 meet, end points included. Parallel segments, even overlapping
  // collinear ones, never count.
  static bool CheckLineSegmentIntersection(glm::vec2 p1, glm::vec2 p2, glm::vec2 p3, glm::vec2 p4);
  // Segment a-b crosses the circle's outline; a segment wholly inside the circle does not.
  static bool CheckLineCircleIntersection(glm::vec2 a, glm::vec2 b, glm::vec2 centre, float radius);

  // Depth first, in child order, over the descendants of root (not root itself), entering
  // inactive branches; an object inactive in the hierarchy counts only with findDisabled.
  static engine::GameObject* FindObjectWithTagWithinChildren(const engine::Transform& root,
                                                             std::string_view tag,
                                                             bool findDisabled);
  static std::vector<engine::GameObject*> FindObjectsWithTagWithinChildren(
      const engine::Transform& root, std::string_view tag, bool findDisabled);

  // The screen point lies inside the element's rectangle.
  static bool IsScreenPositionInRectangleBounds(glm::vec2 screenPosition,
                                                const engine::RectTransform& rectangle);
  // The element's screen rectangle with the origin at the top-left of the screen.
  static engine::Rect GetRect(const engine::RectTransform& rectangle);
  // The rectangles overlap or touch.
  static bool Contains(const engine::Rect& one, const engine::Rect& two);

  static bool CompareColors(const engine::Color& a, const engine::Color& b, bool ignoreAlpha,
                            float epsilon);

  // x between p1.x and p2.x, y between p2.y and p1.y.
  static glm::vec2 GetRandomPointOnPlane(glm::vec2 p1, glm::vec2 p2, engine::Random& random);
  // Uniform angle and uniform distance, so points gather towards the centre.
  static glm::vec2 RandomPointInCircle(float radius, engine::Random& random);
  // A direction at a random angle between the bounds (degrees) times a random length.
  static glm::vec2 GetRandomVector(float radiusMin, float radiusMax, float minAngle, float maxAngle,
                                   engine::Random& random);

  // Velocity and spin zero, rotation set, centre of mass and inertia back to automatic.
  static void ResetBody(engine::Rigidbody& body, glm::quat rotation);
  // A random point inside the box's world bounds.
  static glm::vec3 GetRandomPositionInRegion(const engine::BoxCollider& box,
                                             engine::Random& random);
};

ENGINE_ENUM(Utils::TimeFormat, HoursMinutesSeconds, MinutesSeconds, Seconds)

}  // namespace EngineHelpers
