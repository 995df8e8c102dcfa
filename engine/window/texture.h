#pragma once

#include <cstdint>

#include "engine/window/gl_api.h"

namespace engine {

enum class TextureWrap { Repeat, Clamp };

// An RGBA texture on the GPU. It moves but never copies; the GL context must be current when
// it is made and destroyed.
class Texture {
 public:
  Texture() = default;
  // `rgba` holds rows from the top of the image down, as image files and fonts give them. The
  // texture stores the bottom row first, so v = 0 is the bottom of the image.
  static Texture FromRgba(const uint8_t* rgba, int width, int height, TextureWrap wrap,
                          bool mipmaps);
  ~Texture();
  Texture(Texture&& other) noexcept;
  Texture& operator=(Texture&& other) noexcept;
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  GLuint id() const { return id_; }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  GLuint id_ = 0;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace engine
