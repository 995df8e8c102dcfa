/*
 * Implements FontFace on stb_truetype, doing the layout itself. Open turns the font's metrics into
 * whole pixels once; PenPositions places the glyphs for both Width and Render, so measured and
 * drawn text agree. Render gathers all glyphs in one coverage map, thickens it for bold and turns
 * it into the alpha of white pixels.
 */
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "engine/core/log.h"
#include "engine/storage/atomic_file.h"
#include "engine/window/font_face.h"
#include "engine/window/utf8.h"

namespace engine {
namespace {

// A font file is read once and shared by every size and style opened from it.
std::shared_ptr<const std::string> FontBytes(const std::filesystem::path& file,
                                             std::string& error) {
  // Weak pointers let the bytes go with the last face that uses them; the expired entry stays, and
  // the next Open reads the file again. The map has no lock, so faces must not be opened from two
  // threads at once.
  static std::map<std::filesystem::path, std::weak_ptr<const std::string>> loaded;
  if (std::shared_ptr<const std::string> known = loaded[file].lock()) return known;
  Result<std::string> read = ReadFile(file);
  if (!read) {
    error = read.error();
    return nullptr;
  }
  auto bytes = std::make_shared<const std::string>(std::move(read).value());
  loaded[file] = bytes;
  return bytes;
}

std::u32string CodePoints(const std::string& utf8) {
  std::u32string points;
  // Ends only if DecodeUtf8 reports a length of at least one for whatever bytes it meets.
  for (size_t offset = 0; offset < utf8.size();) {
    const Utf8Step step = DecodeUtf8(utf8, offset);
    offset += step.length;
    points.push_back(step.codePoint);
  }
  return points;
}

}  // namespace

struct FontFace::Impl {
  // stb_truetype keeps a pointer into these bytes instead of a copy, so they must live as long as
  // `info`.
  std::shared_ptr<const std::string> bytes;
  stbtt_fontinfo info{};
  float scale = 1.0f;
  bool bold = false;
  // Bold is the regular outline thickened sideways, as SDL_ttf emboldens a regular face.
  int boldPixels = 0;
  int ascent = 0;
  int descent = 0;
  int lineSkip = 0;

  // The advance of each code point from the pen's start, in unrounded pixels, kerning included.
  std::vector<float> PenPositions(const std::u32string& points, float& end) const {
    std::vector<float> pens;
    float pen = 0.0f;
    // With advances of 10.4 and 8.3 and no kerning, the pens are 0 and 10.4 and the end is 18.7,
    // which Width rounds up to 19.
    for (size_t i = 0; i < points.size(); ++i) {
      const int glyph = stbtt_FindGlyphIndex(&info, static_cast<int>(points[i]));
      pens.push_back(pen);
      int advance = 0;
      int bearing = 0;
      stbtt_GetGlyphHMetrics(&info, glyph, &advance, &bearing);
      pen += advance * scale + boldPixels;
      // Kerning belongs to a pair, so the last glyph adds none.
      if (i + 1 < points.size())
        pen += stbtt_GetGlyphKernAdvance(
                   &info, glyph, stbtt_FindGlyphIndex(&info, static_cast<int>(points[i + 1]))) *
               scale;
    }
    end = pen;
    return pens;
  }
};

FontFace::FontFace(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
FontFace::~FontFace() = default;

Result<std::unique_ptr<FontFace>> FontFace::Open(const std::filesystem::path& file, int pixelSize,
                                                 bool bold) {
  using Opened = Result<std::unique_ptr<FontFace>>;
  auto impl = std::make_unique<Impl>();
  std::string error;
  impl->bytes = FontBytes(file, error);
  if (!impl->bytes) return Opened::Failure(error);
  const auto* data = reinterpret_cast<const unsigned char*>(impl->bytes->data());
  // Index 0 picks the first font of a collection; a negative offset means the data is not a font
  // stb_truetype knows.
  const int offset = stbtt_GetFontOffsetForIndex(data, 0);
  if (offset < 0 || !stbtt_InitFont(&impl->info, data, offset))
    return Opened::Failure("not a TrueType font");
  impl->scale = stbtt_ScaleForMappingEmToPixels(&impl->info, static_cast<float>(pixelSize));
  impl->bold = bold;
  // Integer division, with one pixel at least: size 16 gives 1, size 48 gives 2, and size 71 still
  // 2.
  impl->boldPixels = bold ? std::max(1, pixelSize / 24) : 0;
  int ascent = 0;
  int descent = 0;
  int lineGap = 0;
  stbtt_GetFontVMetrics(&impl->info, &ascent, &descent, &lineGap);
  // Rounded away from the baseline so the box does not cut glyphs: 14.2 above and -3.6 below
  // become 15 and -4, an image 19 rows high.
  impl->ascent = static_cast<int>(std::ceil(ascent * impl->scale));
  impl->descent = static_cast<int>(std::floor(descent * impl->scale));
  // The descent is negative below the baseline, so subtracting it adds its depth.
  impl->lineSkip = static_cast<int>(std::ceil((ascent - descent + lineGap) * impl->scale));
  return std::unique_ptr<FontFace>(new FontFace(std::move(impl)));
}

bool FontFace::HasGlyph(char32_t codePoint) const {
  // Index 0 is the font's "missing glyph" shape.
  return stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(codePoint)) != 0;
}

int FontFace::Width(const std::string& utf8) const {
  float end = 0.0f;
  impl_->PenPositions(CodePoints(utf8), end);
  return static_cast<int>(std::ceil(end));
}

int FontFace::LineSkip() const {
  return impl_->lineSkip;
}

int FontFace::Ascent() const {
  return impl_->ascent;
}

int FontFace::Descent() const {
  return impl_->descent;
}

GlyphImage FontFace::Render(const std::string& utf8) const {
  const Impl& face = *impl_;
  const std::u32string points = CodePoints(utf8);
  float end = 0.0f;
  const std::vector<float> pens = face.PenPositions(points, end);
  GlyphImage image;
  // One column at least, so an empty string still yields an image; the extra bold columns hold the
  // thickening of the last glyph.
  image.width = std::max(1, static_cast<int>(std::ceil(end)) + face.boldPixels);
  image.height = face.ascent - face.descent;
  if (image.height <= 0) {
    LogWarning("text '" + utf8 + "' cannot be drawn: the font has no height");
    return {};
  }
  std::vector<uint8_t> coverage(static_cast<size_t>(image.width) * image.height, 0);
  for (size_t i = 0; i < points.size(); ++i) {
    const int glyph = stbtt_FindGlyphIndex(&face.info, static_cast<int>(points[i]));
    // The fraction of the pen goes to the rasteriser and the whole part into `left`: a pen at 10.4
    // is drawn shifted by 0.4 from column 10.
    const float shift = pens[i] - std::floor(pens[i]);
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    stbtt_GetGlyphBitmapBoxSubpixel(&face.info, glyph, face.scale, face.scale, shift, 0.0f, &x0,
                                    &y0, &x1, &y1);
    const int w = x1 - x0;
    const int h = y1 - y0;
    // A space has an empty box; its advance is already in the pens.
    if (w <= 0 || h <= 0) continue;
    std::vector<uint8_t> glyphPixels(static_cast<size_t>(w) * h);
    stbtt_MakeGlyphBitmapSubpixel(&face.info, glyphPixels.data(), w, h, w, face.scale, face.scale,
                                  shift, 0.0f, glyph);
    const int left = static_cast<int>(std::floor(pens[i])) + x0;
    // y0 counts down from the baseline and is negative above it: with an ascent of 15, a glyph
    // whose y0 is -11 starts at row 4.
    const int top = face.ascent + y0;
    for (int y = 0; y < h; ++y) {
      const int row = top + y;
      if (row < 0 || row >= image.height) continue;
      for (int x = 0; x < w; ++x) {
        const int column = left + x;
        // A glyph may reach outside its advance or the font's height; what falls beyond the image
        // is clipped.
        if (column < 0 || column >= image.width) continue;
        uint8_t& cell = coverage[static_cast<size_t>(row) * image.width + column];
        // Taking the larger value keeps both glyphs where neighbours overlap, and cannot overflow
        // a byte.
        cell = std::max(cell, glyphPixels[static_cast<size_t>(y) * w + x]);
      }
    }
  }
  if (face.boldPixels > 0) {
    // Written to a second buffer, since reading already thickened pixels would smear them on
    // across the row. With boldPixels 1, a row 0 200 0 0 becomes 0 200 200 0.
    std::vector<uint8_t> thick(coverage.size(), 0);
    for (int row = 0; row < image.height; ++row)
      for (int x = 0; x < image.width; ++x) {
        uint8_t most = 0;
        for (int back = 0; back <= face.boldPixels && back <= x; ++back)
          most = std::max(most, coverage[static_cast<size_t>(row) * image.width + x - back]);
        thick[static_cast<size_t>(row) * image.width + x] = most;
      }
    coverage.swap(thick);
  }
  // Colour is white everywhere, even where alpha is 0, so smooth edges pick up no dark fringe when
  // the image is filtered.
  image.rgba.assign(coverage.size() * 4, 255);
  for (size_t i = 0; i < coverage.size(); ++i)
    image.rgba[i * 4 + 3] = coverage[i];
  return image;
}

}  // namespace engine
