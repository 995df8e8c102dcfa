/*
 * Implements FontFace on SDL_ttf, passing measurements straight through and turning rendered
 * surfaces into tightly packed RGBA bytes. Each face pairs one TTF_Init in Open with one TTF_Quit
 * in its Impl's destructor.
 */
#include <cstring>

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/core/log.h"
#include "engine/window/font_face.h"

namespace engine {

// SDL_ttf counts its users: each open face holds it started.
struct FontFace::Impl {
  TTF_Font* font = nullptr;
  ~Impl() {
    // The font must be closed while SDL_ttf is still running, so this comes before the quit.
    if (font) TTF_CloseFont(font);
    TTF_Quit();
  }
};

FontFace::FontFace(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
FontFace::~FontFace() = default;

Result<std::unique_ptr<FontFace>> FontFace::Open(const std::filesystem::path& file, int pixelSize,
                                                 bool bold) {
  using Opened = Result<std::unique_ptr<FontFace>>;
  if (TTF_Init() != 0)
    return Opened::Failure(std::string("SDL_ttf does not start: ") + TTF_GetError());
  // Made only after TTF_Init succeeded, because its destructor calls TTF_Quit unconditionally. If
  // the font then fails to open, that destructor gives the count back.
  auto impl = std::make_unique<Impl>();
  impl->font = TTF_OpenFont(file.c_str(), pixelSize);
  if (!impl->font) return Opened::Failure(TTF_GetError());
  if (bold) TTF_SetFontStyle(impl->font, TTF_STYLE_BOLD);
  return std::unique_ptr<FontFace>(new FontFace(std::move(impl)));
}

bool FontFace::HasGlyph(char32_t codePoint) const {
  return TTF_GlyphIsProvided32(impl_->font, codePoint);
}

int FontFace::Width(const std::string& utf8) const {
  int width = 0;
  int height = 0;
  return TTF_SizeUTF8(impl_->font, utf8.c_str(), &width, &height) == 0 ? width : -1;
}

int FontFace::LineSkip() const {
  return TTF_FontLineSkip(impl_->font);
}

int FontFace::Ascent() const {
  return TTF_FontAscent(impl_->font);
}

int FontFace::Descent() const {
  return TTF_FontDescent(impl_->font);
}

GlyphImage FontFace::Render(const std::string& utf8) const {
  SDL_Surface* rendered =
      TTF_RenderUTF8_Blended(impl_->font, utf8.c_str(), SDL_Color{255, 255, 255, 255});
  if (!rendered) {
    LogWarning("text '" + utf8 + "' cannot be drawn: " + TTF_GetError());
    return {};
  }
  // RGBA32 means the bytes lie in memory as R, G, B, A on any byte order, which is the layout
  // GlyphImage holds.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
  // No longer needed whether or not the conversion worked, so it is freed before the check.
  SDL_FreeSurface(rendered);
  if (!rgba) {
    LogWarning("text '" + utf8 + "' cannot be converted: " + SDL_GetError());
    return {};
  }
  GlyphImage image;
  image.width = rgba->w;
  image.height = rgba->h;
  image.rgba.resize(static_cast<size_t>(image.width) * image.height * 4);
  const size_t rowBytes = static_cast<size_t>(image.width) * 4;
  SDL_LockSurface(rgba);
  // Copied row by row because a surface's pitch may exceed its width times four, while the image
  // has no padding.
  for (int row = 0; row < image.height; ++row)
    std::memcpy(image.rgba.data() + row * rowBytes,
                static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(row) * rgba->pitch,
                rowBytes);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return image;
}

}  // namespace engine
