#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/result.h"

namespace engine {

// White glyphs on transparent pixels, rows from the top down.
struct GlyphImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
};

// One font file at one pixel size (the em square, as SDL_ttf sizes fonts at 72 dpi), regular or
// bold. The desktop build rasterises with SDL_ttf (font_face_sdl.cpp), the browser build with
// stb_truetype (font_face_stb.cpp); the text cache above them is the same.
class FontFace {
 public:
  // Fails, saying why, when the file cannot be read as a font.
  static Result<std::unique_ptr<FontFace>> Open(const std::filesystem::path& file, int pixelSize,
                                                bool bold);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  bool HasGlyph(char32_t codePoint) const;
  // The advance of a UTF-8 string in pixels; negative when it cannot be measured.
  int Width(const std::string& utf8) const;
  int LineSkip() const;
  // Above the baseline, and below it as a negative number.
  int Ascent() const;
  int Descent() const;
  // The string drawn over the font's whole height; empty (with a warning) when it cannot be.
  GlyphImage Render(const std::string& utf8) const;

 private:
  struct Impl;
  explicit FontFace(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
