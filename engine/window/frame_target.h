#pragma once

#include "engine/window/gl_api.h"
#include <glm/glm.hpp>

namespace engine {

// The framebuffer a frame is drawn into: RGBA colour and a depth buffer at the screen size.
// Keeping the frame apart from the window lets a capture read exactly the game's picture
// (without the developer overlay) at the size the game asked for, whatever the window system
// does with its own buffers.
class FrameTarget {
 public:
  FrameTarget() = default;
  ~FrameTarget();
  FrameTarget(const FrameTarget&) = delete;
  FrameTarget& operator=(const FrameTarget&) = delete;

  // Reallocates the buffers when the size changes.
  void Resize(glm::ivec2 size);
  // Binds it for drawing over its whole size.
  void Bind() const;
  GLuint framebuffer() const { return framebuffer_; }
  glm::ivec2 size() const { return size_; }

 private:
  void Release();

  GLuint framebuffer_ = 0;
  GLuint color_ = 0;
  GLuint depth_ = 0;
  glm::ivec2 size_{0};
};

}  // namespace engine
