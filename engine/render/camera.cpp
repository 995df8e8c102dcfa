/*
 * Converts points and rays between world, viewport and screen space for a perspective camera, and
 * looks up a scene's cameras. The screen methods scale pixels to or from the 0 to 1 viewport and
 * leave the rest to the viewport methods. In both spaces z is the distance along the camera's
 * forward axis, so a point converted out and back keeps its depth. Cameras join the Cameras list
 * when enabled and leave it when disabled, and main and the draw order work from that list.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/platform/screen.h"

namespace engine {
namespace {

// The camera's view space has +Z behind the camera; the engine's objects look along +Z.
constexpr glm::vec3 kFlipZ(1.0f, 1.0f, -1.0f);

// OnEnable has normally created the Screen already; the fallback serves a camera that is asked
// before it was ever enabled.
const Screen& ScreenOf(Scene& scene) {
  if (const Screen* screen = scene.FindSystem<Screen>()) return *screen;
  return scene.GetSystem<Screen>();
}

}  // namespace

Camera* Camera::Main(Scene& scene) {
  // Null when no camera was ever enabled or none in the list has the main tag.
  const Cameras* cameras = scene.FindSystem<Cameras>();
  return cameras ? cameras->main() : nullptr;
}

void Camera::OnEnable() {
  // Made now rather than at the first conversion, which may come from inside another system's
  // walk.
  scene().GetSystem<Screen>();
  scene().GetSystem<Cameras>().Add(*this);
}

void Camera::OnDisable() {
  if (auto* cameras = scene().FindSystem<Cameras>()) cameras->Remove(*this);
}

void Camera::SetFieldOfView(float degrees) {
  // Stays clear of 0 and 180 degrees, where the tangent of the half angle is zero or unbounded.
  fieldOfView_ = std::clamp(degrees, 0.01f, 179.0f);
}

float Camera::aspect() const {
  // A positive aspect_ overrides the screen; otherwise a 540 by 960 screen gives 0.5625.
  if (aspect_ > 0.0f) return aspect_;
  return ScreenOf(scene()).aspect();
}

int Camera::pixelWidth() const {
  return ScreenOf(scene()).width();
}

int Camera::pixelHeight() const {
  return ScreenOf(scene()).height();
}

float Camera::TanHalfFieldOfView() const {
  // Clamped again because Reflect exposes fieldOfView_ directly, past SetFieldOfView. At 90
  // degrees the result is 1.
  return std::tan(glm::radians(std::clamp(fieldOfView_, 0.01f, 179.0f)) * 0.5f);
}

glm::mat4 Camera::projectionMatrix() const {
  return glm::perspectiveRH_NO(glm::radians(std::clamp(fieldOfView_, 0.01f, 179.0f)), aspect(),
                               nearClipPlane_, farClipPlane_);
}

glm::mat4 Camera::cameraToWorldMatrix() const {
  const Transform& view = transform();
  // Position and rotation only: the object's scale is left out, so it cannot distort the view.
  const glm::mat4 placed =
      glm::translate(glm::mat4(1.0f), view.position()) * glm::mat4_cast(view.rotation());
  return glm::scale(placed, kFlipZ);
}

glm::mat4 Camera::worldToCameraMatrix() const {
  const Transform& view = transform();
  // The inverse of cameraToWorldMatrix, with its factors inverted in reverse order. The flip is
  // its own inverse, and the conjugate inverts a unit quaternion. A change to one matrix needs its
  // match in the other.
  return glm::scale(glm::mat4(1.0f), kFlipZ) * glm::mat4_cast(glm::conjugate(view.rotation())) *
         glm::translate(glm::mat4(1.0f), -view.position());
}

glm::vec3 Camera::ViewportToView(glm::vec2 viewport, float distance) const {
  // Maps 0..1 to -1..1, so (0.75, 0.5) becomes (0.5, 0). With a 90 degree field of view, aspect 2
  // and distance 10 the result is (10, 0, -10).
  const glm::vec2 ndc = viewport * 2.0f - 1.0f;
  const float tanHalf = TanHalfFieldOfView();
  return glm::vec3(ndc.x * tanHalf * aspect() * distance, ndc.y * tanHalf * distance, -distance);
}

glm::vec3 Camera::ViewportToWorldPoint(glm::vec3 viewportPoint) const {
  const glm::vec3 view = ViewportToView(glm::vec2(viewportPoint), viewportPoint.z);
  return glm::vec3(cameraToWorldMatrix() * glm::vec4(view, 1.0f));
}

glm::vec3 Camera::WorldToViewportPoint(glm::vec3 worldPoint) const {
  const glm::vec3 view = glm::vec3(worldToCameraMatrix() * glm::vec4(worldPoint, 1.0f));
  // Negative for a point behind the camera. It is returned as z, and callers need its sign,
  // because such a point still gets x and y, mirrored by the division.
  float distance = -view.z;
  // A point in the camera's own plane has no image; keep the result finite.
  const float divisor = std::fabs(distance) < 1e-20f ? std::copysign(1e-20f, distance) : distance;
  const float tanHalf = TanHalfFieldOfView();
  const glm::vec2 ndc(view.x / (divisor * tanHalf * aspect()), view.y / (divisor * tanHalf));
  return glm::vec3(ndc * 0.5f + 0.5f, distance);
}

glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 screenPoint) const {
  const glm::vec2 size(static_cast<float>(pixelWidth()), static_cast<float>(pixelHeight()));
  // z passes through undivided, being a distance and not pixels.
  return ViewportToWorldPoint(glm::vec3(glm::vec2(screenPoint) / size, screenPoint.z));
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 worldPoint) const {
  const glm::vec2 size(static_cast<float>(pixelWidth()), static_cast<float>(pixelHeight()));
  const glm::vec3 viewport = WorldToViewportPoint(worldPoint);
  return glm::vec3(glm::vec2(viewport) * size, viewport.z);
}

Ray Camera::ViewportPointToRay(glm::vec2 viewportPoint) const {
  const Transform& view = transform();
  // The flip turns view space into the object's space, where z is now exactly 1. Scaling by
  // nearClipPlane_ therefore puts the origin on the near plane even for slanted rays; normalizing
  // first would pull it closer than that.
  const glm::vec3 along = ViewportToView(viewportPoint, 1.0f) * kFlipZ;
  Ray ray;
  ray.origin = view.position() + view.rotation() * (along * nearClipPlane_);
  ray.direction = glm::normalize(view.rotation() * along);
  return ray;
}

Ray Camera::ScreenPointToRay(glm::vec2 screenPoint) const {
  const glm::vec2 size(static_cast<float>(pixelWidth()), static_cast<float>(pixelHeight()));
  return ViewportPointToRay(screenPoint / size);
}

std::vector<Camera*> Cameras::InDrawOrder() const {
  std::vector<Camera*> ordered = cameras_.Snapshot();
  // Stable, so cameras of equal depth keep their order from the snapshot instead of swapping
  // between frames.
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
  return ordered;
}

Camera* Cameras::main() const {
  // The tag is tested on each call and nothing is cached, so retagging an object counts from the
  // next lookup.
  return cameras_.FindIf(
      [](const Camera& camera) { return camera.gameObject().CompareTag(Camera::kMainCameraTag); });
}

}  // namespace engine

namespace engine {

void Camera::Reflect(::engine::TypeBuilder<Camera>& type) {
  type.Field("fieldOfView", &Camera::fieldOfView_)
      .Field("nearClipPlane", &Camera::nearClipPlane_)
      .Field("farClipPlane", &Camera::farClipPlane_)
      .Field("aspect", &Camera::aspect_)
      .Field("clearFlags", &Camera::clearFlags_)
      .Field("backgroundColor", &Camera::backgroundColor_)
      .Field("cullingMask", &Camera::cullingMask_)
      .Field("depth", &Camera::depth_);
}

}  // namespace engine
