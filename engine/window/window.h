#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/result.h"
#include "engine/window/frame_pacer.h"
#include "engine/window/gl_renderer.h"

struct SDL_Window;

namespace engine {

class Application;
class DevOverlay;
class PointerFeed;
class Screen;

struct WindowOptions {
  std::string title = "Graverun";
  // A portrait phone screen by default.
  int width = 540;
  int height = 960;
  // No visible window: SDL's offscreen video driver draws through EGL without any display
  // server. SDL also falls back to it by itself when no display is reachable.
  bool offscreen = false;
  // Where F12 writes screenshots; empty for the working folder.
  std::filesystem::path screenshotFolder;
  RendererOptions renderer;
};

// The desktop front end: a resizable SDL window with an OpenGL 3.3 core context and the
// renderer drawing into it. A frame of the game loop:
//
//   while (window->PumpEvents(app)) {
//     app.RunFrame();
//     window->renderer().Draw(app.scene());
//     window->Swap();
//   }
//
// PumpEvents hands the application what a phone would send: the window's pixel size to the
// Screen, the left mouse button and touches to the Input (see PointerFeed), losing focus or
// being minimised as Pause and coming back as Resume, closing as Quit. It applies the Screen's
// vsync and sleep settings; Swap holds the frame rate to the Screen's target when vsync is off.
// Developer keys: F1 shows the Dear ImGui overlay, F3 the physics colliders, F12 saves a
// screenshot of the next frame.
class Window {
 public:
  // Fails, saying why, when SDL's video, the window, the GL 3.3 context or the renderer cannot
  // be made.
  static Result<std::unique_ptr<Window>> Open(const WindowOptions& options);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Returns false once the application is quitting.
  bool PumpEvents(Application& app);
  // Shows the renderer's frame (and the overlay) and swaps buffers, then waits for the frame
  // rate.
  void Swap();

  GLRenderer& renderer() { return *renderer_; }
  // In SDL's window coordinates, and in pixels (what the Screen gets).
  glm::ivec2 size() const;
  glm::ivec2 drawableSize() const;
  bool overlayVisible() const { return overlayVisible_; }
  // The file the last F12 wrote; empty before.
  const std::filesystem::path& lastScreenshot() const { return lastScreenshot_; }

 private:
  Window();
  bool HandleDeveloperKey(int key);
  void HandleWindowEvent(int event, Application& app);
  void ApplyDisplaySettings(const Screen& screen);
  void SaveScreenshot();

  bool videoStarted_ = false;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  std::unique_ptr<GLRenderer> renderer_;
  std::unique_ptr<DevOverlay> overlay_;
  std::filesystem::path screenshotFolder_;
  std::filesystem::path lastScreenshot_;
  std::unique_ptr<PointerFeed> pointer_;
  FramePacer pacer_;

  bool focused_ = true;
  bool minimized_ = false;
  bool away_ = false;
  bool overlayVisible_ = false;
  bool screenshotPending_ = false;
  std::optional<int> appliedVSync_;
  bool vsyncActive_ = false;
  std::optional<bool> appliedNeverSleep_;
  int targetFrameRate_ = -1;
  std::chrono::steady_clock::time_point lastSwap_{};
};

}  // namespace engine
