/*
 * Uploads pixels as a GL texture and owns its id. Moving hands the id on and leaves 0 behind,
 * which the destructor and move assignment take as nothing to delete, so an id is released once.
 */
#include "engine/window/texture.h"

#include <cstring>
#include <utility>
#include <vector>

namespace engine {

Texture Texture::FromRgba(const uint8_t* rgba, int width, int height, TextureWrap wrap,
                          bool mipmaps) {
  const size_t rowBytes = static_cast<size_t>(width) * 4;
  // Rows are copied in reverse order: of three rows, row 0 lands in row 2.
  std::vector<uint8_t> flipped(rowBytes * static_cast<size_t>(height));
  for (int row = 0; row < height; ++row)
    std::memcpy(flipped.data() + rowBytes * static_cast<size_t>(height - 1 - row),
                rgba + rowBytes * static_cast<size_t>(row), rowBytes);

  Texture texture;
  texture.width_ = width;
  texture.height_ = height;
  glGenTextures(1, &texture.id_);
  // The texture stays bound to the active unit after this function returns.
  glBindTexture(GL_TEXTURE_2D, texture.id_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               flipped.data());
  const GLint wrapMode = wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapMode);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapMode);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  if (mipmaps) {
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  } else {
    // The default minifying filter expects mipmaps, so a texture without them would be incomplete
    // if this were not set.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  }
  return texture;
}

Texture::~Texture() {
  if (id_) glDeleteTextures(1, &id_);
}

// The source keeps its width and height; only an id of 0 marks it as empty.
Texture::Texture(Texture&& other) noexcept
    : id_(std::exchange(other.id_, 0)), width_(other.width_), height_(other.height_) {}

Texture& Texture::operator=(Texture&& other) noexcept {
  if (this != &other) {
    if (id_) glDeleteTextures(1, &id_);
    id_ = std::exchange(other.id_, 0);
    width_ = other.width_;
    height_ = other.height_;
  }
  return *this;
}

}  // namespace engine
