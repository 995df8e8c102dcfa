/*
 * Converts points between world, viewport and screen, and builds the matrices and rays for a
 * camera. Viewport coordinates run from 0 to 1 across the camera's rect, which is itself a
 * fraction of the screen; the third component of a point is its distance along the view direction.
 * Screen conversions go through the viewport ones, which share ViewportToView, TanHalfFieldOfView
 * and aspect, so a change to any of those shifts them together. Enabled cameras register with the
 * scene's Cameras, where the main one and the draw order are found.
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

const Screen& ScreenOf(Scene& scene) {
  if (const Screen* screen = scene.FindSystem<Screen>()) return *screen;
  return scene.GetSystem<Screen>();
}

}  // namespace

Camera* Camera::Main(Scene& scene) {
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
  fieldOfView_ = std::clamp(degrees, 0.01f, 179.0f);
}

// An aspect above zero overrides the computed one. Otherwise the screen's is scaled by the rect's
// shape: a 16:9 screen with a rect of half width and full height gives 1.78 * 0.5, about 0.89. The
// floor on the height avoids dividing by zero.
float Camera::aspect() const {
  if (aspect_ > 0.0f) return aspect_;
  const float height = std::max(rect_.w, 1e-6f);
  return ScreenOf(scene()).aspect() * rect_.z / height;
}

int Camera::pixelWidth() const {
  return static_cast<int>(std::lround(ScreenOf(scene()).width() * rect_.z));
}

int Camera::pixelHeight() const {
  return static_cast<int>(std::lround(ScreenOf(scene()).height() * rect_.w));
}

// Subtracts the rect's corner in pixels, then divides by its size. On a 1920 wide screen with a
// rect starting at 0.5 and 0.5 wide, x 1440 gives (1440 - 960) / 960 = 0.5.
glm::vec2 Camera::ScreenToViewport(glm::vec2 screenPoint) const {
  const Screen& screen = ScreenOf(scene());
  const glm::vec2 size(static_cast<float>(screen.width()), static_cast<float>(screen.height()));
  const glm::vec2 extent = glm::max(glm::vec2(rect_.z, rect_.w) * size, glm::vec2(1e-6f));
  return (screenPoint - glm::vec2(rect_.x, rect_.y) * size) / extent;
}

glm::vec2 Camera::ViewportToScreen(glm::vec2 viewportPoint) const {
  const Screen& screen = ScreenOf(scene());
  const glm::vec2 size(static_cast<float>(screen.width()), static_cast<float>(screen.height()));
  return (glm::vec2(rect_.x, rect_.y) + viewportPoint * glm::vec2(rect_.z, rect_.w)) * size;
}

float Camera::TanHalfFieldOfView() const {
  // Clamped again because Reflect exposes the field itself, past SetFieldOfView; at 180 degrees
  // the tangent would blow up.
  return std::tan(glm::radians(std::clamp(fieldOfView_, 0.01f, 179.0f)) * 0.5f);
}

glm::mat4 Camera::projectionMatrix() const {
  return glm::perspectiveRH_NO(glm::radians(std::clamp(fieldOfView_, 0.01f, 179.0f)), aspect(),
                               nearClipPlane_, farClipPlane_);
}

glm::mat4 Camera::cameraToWorldMatrix() const {
  const Transform& view = transform();
  const glm::mat4 placed =
      glm::translate(glm::mat4(1.0f), view.position()) * glm::mat4_cast(view.rotation());
  // glm::scale multiplies on the right, so the flip acts on the view-space point before the
  // rotation and translation.
  return glm::scale(placed, kFlipZ);
}

// The inverse of cameraToWorldMatrix, with its steps undone in reverse order: the conjugate
// inverts a unit rotation and the flip is its own inverse. Neither matrix includes the object's
// scale, so keep the two in step.
glm::mat4 Camera::worldToCameraMatrix() const {
  const Transform& view = transform();
  return glm::scale(glm::mat4(1.0f), kFlipZ) * glm::mat4_cast(glm::conjugate(view.rotation())) *
         glm::translate(glm::mat4(1.0f), -view.position());
}

// Maps 0..1 to -1..1 and widens it with the distance; z is negative because view space looks along
// -Z. At 90 degrees and aspect 1, viewport x 0.75 at distance 2 gives 0.5 * 1 * 2 = 1.
glm::vec3 Camera::ViewportToView(glm::vec2 viewport, float distance) const {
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
  float distance = -view.z;
  // A point in the camera's own plane has no image; keep the result finite.
  const float divisor = std::fabs(distance) < 1e-20f ? std::copysign(1e-20f, distance) : distance;
  const float tanHalf = TanHalfFieldOfView();
  const glm::vec2 ndc(view.x / (divisor * tanHalf * aspect()), view.y / (divisor * tanHalf));
  // Returns the true distance, not the adjusted divisor; it is negative for a point behind the
  // camera, which callers need to check since x and y still look valid.
  return glm::vec3(ndc * 0.5f + 0.5f, distance);
}

glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 screenPoint) const {
  return ViewportToWorldPoint(glm::vec3(ScreenToViewport(glm::vec2(screenPoint)), screenPoint.z));
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 worldPoint) const {
  const glm::vec3 viewport = WorldToViewportPoint(worldPoint);
  return glm::vec3(ViewportToScreen(glm::vec2(viewport)), viewport.z);
}

Ray Camera::ViewportPointToRay(glm::vec2 viewportPoint) const {
  const Transform& view = transform();
  const glm::vec3 along = ViewportToView(viewportPoint, 1.0f) * kFlipZ;
  Ray ray;
  // Before normalizing, `along` has a depth of exactly 1, so scaling it by the near distance puts
  // the origin on the near plane even for rays off the centre.
  ray.origin = view.position() + view.rotation() * (along * nearClipPlane_);
  ray.direction = glm::normalize(view.rotation() * along);
  return ray;
}

Ray Camera::ScreenPointToRay(glm::vec2 screenPoint) const {
  return ViewportPointToRay(ScreenToViewport(screenPoint));
}

std::vector<Camera*> Cameras::InDrawOrder() const {
  std::vector<Camera*> ordered = cameras_.Snapshot();
  // A stable sort keeps cameras of equal depth in their snapshot order, so the draw order does not
  // flicker between them.
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
  return ordered;
}

Camera* Cameras::main() const {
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
