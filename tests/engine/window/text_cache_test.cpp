/*
 * Compares text drawn from a main font and its fallbacks pixel by pixel. A test opens a cache,
 * measures or rasterises a string, and sets the result against another string from the cache, or
 * against what SDL_ttf gives when it opens the font file directly. Both sources are brought to the
 * same form, tightly packed RGBA rows from the top down, so equality is a plain byte comparison.
 * Reading textures back needs the GL context of the fixture's window, so that window has to be
 * open first. The last test compares whole rendered frames instead.
 */
#include "engine/window/text_cache.h"

#include <SDL_ttf.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/window/gl_renderer.h"
#include "window_test_support.h"

namespace engine::testing {
namespace {

constexpr int kPixelSize = 32;
// Private use, past every font's repertoire: the main font draws its missing-glyph box.
const std::string kUnprovided = "\xF4\x8F\xBF\xBD";  // U+10FFFD

// The texture's pixels, rows from the top down as SDL_ttf gives them.
FramePixels ReadBack(const Texture& texture) {
  FramePixels pixels;
  pixels.width = texture.width();
  pixels.height = texture.height();
  std::vector<uint8_t> bottomUp(static_cast<size_t>(pixels.width) * pixels.height * 4);
  glBindTexture(GL_TEXTURE_2D, texture.id());
  // With an alignment of 1, GL adds no padding between rows, which is what the buffer size and
  // `rowBytes` assume.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  const size_t rowBytes = static_cast<size_t>(pixels.width) * 4;
  // The last row GL returns is the top of the picture, so the copy runs backwards: for a height of
  // 3 it appends rows 2, 1 and 0.
  for (int row = pixels.height - 1; row >= 0; --row)
    pixels.rgba.insert(pixels.rgba.end(), bottomUp.begin() + row * rowBytes,
                       bottomUp.begin() + (row + 1) * rowBytes);
  return pixels;
}

bool SamePixels(const FramePixels& a, const FramePixels& b) {
  return a.width == b.width && a.height == b.height && a.rgba == b.rgba;
}

int InkedPixels(const FramePixels& pixels) {
  int inked = 0;
  // Byte 3 of each pixel is its alpha, so the count ignores colour. Only pixels more than half
  // opaque count: 129 does, 128 does not, which leaves out the faint edges of antialiasing.
  for (size_t i = 3; i < pixels.rgba.size(); i += 4)
    inked += pixels.rgba[i] > 128;
  return inked;
}

// Opens a font independently of the cache, as a reference. SDL_ttf counts its init and quit calls,
// so this pair does not shut the library down for another user that has initialised it. `font`
// stays null when the file cannot be opened, so tests assert on it before use.
struct TtfFont {
  TtfFont(const std::filesystem::path& file, int pixelSize, bool bold) {
    TTF_Init();
    font = TTF_OpenFont(file.c_str(), pixelSize);
    if (font && bold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  }
  ~TtfFont() {
    // The font has to be closed before the library is released.
    if (font) TTF_CloseFont(font);
    TTF_Quit();
  }
  TTF_Font* font = nullptr;
};

// SDL_ttf's own drawing of a string, as RGBA rows from the top down.
FramePixels DrawnBySdlTtf(TTF_Font* font, const std::string& text) {
  // White text leaves the glyph shape in the alpha channel alone. The conversion to RGBA32 fixes
  // the byte order as R, G, B, A on any machine, matching the GL_RGBA bytes that `ReadBack`
  // fetches.
  SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(rendered);
  FramePixels pixels;
  pixels.width = rgba->w;
  pixels.height = rgba->h;
  for (int row = 0; row < rgba->h; ++row) {
    // A surface's pitch may be larger than its width times 4, so rows are copied one at a time to
    // drop any padding.
    const auto* start = static_cast<const uint8_t*>(rgba->pixels) + row * rgba->pitch;
    pixels.rgba.insert(pixels.rgba.end(), start, start + rgba->w * 4);
  }
  SDL_FreeSurface(rgba);
  return pixels;
}

// Collects warnings for as long as it lives. The sink holds a pointer to this object, so the
// destructor takes it out before `lines` goes away. Create it before the code whose warnings
// matter.
struct WarningLog {
  WarningLog() {
    SetLogSink([this](LogLevel level, std::string_view line) {
      if (level == LogLevel::Warning) lines.emplace_back(line);
    });
  }
  ~WarningLog() { ResetLogSink(); }
  std::vector<std::string> lines;
};

class TextCacheTest : public OffscreenWindowTest {
 protected:
  void SetUp() override {
    OffscreenWindowTest::SetUp();
    // A skip in the base class only returns from the base's own SetUp, so it has to be checked
    // again here.
    if (IsSkipped()) return;
    if (!std::filesystem::exists(fallbackFile))
      GTEST_SKIP() << "the fallback font " << fallbackFile << " is not installed";
  }

  // Failure is recorded without ending the test and comes back as null, so callers follow up with
  // ASSERT_TRUE.
  std::unique_ptr<TextCache> OpenCache(const std::vector<std::filesystem::path>& fallbacks) {
    Result<std::unique_ptr<TextCache>> opened = TextCache::Open(mainFile, fallbacks);
    EXPECT_TRUE(opened) << opened.error();
    return opened ? std::move(opened).value() : nullptr;
  }

  FramePixels Drawn(TextCache& cache, const std::string& text, bool bold = false,
                    int pixelSize = kPixelSize) {
    // The pixels are copied out at once, so results can be compared later without holding on to
    // the cache's texture pointer. A failed rasterise gives an empty picture.
    const Texture* texture = cache.Rasterise(text, pixelSize, bold);
    EXPECT_NE(texture, nullptr) << text;
    return texture ? ReadBack(*texture) : FramePixels{};
  }

  // Both paths come from the renderer's default options, so the tests exercise the same font files
  // that it uses unless told otherwise.
  const std::filesystem::path mainFile = RendererOptions{}.fontFile;
  const std::filesystem::path fallbackFile = RendererOptions{}.fallbackFontFiles.front();
};

TEST_F(TextCacheTest, MixedTextIsWiderThanItsLatinPartAndDrawsAtTheWidthItMeasures) {
  std::unique_ptr<TextCache> cache = OpenCache({fallbackFile});
  ASSERT_TRUE(cache);
  const std::string mixed = "关卡 7 完成";
  const float width = cache->Measure(mixed, kPixelSize, false);
  // Four full-width characters at 32 pixels take about 128. Asking for 96 beyond the Latin part
  // leaves some slack, yet fails if the Chinese is dropped.
  EXPECT_GT(width, cache->Measure(" 7 ", kPixelSize, false) + 3 * kPixelSize);
  for (bool bold : {false, true}) {
    const Texture* texture = cache->Rasterise(mixed, kPixelSize, bold);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), std::lround(cache->Measure(mixed, kPixelSize, bold)));
    EXPECT_GE(texture->height(), cache->Rasterise("7", kPixelSize, bold)->height());
    // `texture` is read after "7" has been rasterised, so the test also relies on an earlier
    // pointer surviving a later call.
    const FramePixels pixels = ReadBack(*texture);
    EXPECT_GT(InkedPixels(pixels), 4 * InkedPixels(Drawn(*cache, "7", bold)));
    Keep(pixels, bold ? "bold" : "regular");
  }
}

TEST_F(TextCacheTest, PiecesFromEachFontSitOnOneBaselineSideBySide) {
  std::unique_ptr<TextCache> cache = OpenCache({fallbackFile});
  ASSERT_TRUE(cache);
  // At 90 pixels the two fonts rise by different amounts, so one piece has to move down.
  for (int pixelSize : {kPixelSize, 90}) {
    SCOPED_TRACE(pixelSize);
    const TtfFont main(mainFile, pixelSize, false);
    const TtfFont fallback(fallbackFile, pixelSize, false);
    ASSERT_TRUE(main.font && fallback.font);
    // The shared baseline lies below the top by the larger ascent. SDL_ttf gives descent as a
    // negative number, hence the sign change. With ascents of 30 and 35, for example, the baseline
    // is at 35 and the first font's piece starts 5 rows down, the other at 0.
    const int ascent = std::max(TTF_FontAscent(main.font), TTF_FontAscent(fallback.font));
    const int descent = std::max(-TTF_FontDescent(main.font), -TTF_FontDescent(fallback.font));
    const int chineseTop = ascent - TTF_FontAscent(fallback.font);
    const int latinTop = ascent - TTF_FontAscent(main.font);

    const FramePixels chinese = Drawn(*cache, "关", false, pixelSize);
    const FramePixels latin = Drawn(*cache, "Ag", false, pixelSize);
    const FramePixels mixed = Drawn(*cache, "关Ag", false, pixelSize);
    ASSERT_EQ(mixed.width, chinese.width + latin.width);
    // SDL_ttf's surfaces can be a row taller than ascent plus descent; that row is kept.
    EXPECT_EQ(mixed.height,
              std::max({ascent + descent, chineseTop + chinese.height, latinTop + latin.height}));

    // Each piece is copied whole, its top pushed down by how much less it rises than the other.
    const auto pieceMatches = [&](const FramePixels& piece, int left, int top) {
      for (int y = 0; y < piece.height; ++y)
        for (int x = 0; x < piece.width; ++x)
          for (int channel = 0; channel < 4; ++channel) {
            // Maps a piece's pixel to its place in the mixed picture. In a picture 100 wide, the
            // first pixel of a piece at left 32, top 5 starts at byte (5 * 100 + 32) * 4 = 2128.
            const size_t at = (static_cast<size_t>(y + top) * mixed.width + x + left) * 4 + channel;
            const size_t from = (static_cast<size_t>(y) * piece.width + x) * 4 + channel;
            if (mixed.rgba[at] != piece.rgba[from]) return false;
          }
      return true;
    };
    EXPECT_TRUE(pieceMatches(chinese, 0, chineseTop));
    EXPECT_TRUE(pieceMatches(latin, chinese.width, latinTop));
    // The matches above look only inside each piece's rectangle. Equal ink totals show that
    // nothing solid was drawn outside them, such as in the rows above the lowered piece.
    EXPECT_EQ(InkedPixels(mixed), InkedPixels(chinese) + InkedPixels(latin));
    Keep(mixed, std::to_string(pixelSize));
  }
}

TEST_F(TextCacheTest, ChineseComesFromTheFallbackNotAsTheMissingGlyphBox) {
  std::unique_ptr<TextCache> withFallback = OpenCache({fallbackFile});
  std::unique_ptr<TextCache> mainOnly = OpenCache({});
  ASSERT_TRUE(withFallback && mainOnly);
  // Without the fallback both are the same box, which makes the difference below mean something.
  EXPECT_TRUE(SamePixels(Drawn(*mainOnly, "关"), Drawn(*mainOnly, kUnprovided)));

  const FramePixels chinese = Drawn(*withFallback, "关");
  // Rules out a blank picture, which would also differ from the box.
  EXPECT_GT(InkedPixels(chinese), kPixelSize);
  EXPECT_FALSE(SamePixels(chinese, Drawn(*withFallback, kUnprovided)));
  EXPECT_GT(withFallback->Measure("关", kPixelSize, false), 0.0f);
}

TEST_F(TextCacheTest, TextTheMainFontCoversIsDrawnExactlyAsSdlTtfDrawsItWithThatFont) {
  std::unique_ptr<TextCache> cache = OpenCache({fallbackFile});
  ASSERT_TRUE(cache);
  const struct {
    std::string text;
    bool bold;
  } cases[] = {{"Score 120", false}, {"Level complete!", true}, {"Café über", false}};
  for (const auto& c : cases) {
    // The reference is reopened for each case because bold is a style set on the font object.
    const TtfFont main(mainFile, kPixelSize, c.bold);
    ASSERT_TRUE(main.font);
    EXPECT_TRUE(SamePixels(Drawn(*cache, c.text, c.bold), DrawnBySdlTtf(main.font, c.text)))
        << c.text;
    int width = 0;
    int height = 0;
    TTF_SizeUTF8(main.font, c.text.c_str(), &width, &height);
    // SDL_ttf measures in whole pixels, so exact float equality is sound here.
    EXPECT_EQ(cache->Measure(c.text, kPixelSize, c.bold), static_cast<float>(width)) << c.text;
  }
}

TEST_F(TextCacheTest, AMissingFallbackIsReportedOnceAndTheMainFontDrawsAlone) {
  const std::filesystem::path missing = assets_ / "no-such-font.ttf";
  // Installed before the cache opens, so a warning given during opening is caught too.
  WarningLog log;
  std::unique_ptr<TextCache> cache = OpenCache({missing});
  ASSERT_TRUE(cache);
  EXPECT_TRUE(SamePixels(Drawn(*cache, "关卡"), Drawn(*cache, kUnprovided + kUnprovided)));
  EXPECT_GT(cache->Measure("关 7", kPixelSize, true), 0.0f);
  // Counted after drawing and measuring, so a warning repeated for each string would fail here.
  // The second cache opens later and does not affect the count.
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines.front().find(missing.string()), std::string::npos) << log.lines.front();

  // A later fallback that opens still serves.
  std::unique_ptr<TextCache> second = OpenCache({missing, fallbackFile});
  ASSERT_TRUE(second);
  EXPECT_FALSE(SamePixels(Drawn(*second, "关"), Drawn(*second, kUnprovided)));
}

TEST_F(TextCacheTest, AMissingMainFontIsAnErrorNamingIt) {
  const std::filesystem::path missing = assets_ / "no-such-font.ttf";
  Result<std::unique_ptr<TextCache>> opened = TextCache::Open(missing, {fallbackFile});
  ASSERT_FALSE(opened);
  EXPECT_NE(opened.error().find(missing.string()), std::string::npos) << opened.error();
}

TEST_F(TextCacheTest, MalformedUtf8DrawsAsReplacementCharacters) {
  std::unique_ptr<TextCache> cache = OpenCache({fallbackFile});
  ASSERT_TRUE(cache);
  const std::string R = "\xEF\xBF\xBD";
  // A sequence cut short becomes one replacement, as in E5 85. Bytes that cannot begin or continue
  // a character are replaced singly, so ED A0 80 gives three. Some literals are split because a
  // hex escape would otherwise swallow a following B or 7.
  const struct {
    std::string bytes;
    std::string meant;
  } cases[] = {
      {"A\xFF"
       "B",
       "A" + R + "B"},
      {"关卡\xE5\x85", "关卡" + R},
      {"\xE5\x85"
       "关 7",
       R + "关 7"},
      {"\x80\x80关", R + R + "关"},
      {"\xC0\xAF"
       "7",
       R + R + "7"},
      {"\xED\xA0\x80", R + R + R},
      {"完\xF0\x9F\x98", "完" + R},
      {"\xF4", R},
  };
  for (const auto& c : cases) {
    // Exactly sized, so a read past the end shows under AddressSanitizer.
    const auto buffer = std::make_unique<char[]>(c.bytes.size());
    std::copy(c.bytes.begin(), c.bytes.end(), buffer.get());
    const std::string_view text(buffer.get(), c.bytes.size());
    const float width = cache->Measure(text, kPixelSize, false);
    // `meant` is the same text with U+FFFD written out, so width and pixels must agree exactly.
    EXPECT_EQ(width, cache->Measure(c.meant, kPixelSize, false)) << c.meant;
    const Texture* texture = cache->Rasterise(text, kPixelSize, false);
    ASSERT_NE(texture, nullptr) << c.meant;
    EXPECT_EQ(texture->width(), std::lround(width)) << c.meant;
    EXPECT_TRUE(SamePixels(ReadBack(*texture), Drawn(*cache, c.meant))) << c.meant;
  }
}

TEST_F(TextCacheTest, TheRendererDrawsChineseLabelsWithItsDefaultFallback) {
  Canvas& canvas = scene.CreateObject("Canvas").AddComponent<Canvas>();
  // The reference size has the window's proportions at three times its 360 by 640.
  canvas.SetReferenceResolution({1080, 1920});
  RectTransform& label = CreateUIObject(scene, "Label", &canvas.transform());
  label.SetSizeDelta({1000, 300});
  Text& text = label.gameObject().AddComponent<Text>();
  text.SetFontSize(120);

  text.SetText("关卡 7 完成");
  const FramePixels chinese = Frame();
  Keep(chinese);
  // Same pattern as the label, with each Chinese character swapped for one that no font provides.
  // If the label itself were drawn as boxes, the two frames would match.
  text.SetText(kUnprovided + kUnprovided + " 7 " + kUnprovided + kUnprovided);
  const FramePixels boxes = Frame();
  Keep(boxes, "boxes");
  EXPECT_FALSE(SamePixels(chinese, boxes));
}

}  // namespace
}  // namespace engine::testing
