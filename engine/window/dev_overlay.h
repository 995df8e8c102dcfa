#pragma once

#include <array>
#include <memory>

#include <SDL.h>

#include "engine/core/result.h"

namespace engine {

class Application;

// The developer overlay (Dear ImGui): frame times as a graph and the scene tree with each
// object's active flags and components. It shows the state at the start of the frame it is
// built in and changes nothing.
class DevOverlay {
 public:
  // Needs the window's GL context current.
  static Result<std::unique_ptr<DevOverlay>> Create(SDL_Window* window, SDL_GLContext context);
  ~DevOverlay();
  DevOverlay(const DevOverlay&) = delete;
  DevOverlay& operator=(const DevOverlay&) = delete;

  // Passes the event to the overlay; true when the overlay wants it for itself (the pointer
  // is over one of its panels, or it is typing). Releases always go on to the game, so a press
  // that began in the game ends there.
  bool Capture(const SDL_Event& event);
  void RecordFrameTime(float milliseconds);
  // Lays out this frame's overlay; Render draws it into the bound framebuffer.
  void Build(Application& app);
  void Render();

 private:
  DevOverlay() = default;

  static constexpr int kHistory = 240;
  std::array<float, kHistory> frameTimes_{};
  int nextFrame_ = 0;
  int recorded_ = 0;
  bool built_ = false;
};

}  // namespace engine
