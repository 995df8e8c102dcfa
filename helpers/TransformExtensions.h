#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/enum_table.h"

namespace engine {
class Transform;
}

namespace EngineHelpers {

// Turning an object about the vertical axis only: the height of the target is ignored, so
// characters and props never tip over while they face something. A direction with no
// horizontal part keeps the current facing.
class TransformExtensions {
 public:
  TransformExtensions() = delete;

  enum class RotateType : int32_t { Lerp = 0, Slerp = 1, Towards = 2 };

  static void LookAtXZ(engine::Transform& transform, glm::vec3 point);
  // The direction need not be unit length.
  static void LookAtDirectionXZ(engine::Transform& transform, glm::vec3 direction);
  // One step towards facing the point. For Lerp and Slerp `speed` is the interpolation factor
  // (clamped to [0, 1]); for Towards it is the largest turn in degrees. It is not scaled by
  // the frame time: a caller that wants a rate per second multiplies by it. Any other type
  // leaves the rotation alone.
  static void LookAtXZ(engine::Transform& transform, glm::vec3 point, float speed,
                       RotateType rotateType);
};

ENGINE_ENUM(TransformExtensions::RotateType, Lerp, Slerp, Towards)

}  // namespace EngineHelpers
