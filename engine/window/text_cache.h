#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include <SDL_ttf.h>

#include "engine/core/result.h"
#include "engine/window/texture.h"

namespace engine {

// One font file at every pixel size asked for, regular and bold, and the strings drawn with it
// as textures. Glyphs are rasterised white so that the colour and the fade come from the vertex
// colour: a text fading out or changing colour keeps its texture. Strings not drawn for a few
// seconds are dropped, so counters that change every frame do not pile up.
class TextCache {
 public:
  static Result<std::unique_ptr<TextCache>> Open(const std::filesystem::path& fontFile);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  float Measure(std::string_view text, int pixelSize, bool bold);
  int LineHeight(int pixelSize);
  // Null for an empty string or one the font cannot draw.
  const Texture* Rasterise(std::string_view text, int pixelSize, bool bold);
  // Ages the cache by one frame.
  void EndFrame();

  size_t cachedStrings() const { return strings_.size(); }

 private:
  explicit TextCache(std::filesystem::path fontFile) : fontFile_(std::move(fontFile)) {}
  TTF_Font* Font(int pixelSize, bool bold);

  struct Entry {
    Texture texture;
    int64_t lastUsed = 0;
  };

  std::filesystem::path fontFile_;
  std::map<std::pair<int, bool>, TTF_Font*> fonts_;
  std::unordered_map<std::string, Entry> strings_;
  int64_t frame_ = 0;
};

}  // namespace engine
