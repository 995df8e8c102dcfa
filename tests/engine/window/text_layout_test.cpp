/*
 * Checks how text runs are broken into lines and segments, using a made-up measure instead of a
 * font. Fixed character widths let each expected width and position be worked out by hand. The
 * layout receives the measure as a callback, so neither a window nor a font file is needed.
 */
#include "engine/window/text_layout.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace engine::testing {
namespace {

// Every character is 10 pixels wide, bold ones 12.
float Measure(std::string_view text, bool bold) {
  // Counts bytes, which equals characters only because the texts here are ASCII.
  return static_cast<float>(text.size()) * (bold ? 12.0f : 10.0f);
}

// Joins each line's segments, so run boundaries vanish but dropped spaces still show.
std::vector<std::string> LineTexts(const std::vector<TextLine>& lines) {
  std::vector<std::string> texts;
  for (const TextLine& line : lines) {
    std::string text;
    for (const TextSegment& segment : line.segments)
      text += segment.text;
    texts.push_back(text);
  }
  return texts;
}

TEST(TextLayout, WrapsBeforeTheWordThatWouldCrossTheWidth) {
  struct Case {
    std::string text;
    float width;
    std::vector<std::string> lines;
  };
  // "one two" is 7 characters, 70 pixels: it fits a width of exactly 70 but not 69. A width of 0
  // turns wrapping off, a word too long for the line stays whole, and empty text still gives one
  // line.
  const std::vector<Case> cases = {
      {"one two three", 0.0f, {"one two three"}},
      {"one two three", 75.0f, {"one two", "three"}},
      {"one two three", 70.0f, {"one two", "three"}},
      {"one two three", 69.0f, {"one", "two", "three"}},
      {"unbreakable word", 50.0f, {"unbreakable", "word"}},
      {"first\nsecond", 0.0f, {"first", "second"}},
      {"a\n\nb", 0.0f, {"a", "", "b"}},
      {"", 100.0f, {""}},
  };
  for (const Case& c : cases) {
    const auto lines = LayoutText({{c.text, std::nullopt, false}}, c.width, Measure);
    EXPECT_EQ(LineTexts(lines), c.lines) << '"' << c.text << "\" in " << c.width;
  }
}

TEST(TextLayout, TrailingSpacesDoNotCountTowardsTheLineWidth) {
  const auto lines = LayoutText({{"ab   ", std::nullopt, false}}, 0.0f, Measure);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_FLOAT_EQ(lines[0].width, 20.0f);
}

TEST(TextLayout, RunsKeepTheirOwnSegmentsAndWidths) {
  const std::vector<TextRun> runs = {
      {"Score ", std::nullopt, false},
      {"120", Color{1, 0, 0, 1}, true},
      {" pts and more", std::nullopt, false},
  };
  // "Score " takes 60, "120" in bold 36 and " pts" 40, which makes 136. Adding " and" would reach
  // 176, past the limit of 140.
  const auto lines = LayoutText(runs, 140.0f, Measure);
  ASSERT_EQ(lines.size(), 2u);
  ASSERT_EQ(lines[0].segments.size(), 3u);
  EXPECT_EQ(lines[0].segments[0].text, "Score ");
  EXPECT_FLOAT_EQ(lines[0].segments[1].x, 60.0f);
  EXPECT_EQ(lines[0].segments[1].run, 1u);
  EXPECT_FLOAT_EQ(lines[0].segments[2].x, 96.0f);  // after three bold digits
  EXPECT_EQ(lines[0].segments[2].text, " pts");
  EXPECT_FLOAT_EQ(lines[0].width, 136.0f);
  // The wrapped word drops the space before it.
  EXPECT_EQ(LineTexts(lines)[1], "and more");
  EXPECT_FLOAT_EQ(lines[1].segments[0].x, 0.0f);
}

}  // namespace
}  // namespace engine::testing
