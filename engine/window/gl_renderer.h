#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/color.h"
#include "engine/core/result.h"
#include "engine/window/screenshot.h"

namespace engine {

class Scene;

struct RendererOptions {
  // Holds textures/<name>.png|jpg for materials and sprites/<name>.png for images.
  std::filesystem::path assetsFolder = "assets";
  std::filesystem::path fontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  // Characters the main font lacks (Chinese, for one) come from the first of these that has
  // them. A file that is missing is reported once and skipped.
  std::vector<std::filesystem::path> fallbackFontFiles = {
      "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"};
  Color ambientLight{0.38f, 0.4f, 0.45f, 1.0f};
  // Drawn when the scene has no enabled camera.
  Color noCameraColor = Color::Black();
};

// The OpenGL 3.3 view of a scene. It only reads the scene and its user interface: every
// enabled camera in depth order, as a phone draws them (clearing as each asks, a skybox to its
// background colour, drawing the layers of its culling mask), with meshes lit by the first
// active directional light (or a light from above) plus ambient, decals and particles; the
// physics colliders as wireframes through the main camera when the debug view is on; then
// every canvas. The frame is drawn at the size of the scene's Screen into a buffer of
// its own, which Present shows in the window and Capture reads back.
class GLRenderer {
 public:
  // Needs a current OpenGL 3.3 core context; it must still be current when the renderer is
  // destroyed. Fails when a shader does not build or the font cannot be opened.
  static Result<std::unique_ptr<GLRenderer>> Create(const RendererOptions& options);
  ~GLRenderer();
  GLRenderer(const GLRenderer&) = delete;
  GLRenderer& operator=(const GLRenderer&) = delete;

  void Draw(Scene& scene);
  // Copies the last frame into the window's framebuffer, stretched to its size.
  void Present(glm::ivec2 windowSize) const;
  // The last frame drawn; empty before the first.
  FramePixels Capture() const;
  Status SaveScreenshot(const std::filesystem::path& path) const;

  bool physicsDebugView() const { return physicsDebugView_; }
  void SetPhysicsDebugView(bool visible) { physicsDebugView_ = visible; }
  glm::ivec2 frameSize() const;
  // Draw calls of the last Draw, scene and user interface together.
  int lastFrameDrawCalls() const { return lastFrameDrawCalls_; }
  // Waits until the GL has drawn everything asked of it, so a benchmark times the drawing.
  void Finish() const;

 private:
  struct Parts;
  explicit GLRenderer(std::unique_ptr<Parts> parts);
  void DrawCameras(Scene& scene);

  std::unique_ptr<Parts> parts_;
  bool physicsDebugView_ = false;
  int lastFrameDrawCalls_ = 0;
};

}  // namespace engine
