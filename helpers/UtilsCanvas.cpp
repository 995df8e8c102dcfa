/*
 * Turns world points into canvas positions and reads interface rectangles in screen terms. A world
 * point passes through the main camera to a screen point, then into the rectangle's local plane,
 * and last through the rectangle's transform back into world space. The canvas form only forwards
 * to the root form, so the steps and the error handling live in one place.
 */
#include <cstdio>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "helpers/Utils.h"

// The parts of Utils that work with interface rectangles. Every canvas is a screen overlay, so
// screen points go into a rectangle directly, without a render camera.
namespace EngineHelpers {

namespace {

std::string VectorText(glm::vec3 v) {
  char buffer[128];
  std::snprintf(buffer, sizeof(buffer), "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
  return buffer;
}

}  // namespace

glm::vec2 Utils::WorldToCanvasSpace(glm::vec3 worldPosition, const engine::Canvas& canvas) {
  return WorldToCanvasSpace(worldPosition, canvas.rectTransform());
}

glm::vec2 Utils::WorldToCanvasSpace(glm::vec3 worldPosition, const engine::RectTransform& root) {
  glm::vec2 local(0.0f);
  const engine::Camera* camera = engine::Camera::Main(root.scene());
  if (!camera) {
    engine::LogError(
        "failed to convert worldPosition to canvas space, there is no main camera. "
        "worldPosition: " +
        VectorText(worldPosition));
  } else if (!root.ScreenPointToLocal(glm::vec2(camera->WorldToScreenPoint(worldPosition)),
                                      local)) {
    engine::LogError("failed to convert worldPosition to canvas space. worldPosition: " +
                     VectorText(worldPosition));
    // Cleared again so that the origin is returned whatever the failed call left in local.
    local = glm::vec2(0.0f);
  }
  // Both failure paths also come through here with local at zero, which is how the rectangle's
  // origin becomes the fallback.
  return glm::vec2(root.transform().TransformPoint(glm::vec3(local, 0.0f)));
}

bool Utils::IsScreenPositionInRectangleBounds(glm::vec2 screenPosition,
                                              const engine::RectTransform& rectangle) {
  return rectangle.ContainsScreenPoint(screenPosition);
}

engine::Rect Utils::GetRect(const engine::RectTransform& rectangle) {
  const glm::vec3 scale = rectangle.transform().lossyScale();
  const glm::vec2 size = rectangle.rect().size() * glm::vec2(scale);
  const glm::vec3 position = rectangle.transform().position();
  const glm::vec2 pivot = rectangle.pivot();
  const float screenHeight =
      static_cast<float>(rectangle.scene().GetSystem<engine::Screen>().height());
  // The position marks the pivot, so the part of the size left of it and above it is taken off.
  // With height 1000, position (300, 200), size 100 by 50 and pivot (0.5, 0.5), x is 300 - 50 =
  // 250 and y is 1000 - 200 - 25 = 775.
  return {position.x - size.x * pivot.x, screenHeight - position.y - size.y * (1.0f - pivot.y),
          size.x, size.y};
}

}  // namespace EngineHelpers
