#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/window/texture.h"

namespace engine {

// Textures by asset name, read from image files on first use and kept. Material textures come
// from `<assets>/textures/<name>.png` (or .jpg), user-interface sprites from
// `<assets>/sprites/<name>.png`. A name with no readable file is logged once, naming the file
// and the reason, and then draws as white (materials) or as a plain rectangle (sprites).
class TextureLibrary {
 public:
  explicit TextureLibrary(std::filesystem::path assetsFolder);

  const Texture& white() const { return white_; }
  // A soft round spot, the default look of a particle.
  const Texture& spot() const { return spot_; }
  // The material texture, or white.
  const Texture& MaterialTexture(std::string_view name);
  // The sprite, or white (its image draws as a plain rectangle of its colour).
  const Texture& Sprite(std::string_view name);

 private:
  // Null when the file is missing or unreadable.
  const Texture* Find(std::string_view kind, std::string_view name,
                      std::unordered_map<std::string, Texture>& cache, TextureWrap wrap,
                      bool mipmaps);

  std::filesystem::path assetsFolder_;
  Texture white_;
  Texture spot_;
  std::unordered_map<std::string, Texture> materialTextures_;
  std::unordered_map<std::string, Texture> sprites_;
};

}  // namespace engine
