#include "engine/window/text_cache.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <SDL.h>

#include "engine/core/log.h"

namespace engine {
namespace {

constexpr int kMinPixelSize = 1;
constexpr int kMaxPixelSize = 512;
constexpr int64_t kKeepFrames = 180;

std::string Key(std::string_view text, int pixelSize, bool bold) {
  std::string key = std::to_string(pixelSize) + (bold ? "b:" : "r:");
  key += text;
  return key;
}

}  // namespace

Result<std::unique_ptr<TextCache>> TextCache::Open(const std::filesystem::path& fontFile) {
  if (TTF_Init() != 0)
    return Result<std::unique_ptr<TextCache>>::Failure(std::string("SDL_ttf does not start: ") +
                                                       TTF_GetError());
  std::unique_ptr<TextCache> cache(new TextCache(fontFile));
  if (!cache->Font(16, false))
    return Result<std::unique_ptr<TextCache>>::Failure("font file " + fontFile.string() + ": " +
                                                       TTF_GetError());
  return cache;
}

TextCache::~TextCache() {
  for (auto& [key, font] : fonts_)
    if (font) TTF_CloseFont(font);
  TTF_Quit();
}

TTF_Font* TextCache::Font(int pixelSize, bool bold) {
  pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
  auto [it, added] = fonts_.try_emplace({pixelSize, bold}, nullptr);
  if (added) {
    it->second = TTF_OpenFont(fontFile_.c_str(), pixelSize);
    if (it->second && bold) TTF_SetFontStyle(it->second, TTF_STYLE_BOLD);
  }
  return it->second;
}

float TextCache::Measure(std::string_view text, int pixelSize, bool bold) {
  TTF_Font* font = Font(pixelSize, bold);
  if (!font || text.empty()) return 0.0f;
  int width = 0;
  int height = 0;
  if (TTF_SizeUTF8(font, std::string(text).c_str(), &width, &height) != 0) return 0.0f;
  return static_cast<float>(width);
}

int TextCache::LineHeight(int pixelSize) {
  TTF_Font* font = Font(pixelSize, false);
  return font ? TTF_FontLineSkip(font) : pixelSize;
}

const Texture* TextCache::Rasterise(std::string_view text, int pixelSize, bool bold) {
  if (text.find_first_not_of(' ') == std::string_view::npos) return nullptr;
  const std::string key = Key(text, pixelSize, bold);
  auto it = strings_.find(key);
  if (it != strings_.end()) {
    it->second.lastUsed = frame_;
    return it->second.texture.id() ? &it->second.texture : nullptr;
  }
  Entry& entry = strings_[key];
  entry.lastUsed = frame_;
  TTF_Font* font = Font(pixelSize, bold);
  if (!font) return nullptr;
  SDL_Surface* rendered =
      TTF_RenderUTF8_Blended(font, std::string(text).c_str(), SDL_Color{255, 255, 255, 255});
  if (!rendered) {
    LogWarning("text '" + std::string(text) + "' cannot be drawn: " + TTF_GetError());
    return nullptr;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(rendered);
  if (!rgba) return nullptr;
  const size_t rowBytes = static_cast<size_t>(rgba->w) * 4;
  std::vector<uint8_t> pixels(rowBytes * static_cast<size_t>(rgba->h));
  SDL_LockSurface(rgba);
  for (int row = 0; row < rgba->h; ++row)
    std::memcpy(pixels.data() + rowBytes * static_cast<size_t>(row),
                static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(row) * rgba->pitch,
                rowBytes);
  SDL_UnlockSurface(rgba);
  entry.texture = Texture::FromRgba(pixels.data(), rgba->w, rgba->h, TextureWrap::Clamp, false);
  SDL_FreeSurface(rgba);
  return &entry.texture;
}

void TextCache::EndFrame() {
  ++frame_;
  std::erase_if(strings_,
                [&](const auto& item) { return frame_ - item.second.lastUsed > kKeepFrames; });
}

}  // namespace engine
