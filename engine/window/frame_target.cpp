/*
 * Owns an offscreen framebuffer with its colour and depth renderbuffers, which Resize frees and
 * creates anew when the size differs, so the GL context must be current there and on destruction.
 */
#include "engine/window/frame_target.h"

namespace engine {

FrameTarget::~FrameTarget() {
  Release();
}

void FrameTarget::Release() {
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (color_) glDeleteRenderbuffers(1, &color_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  // Zeroed names let Release run again without deleting anything twice.
  framebuffer_ = color_ = depth_ = 0;
  size_ = glm::ivec2(0);
}

void FrameTarget::Resize(glm::ivec2 size) {
  // The size starts at zero, so the framebuffer is checked too: a first Resize to 0x0 still
  // creates one.
  if (framebuffer_ && size == size_) return;
  Release();
  size_ = size;
  glGenRenderbuffers(1, &color_);
  glBindRenderbuffer(GL_RENDERBUFFER, color_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
}

void FrameTarget::Bind() const {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, size_.x, size_.y);
}

}  // namespace engine
