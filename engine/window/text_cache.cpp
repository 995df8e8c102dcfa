#include "engine/window/text_cache.h"

#include <algorithm>
#include <cstring>

#include <SDL.h>

#include "engine/core/log.h"
#include "engine/window/utf8.h"

namespace engine {
namespace {

constexpr int kMinPixelSize = 1;
constexpr int kMaxPixelSize = 512;
constexpr int64_t kKeepFrames = 180;
constexpr int kProbePixelSize = 16;
constexpr size_t kMainFace = 0;

std::string Key(std::string_view text, int pixelSize, bool bold) {
  std::string key = std::to_string(pixelSize) + (bold ? "b:" : "r:");
  key += text;
  return key;
}

struct SurfaceDeleter {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// White glyphs on transparent pixels, as RGBA rows; null (with a warning) when SDL_ttf fails.
Surface RenderRgba(TTF_Font* font, const std::string& text) {
  Surface rendered(TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255}));
  if (!rendered) {
    LogWarning("text '" + text + "' cannot be drawn: " + TTF_GetError());
    return nullptr;
  }
  return Surface(SDL_ConvertSurfaceFormat(rendered.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

// Copies the surface into `pixels`, an RGBA image `width` pixels wide, with its top left corner
// at (x, y); the caller has made room for it.
void CopyInto(SDL_Surface* surface, std::vector<uint8_t>& pixels, int width, int x, int y) {
  const size_t rowBytes = static_cast<size_t>(surface->w) * 4;
  SDL_LockSurface(surface);
  for (int row = 0; row < surface->h; ++row)
    std::memcpy(
        pixels.data() + (static_cast<size_t>(y + row) * width + x) * 4,
        static_cast<const uint8_t*>(surface->pixels) + static_cast<size_t>(row) * surface->pitch,
        rowBytes);
  SDL_UnlockSurface(surface);
}

}  // namespace

Result<std::unique_ptr<TextCache>> TextCache::Open(
    const std::filesystem::path& fontFile,
    const std::vector<std::filesystem::path>& fallbackFontFiles) {
  using Opened = Result<std::unique_ptr<TextCache>>;
  if (TTF_Init() != 0)
    return Opened::Failure(std::string("SDL_ttf does not start: ") + TTF_GetError());
  std::unique_ptr<TextCache> cache(new TextCache());
  cache->fontFiles_.push_back(fontFile);
  if (!cache->Font(kMainFace, kProbePixelSize, false))
    return Opened::Failure("font file " + fontFile.string() + ": " + TTF_GetError());
  // Each fallback is opened once here so that a missing one is reported once, not on every
  // string that needs it.
  for (const std::filesystem::path& fallback : fallbackFontFiles) {
    const size_t face = cache->fontFiles_.size();
    cache->fontFiles_.push_back(fallback);
    if (cache->Font(face, kProbePixelSize, false)) continue;
    LogWarning("fallback font file " + fallback.string() + " cannot be opened (" + TTF_GetError() +
               "): its characters are drawn as boxes");
    cache->fonts_.erase({face, kProbePixelSize, false});
    cache->fontFiles_.pop_back();
  }
  return cache;
}

TextCache::~TextCache() {
  for (auto& [key, font] : fonts_)
    if (font) TTF_CloseFont(font);
  TTF_Quit();
}

TTF_Font* TextCache::Font(size_t face, int pixelSize, bool bold) {
  pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
  auto [it, added] = fonts_.try_emplace({face, pixelSize, bold}, nullptr);
  if (added) {
    it->second = TTF_OpenFont(fontFiles_[face].c_str(), pixelSize);
    if (it->second && bold) TTF_SetFontStyle(it->second, TTF_STYLE_BOLD);
  }
  return it->second;
}

size_t TextCache::FaceFor(char32_t codePoint, int pixelSize, bool bold) {
  for (size_t face = 0; face < fontFiles_.size(); ++face) {
    TTF_Font* font = Font(face, pixelSize, bold);
    if (font && TTF_GlyphIsProvided32(font, codePoint)) return face;
  }
  return kMainFace;
}

std::vector<TextCache::FontRun> TextCache::SplitByFont(std::string_view text, int pixelSize,
                                                       bool bold) {
  std::vector<FontRun> runs;
  for (size_t offset = 0; offset < text.size();) {
    const Utf8Step step = DecodeUtf8(text, offset);
    offset += step.length;
    const size_t face = FaceFor(step.codePoint, pixelSize, bold);
    if (runs.empty() || runs.back().face != face) runs.push_back({face, {}});
    AppendUtf8(runs.back().text, step.codePoint);
  }
  return runs;
}

float TextCache::Measure(std::string_view text, int pixelSize, bool bold) {
  int total = 0;
  for (const FontRun& run : SplitByFont(text, pixelSize, bold)) {
    TTF_Font* font = Font(run.face, pixelSize, bold);
    int width = 0;
    int height = 0;
    if (!font || TTF_SizeUTF8(font, run.text.c_str(), &width, &height) != 0) return 0.0f;
    total += width;
  }
  return static_cast<float>(total);
}

int TextCache::LineHeight(int pixelSize) {
  TTF_Font* font = Font(kMainFace, pixelSize, false);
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
  entry.texture = Compose(SplitByFont(text, pixelSize, bold), pixelSize, bold);
  return entry.texture.id() ? &entry.texture : nullptr;
}

Texture TextCache::Compose(const std::vector<FontRun>& runs, int pixelSize, bool bold) {
  struct Piece {
    Surface surface;
    int ascent = 0;
  };
  std::vector<Piece> pieces;
  int width = 0;
  int maxAscent = 0;
  int maxDescent = 0;
  for (const FontRun& run : runs) {
    TTF_Font* font = Font(run.face, pixelSize, bold);
    if (!font) return {};
    Surface surface = RenderRgba(font, run.text);
    if (!surface) return {};
    width += surface->w;
    maxAscent = std::max(maxAscent, TTF_FontAscent(font));
    maxDescent = std::max(maxDescent, -TTF_FontDescent(font));
    pieces.push_back({std::move(surface), TTF_FontAscent(font)});
  }

  // One font needs no composing: its surface is the texture as it is.
  if (pieces.size() == 1) {
    SDL_Surface* only = pieces.front().surface.get();
    std::vector<uint8_t> pixels(static_cast<size_t>(only->w) * only->h * 4);
    CopyInto(only, pixels, only->w, 0, 0);
    return Texture::FromRgba(pixels.data(), only->w, only->h, TextureWrap::Clamp, false);
  }

  // A piece whose surface reaches below the deepest descent still fits whole.
  int height = maxAscent + maxDescent;
  for (const Piece& piece : pieces)
    height = std::max(height, maxAscent - piece.ascent + piece.surface->h);
  // Transparent white, like the gaps SDL_ttf leaves, so that filtering at a piece's edge does
  // not pull in a dark fringe.
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4, 255);
  for (size_t i = 3; i < pixels.size(); i += 4)
    pixels[i] = 0;
  int x = 0;
  for (const Piece& piece : pieces) {
    CopyInto(piece.surface.get(), pixels, width, x, maxAscent - piece.ascent);
    x += piece.surface->w;
  }
  return Texture::FromRgba(pixels.data(), width, height, TextureWrap::Clamp, false);
}

void TextCache::EndFrame() {
  ++frame_;
  std::erase_if(strings_,
                [&](const auto& item) { return frame_ - item.second.lastUsed > kKeepFrames; });
}

}  // namespace engine
