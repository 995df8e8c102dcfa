#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/anim/component_list.h"
#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/enum_table.h"
#include "engine/core/ray.h"
#include "engine/core/scene_system.h"
#include "engine/core/type_registry.h"

namespace engine {

class Scene;

// What a camera draws behind everything else.
enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };
ENGINE_ENUM(CameraClearFlags, Skybox, SolidColor, Depth, Nothing)

// A perspective view from its object along +Z, with +Y up and +X to the right, as the authored
// data has it. The matrices follow OpenGL: worldToCameraMatrix turns the camera's forward into
// -Z of a right-handed view space and projectionMatrix maps that to clip space with depth from
// -1 at the near plane to 1 at the far plane, so a GL renderer uses them as they are. The
// camera object's scale does not affect the view.
//
// Screen points are pixels of the engine's Screen with the origin at the bottom-left corner;
// their z is the distance in front of the camera along its view axis (negative behind it).
// Viewport points are the same with x and y from 0 to 1.
class Camera : public Component {
  ENGINE_TYPE(Camera);

  static constexpr const char* kMainCameraTag = "MainCamera";

  // The first camera enabled on an active object tagged "MainCamera", in the order they were
  // enabled; null when there is none.
  static Camera* Main(Scene& scene);

  // Vertical field of view in degrees, kept between 0.01 and 179.
  float fieldOfView() const { return fieldOfView_; }
  void SetFieldOfView(float degrees);
  float nearClipPlane() const { return nearClipPlane_; }
  void SetNearClipPlane(float distance) { nearClipPlane_ = distance; }
  float farClipPlane() const { return farClipPlane_; }
  void SetFarClipPlane(float distance) { farClipPlane_ = distance; }
  // Width over height: the screen's unless set; ResetAspect follows the screen again.
  float aspect() const;
  void SetAspect(float aspect) { aspect_ = aspect; }
  void ResetAspect() { aspect_ = 0.0f; }
  // The part of the screen the camera draws into, in viewport units of the whole screen: the
  // x and y of its bottom-left corner, its width and height. The whole screen by default; a
  // smaller one makes a picture-in-picture (a showcase inside a window of a menu). Screen
  // points stay pixels of the whole screen.
  glm::vec4 rect() const { return rect_; }
  void SetRect(glm::vec4 rect) { rect_ = rect; }
  // The pixels the camera draws into.
  int pixelWidth() const;
  int pixelHeight() const;

  CameraClearFlags clearFlags() const { return clearFlags_; }
  void SetClearFlags(CameraClearFlags flags) { clearFlags_ = flags; }
  Color backgroundColor() const { return backgroundColor_; }
  void SetBackgroundColor(Color color) { backgroundColor_ = color; }
  // The layers drawn, one bit per layer.
  uint32_t cullingMask() const { return cullingMask_; }
  void SetCullingMask(uint32_t mask) { cullingMask_ = mask; }
  // Cameras are drawn in increasing depth, later ones over earlier ones.
  float depth() const { return depth_; }
  void SetDepth(float depth) { depth_ = depth; }

  glm::mat4 projectionMatrix() const;
  glm::mat4 worldToCameraMatrix() const;
  glm::mat4 cameraToWorldMatrix() const;

  // The ray from the near plane through the screen point, heading away from the camera.
  Ray ScreenPointToRay(glm::vec2 screenPoint) const;
  Ray ScreenPointToRay(glm::vec3 screenPoint) const {
    return ScreenPointToRay(glm::vec2(screenPoint));
  }
  Ray ViewportPointToRay(glm::vec2 viewportPoint) const;
  glm::vec3 WorldToScreenPoint(glm::vec3 worldPoint) const;
  glm::vec3 ScreenToWorldPoint(glm::vec3 screenPoint) const;
  glm::vec3 WorldToViewportPoint(glm::vec3 worldPoint) const;
  glm::vec3 ViewportToWorldPoint(glm::vec3 viewportPoint) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  // Pixels of the screen to and from the camera's viewport.
  glm::vec2 ScreenToViewport(glm::vec2 screenPoint) const;
  glm::vec2 ViewportToScreen(glm::vec2 viewportPoint) const;
  // The view-space point (camera looking down -Z) that a viewport point at `distance` names.
  glm::vec3 ViewportToView(glm::vec2 viewport, float distance) const;
  float TanHalfFieldOfView() const;

  float fieldOfView_ = 60.0f;
  float nearClipPlane_ = 0.3f;
  float farClipPlane_ = 1000.0f;
  float aspect_ = 0.0f;  // 0 follows the screen
  glm::vec4 rect_{0.0f, 0.0f, 1.0f, 1.0f};
  CameraClearFlags clearFlags_ = CameraClearFlags::Skybox;
  Color backgroundColor_{0.19f, 0.3f, 0.47f, 1.0f};
  uint32_t cullingMask_ = 0xFFFFFFFFu;
  float depth_ = 0.0f;
};
ENGINE_REGISTER(Camera)

// The enabled cameras of a scene, for Camera::Main and for the renderer.
class Cameras : public SceneSystem {
 public:
  explicit Cameras(Scene&) {}

  void Add(Camera& camera) { cameras_.Add(camera); }
  void Remove(Camera& camera) { cameras_.Remove(camera); }
  // In the order they were enabled.
  std::vector<Camera*> all() const { return cameras_.Snapshot(); }
  // Sorted by depth, the order the renderer draws them in; equal depths keep enabling order.
  std::vector<Camera*> InDrawOrder() const;
  Camera* main() const;

 private:
  ComponentList<Camera> cameras_;
};

}  // namespace engine
