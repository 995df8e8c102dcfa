/*
 * Checks the UTF-8 decoder and encoder at the edges of what the encoding allows. Decoding is
 * driven in a loop that advances by the length each step reports, and the encoder's output is fed
 * back through that loop. Ill-formed input is expected to yield replacement characters and not to
 * stop the decoding.
 */
#include "engine/window/utf8.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace engine {
namespace {

// Decodes bytes held in a buffer of exactly their size, so that reading one byte past the end
// is caught by AddressSanitizer rather than landing on a string's terminating zero.
std::vector<char32_t> DecodeAll(const std::string& bytes) {
  const auto buffer = std::make_unique<char[]>(bytes.size());
  std::copy(bytes.begin(), bytes.end(), buffer.get());
  const std::string_view text(buffer.get(), bytes.size());
  std::vector<char32_t> codePoints;
  for (size_t offset = 0; offset < text.size();) {
    const Utf8Step step = DecodeUtf8(text, offset);
    // A step of length 0 would keep the loop from ending, and one that is too long would skip past
    // the end of the text.
    EXPECT_GE(step.length, 1u);
    EXPECT_LE(offset + step.length, text.size());
    codePoints.push_back(step.codePoint);
    offset += step.length;
  }
  return codePoints;
}

constexpr char32_t R = kReplacementCharacter;

TEST(Utf8Test, DecodesWellFormedAndReplacesEachIllFormedPrefixOnce) {
  // A valid beginning that is cut short counts as one error: F0 9F 98 before another lead byte
  // gives a single R. In ED A0 80 the second byte is already outside the range allowed after ED,
  // so each byte is replaced by itself. The case with an embedded zero passes its length of 3,
  // since a plain C string would end after the A.
  const struct {
    const char* name;
    std::string bytes;
    std::vector<char32_t> expected;
  } cases[] = {
      {"ascii", "A 7", {'A', ' ', '7'}},
      {"every length", "A\xC3\xA9\xE5\x85\xB3\xF0\x9F\x98\x80", {'A', 0xE9, 0x5173, 0x1F600}},
      {"range ends",
       "\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF4\x8F\xBF\xBF",
       {0x80, 0x7FF, 0x800, 0xFFFF, 0x10FFFF}},
      {"stray continuation",
       "\x80"
       "A\xBF",
       {R, 'A', R}},
      {"bytes never used", "\xC0\xC1\xF5\xFF", {R, R, R, R}},
      {"overlong two bytes", "\xC0\xAF", {R, R}},
      {"overlong three bytes", "\xE0\x80\xAF", {R, R, R}},
      {"overlong four bytes", "\xF0\x8F\xBF\xBF", {R, R, R, R}},
      {"surrogate", "\xED\xA0\x80", {R, R, R}},
      {"past U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
      {"cut at the end", "\xE5\x85", {R}},
      {"lead byte alone at the end", "A\xF0", {'A', R}},
      {"cut before a character",
       "\xE5\x85"
       "A\xE5\x85\xB3",
       {R, 'A', 0x5173}},
      {"cut before another lead", "\xF0\x9F\x98\xE5\x85\xB3", {R, 0x5173}},
      {"embedded zero", std::string("A\0B", 3), {'A', 0, 'B'}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DecodeAll(c.bytes), c.expected) << c.name;
}

TEST(Utf8Test, EncodingRoundTripsAndReplacesWhatIsNoCharacter) {
  // These sit where the encoded length changes, such as 0x7F with one byte and 0x80 with two, and
  // on either side of the surrogate range.
  for (char32_t codePoint : {char32_t{0}, char32_t{0x7F}, char32_t{0x80}, char32_t{0x7FF},
                             char32_t{0x800}, char32_t{0xD7FF}, char32_t{0xE000}, char32_t{0xFFFD},
                             char32_t{0x10000}, char32_t{0x10FFFF}}) {
    std::string bytes;
    AppendUtf8(bytes, codePoint);
    EXPECT_EQ(DecodeAll(bytes), std::vector<char32_t>{codePoint})
        << std::hex << static_cast<uint32_t>(codePoint);
  }
  // The first and last surrogates, then the first value past the Unicode range.
  for (char32_t notACharacter : {char32_t{0xD800}, char32_t{0xDFFF}, char32_t{0x110000}}) {
    std::string bytes;
    AppendUtf8(bytes, notACharacter);
    EXPECT_EQ(bytes, "\xEF\xBF\xBD") << std::hex << static_cast<uint32_t>(notACharacter);
  }
}

}  // namespace
}  // namespace engine
