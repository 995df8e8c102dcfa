#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/result.h"

namespace engine {

// A captured frame: RGBA bytes, rows from the top of the picture down, as image files keep
// them.
struct FramePixels {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;

  // The pixel at column x and row y counted from the top.
  Color At(int x, int y) const;
  // The pixel at a screen point of the engine (origin bottom-left, y up).
  Color AtScreenPoint(float x, float y) const;
};

// Reads the colour buffer of a framebuffer (0 for the window's) of that size. Needs a current
// GL context.
FramePixels ReadFramebuffer(unsigned int framebuffer, int width, int height);

// Writes the pixels as a PNG file; the error names the file.
Status WritePng(const FramePixels& pixels, const std::filesystem::path& path);

}  // namespace engine
