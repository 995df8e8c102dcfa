/*
 * Loads images by name on first use and hands out references to the kept textures. MaterialTexture
 * and Sprite differ in folder, cache, wrapping and mipmaps, and both go through Find, which checks
 * the cache, tries the candidate files and logs a failure. References stay valid for the library's
 * lifetime, as entries are not erased and the maps do not move their elements.
 */
#include "engine/window/texture_library.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include <stb_image.h>

#include "engine/core/log.h"
#include "engine/storage/data_folder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

Texture MakeSpot() {
  constexpr int kSize = 32;
  std::vector<uint8_t> pixels(kSize * kSize * 4, 255);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      // Maps pixel centres to -1..1, so column 0 gives -0.96875 and column 31 gives 0.96875,
      // symmetric about the middle.
      const float dx = (static_cast<float>(x) + 0.5f) / kSize * 2.0f - 1.0f;
      const float dy = (static_cast<float>(y) + 0.5f) / kSize * 2.0f - 1.0f;
      const float falloff = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
      // Only alpha varies, so a tint keeps its colour. Squaring softens the edge: halfway out, 0.5
      // becomes 0.25 and alpha 64.
      pixels[static_cast<size_t>(y * kSize + x) * 4 + 3] =
          static_cast<uint8_t>(std::lround(255.0f * falloff * falloff));
    }
  }
  return Texture::FromRgba(pixels.data(), kSize, kSize, TextureWrap::Clamp, false);
}

// The candidate files for an asset name: as given when it has an image extension, else with
// each extension the library reads.
std::vector<std::string> CandidateFiles(std::string_view name) {
  const std::string file(name);
  const std::string extension = fs::path(file).extension().string();
  // Other dots stay part of the name: "wall.v2" tries wall.v2.png, then wall.v2.jpg.
  if (extension == ".png" || extension == ".jpg" || extension == ".jpeg") return {file};
  return {file + ".png", file + ".jpg"};
}

}  // namespace

TextureLibrary::TextureLibrary(std::filesystem::path assetsFolder)
    : assetsFolder_(std::move(assetsFolder)) {
  const std::array<uint8_t, 4> white = {255, 255, 255, 255};
  // White leaves the colour it is multiplied with unchanged.
  white_ = Texture::FromRgba(white.data(), 1, 1, TextureWrap::Repeat, false);
  spot_ = MakeSpot();
}

const Texture& TextureLibrary::MaterialTexture(std::string_view name) {
  if (name.empty()) return white_;
  const Texture* found = Find("textures", name, materialTextures_, TextureWrap::Repeat, true);
  return found ? *found : white_;
}

const Texture& TextureLibrary::Sprite(std::string_view name) {
  if (name.empty()) return white_;
  const Texture* found = Find("sprites", name, sprites_, TextureWrap::Clamp, false);
  return found ? *found : white_;
}

const Texture* TextureLibrary::Find(std::string_view kind, std::string_view name,
                                    std::unordered_map<std::string, Texture>& cache,
                                    TextureWrap wrap, bool mipmaps) {
  const std::string key(name);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second.id() ? &it->second : nullptr;

  // A failed name stays in the cache as an empty texture, so it is reported only once.
  Texture& slot = cache[key];
  const fs::path folder = assetsFolder_ / kind;
  std::string reason = "no such file";
  // Until a file is found, the warning names the first candidate.
  fs::path tried = folder / CandidateFiles(name).front();
  for (const std::string& candidate : CandidateFiles(name)) {
    Result<fs::path> file = ResolveInside(folder, candidate);
    if (!file) {
      reason = file.error();
      break;
    }
    std::error_code error;
    // The overload with an error code does not throw; a path that cannot be checked counts as
    // absent and the next candidate is tried.
    if (!fs::is_regular_file(file.value(), error)) continue;
    tried = file.value();
    int width = 0;
    int height = 0;
    int channels = 0;
    // The final 4 forces four channels, which FromRgba relies on for its row size; `channels`
    // receives the file's own count.
    stbi_uc* pixels = stbi_load(file.value().c_str(), &width, &height, &channels, 4);
    if (!pixels) {
      reason = std::string("not a readable image: ") + stbi_failure_reason();
      // A file that exists but cannot be decoded ends the search, so a broken .png does not fall
      // through to a .jpg.
      break;
    }
    slot = Texture::FromRgba(pixels, width, height, wrap, mipmaps);
    // FromRgba has made its own copy, so the decoded pixels can go.
    stbi_image_free(pixels);
    return &slot;
  }
  LogWarning(std::string(kind == "sprites" ? "sprite '" : "texture '") + key + "' (" +
             tried.string() + "): " + reason + "; drawn " +
             (kind == "sprites" ? "as a plain rectangle" : "white"));
  return nullptr;
}

}  // namespace engine
