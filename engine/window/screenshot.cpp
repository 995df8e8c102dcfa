/*
 * Reads a framebuffer into memory, looks up single pixels and writes the picture as a PNG.
 * ReadFramebuffer flips GL's rows into the top-down order that both lookups and WritePng rely on.
 */
#include "engine/window/screenshot.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/window/gl_api.h"
#include <stb_image_write.h>

#include "engine/storage/atomic_file.h"

namespace engine {

Color FramePixels::At(int x, int y) const {
  // Outside the picture the answer is the clear colour, so callers need no bounds check.
  if (x < 0 || y < 0 || x >= width || y >= height) return Color::Clear();
  const uint8_t* p = rgba.data() + (static_cast<size_t>(y) * width + x) * 4;
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

Color FramePixels::AtScreenPoint(float x, float y) const {
  // With height 600, y = 0 reads row 599. Floor sends -0.5 to -1, outside the picture, where a
  // plain cast would give 0.
  return At(static_cast<int>(std::floor(x)), height - 1 - static_cast<int>(std::floor(y)));
}

FramePixels ReadFramebuffer(unsigned int framebuffer, int width, int height) {
  FramePixels pixels;
  pixels.width = std::max(width, 0);
  pixels.height = std::max(height, 0);
  const size_t rowBytes = static_cast<size_t>(pixels.width) * 4;
  std::vector<uint8_t> bottomUp(rowBytes * pixels.height);
  // This binding and the pack alignment stay changed after the call.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, pixels.width, pixels.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  // GL gives the bottom row first.
  pixels.rgba.resize(bottomUp.size());
  for (int row = 0; row < pixels.height; ++row)
    std::memcpy(pixels.rgba.data() + rowBytes * row,
                bottomUp.data() + rowBytes * (pixels.height - 1 - row), rowBytes);
  return pixels;
}

Status WritePng(const FramePixels& pixels, const std::filesystem::path& path) {
  // The encoder gets a bare pointer and reads width * height * 4 bytes, so the buffer must match:
  // 2 x 3 pixels need 24.
  if (pixels.width <= 0 || pixels.height <= 0 ||
      pixels.rgba.size() != static_cast<size_t>(pixels.width) * pixels.height * 4)
    return Status::Failure("screenshot " + path.string() + ": no frame to write");
  std::string png;
  // The encoder takes a plain function pointer, so the lambda captures nothing and receives the
  // string through the context argument.
  const auto append = [](void* out, void* data, int size) {
    static_cast<std::string*>(out)->append(static_cast<const char*>(data),
                                           static_cast<size_t>(size));
  };
  if (!stbi_write_png_to_func(append, &png, pixels.width, pixels.height, 4, pixels.rgba.data(),
                              pixels.width * 4))
    return Status::Failure("screenshot " + path.string() + ": the image cannot be encoded");
  // Whole or not at all, like every file the game writes; a device or FIFO gets the bytes.
  Status written = WriteFileAtomically(path, png);
  if (!written.ok()) return Status::Failure("screenshot " + written.error());
  return Status();
}

}  // namespace engine
