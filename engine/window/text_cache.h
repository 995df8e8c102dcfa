#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/core/result.h"
#include "engine/window/font_face.h"
#include "engine/window/texture.h"

namespace engine {

// A main font and its fallbacks at every pixel size asked for, regular and bold, and the strings
// drawn with them as textures. Each character comes from the main font when it has it, else from
// the first fallback that does, else from the main font's missing-glyph box. Glyphs are
// rasterised white so that the colour and the fade come from the vertex colour: a text fading
// out or changing colour keeps its texture. Strings not drawn for a few seconds are dropped, so
// counters that change every frame do not pile up.
class TextCache {
 public:
  // Fails when the main font cannot be opened. A fallback that cannot be opened is reported
  // once and left out: its characters then show as the main font's boxes.
  static Result<std::unique_ptr<TextCache>> Open(
      const std::filesystem::path& fontFile,
      const std::vector<std::filesystem::path>& fallbackFontFiles = {});
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  float Measure(std::string_view text, int pixelSize, bool bold);
  int LineHeight(int pixelSize);
  // Null for an empty string or one the fonts cannot draw. A string drawn from several fonts
  // is one texture with every piece on the tallest font's baseline.
  const Texture* Rasterise(std::string_view text, int pixelSize, bool bold);
  // Ages the cache by one frame.
  void EndFrame();

  size_t cachedStrings() const { return strings_.size(); }

 private:
  // A stretch of a string drawn by one font, re-encoded so that malformed bytes are U+FFFD.
  struct FontRun {
    size_t face = 0;  // index into fontFiles_
    std::string text;
  };

  TextCache() = default;
  // Null when the file cannot be opened at that size; `fontError_` then says why.
  const FontFace* Font(size_t face, int pixelSize, bool bold);
  size_t FaceFor(char32_t codePoint, int pixelSize, bool bold);
  std::vector<FontRun> SplitByFont(std::string_view text, int pixelSize, bool bold);
  Texture Compose(const std::vector<FontRun>& runs, int pixelSize, bool bold);

  struct Entry {
    Texture texture;
    int64_t lastUsed = 0;
  };

  std::vector<std::filesystem::path> fontFiles_;  // the main font first
  std::map<std::tuple<size_t, int, bool>, std::unique_ptr<FontFace>> fonts_;
  std::string fontError_;
  std::unordered_map<std::string, Entry> strings_;
  int64_t frame_ = 0;
};

}  // namespace engine
