/*
 * Turns strings into white glyph textures and keeps both the opened fonts and the finished
 * textures for reuse. Rasterise looks a string up by size, weight and text; on a miss SplitByFont
 * picks a font for each character through FaceFor and Font, and Compose renders the runs and joins
 * them. Measure uses the same split, so widths come from the fonts that will draw the text.
 * EndFrame advances the clock that Rasterise stamps entries with and drops the old ones.
 */
#include "engine/window/text_cache.h"

#include <algorithm>
#include <cstring>

#include "engine/core/log.h"
#include "engine/window/utf8.h"

namespace engine {
namespace {

constexpr int kMinPixelSize = 1;
constexpr int kMaxPixelSize = 512;
// Counted in calls of EndFrame: about three seconds at 60 frames a second.
constexpr int64_t kKeepFrames = 180;
constexpr int kProbePixelSize = 16;
// Open adds the main font first, which fixes its index.
constexpr size_t kMainFace = 0;

// The letter and colon end the size, so digits in the text cannot be taken for it: "6" at size 1
// gives "1r:6", an empty text at size 16 gives "16r:".
std::string CacheKey(std::string_view text, int pixelSize, bool bold) {
  std::string key = std::to_string(pixelSize) + (bold ? "b:" : "r:");
  key += text;
  return key;
}

// Copies `image` into `pixels`, an RGBA image `width` pixels wide, with its top left corner at
// (x, y); the caller has made room for it.
void CopyInto(const GlyphImage& image, std::vector<uint8_t>& pixels, int width, int x, int y) {
  const size_t rowBytes = static_cast<size_t>(image.width) * 4;
  for (int row = 0; row < image.height; ++row)
    std::memcpy(pixels.data() + (static_cast<size_t>(y + row) * width + x) * 4,
                image.rgba.data() + static_cast<size_t>(row) * rowBytes, rowBytes);
}

}  // namespace

Result<std::unique_ptr<TextCache>> TextCache::Open(
    const std::filesystem::path& fontFile,
    const std::vector<std::filesystem::path>& fallbackFontFiles) {
  using Opened = Result<std::unique_ptr<TextCache>>;
  std::unique_ptr<TextCache> cache(new TextCache());
  cache->fontFiles_.push_back(fontFile);
  if (!cache->Font(kMainFace, kProbePixelSize, false))
    return Opened::Failure("font file " + fontFile.string() + ": " + cache->fontError_);
  // Each fallback is opened once here so that a missing one is reported once, not on every
  // string that needs it.
  for (const std::filesystem::path& fallback : fallbackFontFiles) {
    const size_t face = cache->fontFiles_.size();
    // Font reads the path by index, so the path is added before the attempt to open it.
    cache->fontFiles_.push_back(fallback);
    if (cache->Font(face, kProbePixelSize, false)) continue;
    LogWarning("fallback font file " + fallback.string() + " cannot be opened (" +
               cache->fontError_ + "): its characters are drawn as boxes");
    // The null entry has to go together with the path. The next fallback gets the same index, and
    // Font would find the stale null and never try to open it.
    cache->fonts_.erase({face, kProbePixelSize, false});
    cache->fontFiles_.pop_back();
  }
  return cache;
}

TextCache::~TextCache() = default;

// Opens a font the first time a face, size and weight are asked for. A failure stays in the map as
// null, so it is not retried, and fontError_ changes only when a new attempt fails.
const FontFace* TextCache::Font(size_t face, int pixelSize, bool bold) {
  pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
  auto [it, added] = fonts_.try_emplace({face, pixelSize, bold}, nullptr);
  if (added) {
    Result<std::unique_ptr<FontFace>> opened = FontFace::Open(fontFiles_[face], pixelSize, bold);
    if (opened)
      it->second = std::move(opened).value();
    else
      fontError_ = opened.error();
  }
  return it->second.get();
}

// Tries the fonts in the order they were added and skips one that is null at this size.
size_t TextCache::FaceFor(char32_t codePoint, int pixelSize, bool bold) {
  for (size_t face = 0; face < fontFiles_.size(); ++face) {
    const FontFace* font = Font(face, pixelSize, bold);
    if (font && font->HasGlyph(codePoint)) return face;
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
    // A new run starts only when the font changes: four characters of which only the third needs a
    // fallback give three runs.
    if (runs.empty() || runs.back().face != face) runs.push_back({face, {}});
    AppendUtf8(runs.back().text, step.codePoint);
  }
  return runs;
}

float TextCache::Measure(std::string_view text, int pixelSize, bool bold) {
  int total = 0;
  for (const FontRun& run : SplitByFont(text, pixelSize, bold)) {
    const FontFace* font = Font(run.face, pixelSize, bold);
    const int width = font ? font->Width(run.text) : -1;
    // One run without a width makes the whole string measure 0, not a partial sum.
    if (width < 0) return 0.0f;
    total += width;
  }
  return static_cast<float>(total);
}

// The regular main font alone sets the spacing, so bold or fallback characters do not change it.
int TextCache::LineHeight(int pixelSize) {
  const FontFace* font = Font(kMainFace, pixelSize, false);
  return font ? font->LineSkip() : pixelSize;
}

const Texture* TextCache::Rasterise(std::string_view text, int pixelSize, bool bold) {
  // Also true for empty text; neither case takes up a cache entry.
  if (text.find_first_not_of(' ') == std::string_view::npos) return nullptr;
  const std::string key = CacheKey(text, pixelSize, bold);
  auto it = strings_.find(key);
  if (it != strings_.end()) {
    it->second.lastUsed = frame_;
    // An entry without a texture is a remembered failure, so the string is not composed again
    // while it is in use. The returned pointer lasts until EndFrame drops the entry, as adding
    // strings does not move the map's elements.
    return it->second.texture.id() ? &it->second.texture : nullptr;
  }
  Entry& entry = strings_[key];
  entry.lastUsed = frame_;
  entry.texture = Compose(SplitByFont(text, pixelSize, bold), pixelSize, bold);
  return entry.texture.id() ? &entry.texture : nullptr;
}

Texture TextCache::Compose(const std::vector<FontRun>& runs, int pixelSize, bool bold) {
  struct Piece {
    GlyphImage image;
    int ascent = 0;
  };
  std::vector<Piece> pieces;
  int width = 0;
  int maxAscent = 0;
  int maxDescent = 0;
  for (const FontRun& run : runs) {
    const FontFace* font = Font(run.face, pixelSize, bold);
    if (!font) return {};
    GlyphImage image = font->Render(run.text);
    if (image.width == 0) return {};
    width += image.width;
    maxAscent = std::max(maxAscent, font->Ascent());
    // Descent counts as negative below the baseline, so it is negated to compare depths.
    maxDescent = std::max(maxDescent, -font->Descent());
    pieces.push_back({std::move(image), font->Ascent()});
  }

  // One font needs no composing: its image is the texture as it is.
  if (pieces.size() == 1) {
    const GlyphImage& only = pieces.front().image;
    return Texture::FromRgba(only.rgba.data(), only.width, only.height, TextureWrap::Clamp, false);
  }

  // A piece whose surface reaches below the deepest descent still fits whole.
  int height = maxAscent + maxDescent;
  // With a greatest ascent of 20 and descent of 5, a piece of ascent 12 and height 20 starts at
  // row 8 and ends at 28, so the height grows from 25 to 28.
  for (const Piece& piece : pieces)
    height = std::max(height, maxAscent - piece.ascent + piece.image.height);
  // Transparent white, like the gaps the rasteriser leaves, so that filtering at a piece's edge
  // does not pull in a dark fringe.
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4, 255);
  for (size_t i = 3; i < pixels.size(); i += 4)
    pixels[i] = 0;
  int x = 0;
  for (const Piece& piece : pieces) {
    CopyInto(piece.image, pixels, width, x, maxAscent - piece.ascent);
    x += piece.image.width;
  }
  return Texture::FromRgba(pixels.data(), width, height, TextureWrap::Clamp, false);
}

void TextCache::EndFrame() {
  ++frame_;
  // An entry last used in frame 10 survives frame 190 and goes in frame 191.
  std::erase_if(strings_,
                [&](const auto& item) { return frame_ - item.second.lastUsed > kKeepFrames; });
}

}  // namespace engine
