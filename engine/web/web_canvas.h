#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/result.h"
#include "engine/platform/screen.h"
#include "engine/web/touch_feed.h"
#include "engine/window/gl_renderer.h"

namespace engine {

class Application;
class Haptics;

struct WebCanvasOptions {
  // The page's canvas, as a CSS selector.
  std::string selector = "#canvas";
  // Pixels per CSS pixel at most: a phone's 3x screen is drawn at 2x, which looks the same at
  // arm's length and costs half the pixels.
  double maxPixelRatio = 2.0;
  RendererOptions renderer;
};

// The browser front end: the page's canvas with a WebGL 2 context and the renderer drawing into
// it. A frame, driven by the browser (emscripten_set_main_loop):
//
//   canvas->PumpEvents(app);
//   app.RunFrame();
//   canvas->renderer().Draw(app.scene());
//   canvas->Present(app);
//
// PumpEvents hands the application what arrived since the last frame, as the desktop window
// does: the canvas's pixel size and its pixels per CSS pixel to the Screen (the page lays the
// canvas out; its drawing buffer follows) with the screen's safe-area insets
// (env(safe-area-inset-*) of the page, less what the canvas's own margins already keep clear),
// touches and the left mouse button to the Input (see TouchFeed). The game is paused while the
// page is hidden or while the page covers the canvas (Module.gameCovered, the "turn your phone"
// notice of a phone held sideways): the pause listener hears it, hidden at once (a hidden page
// gets no more frames), the rest at the next frame. Present also honours the Screen's keep-awake
// wish with a screen Wake Lock while the game runs, and plays the game's haptics through
// navigator.vibrate where the browser has it.
class WebCanvas {
 public:
  // Fails, saying why, when the canvas has no WebGL 2 or the renderer cannot be made.
  static Result<std::unique_ptr<WebCanvas>> Open(const WebCanvasOptions& options);
  ~WebCanvas();
  WebCanvas(const WebCanvas&) = delete;
  WebCanvas& operator=(const WebCanvas&) = delete;

  void PumpEvents(Application& app);
  void Present(Application& app);
  GLRenderer& renderer() { return *renderer_; }
  glm::ivec2 drawableSize() const { return drawable_; }
  bool paused() const { return hidden_ || covered_; }
  // Why the game is paused, for the log: "the page is hidden", "the page covers the game".
  const char* pauseReason() const;
  // Told when the game should pause (true) or go on (false).
  void SetPauseListener(std::function<void(bool paused)> listener) {
    pauseListener_ = std::move(listener);
  }

 private:
  struct PageEvent {
    enum class Kind { Down, Move, Up, Cancel, Shown } kind;
    long identifier = 0;
    glm::vec2 cssPoint{0.0f};
  };
  WebCanvas() = default;
  void Queue(PageEvent event) { events_.push_back(event); }
  void FollowLayout();
  void FollowSafeArea(Screen& screen);
  void SetPaused(bool hidden, bool covered);
  void KeepAwake(bool wanted);
  void PlayHaptics(const Haptics& haptics);
  glm::vec2 ToPixels(glm::vec2 cssPoint) const;
  static int OnTouch(int type, const void* event, void* self);
  static int OnMouse(int type, const void* event, void* self);
  static int OnVisibility(int type, const void* event, void* self);

  WebCanvasOptions options_;
  int context_ = 0;
  std::unique_ptr<GLRenderer> renderer_;
  TouchFeed touches_;
  std::vector<PageEvent> events_;
  glm::dvec2 cssSize_{1.0};
  glm::ivec2 drawable_{1};
  bool mouseDown_ = false;
  bool hidden_ = false;
  bool covered_ = false;
  bool keptAwake_ = false;
  SafeInsets safeInsets_;
  int64_t hapticsPlayed_ = 0;
  std::function<void(bool)> pauseListener_;
};

}  // namespace engine
