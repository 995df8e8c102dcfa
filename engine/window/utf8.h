#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

struct Utf8Step {
  char32_t codePoint = kReplacementCharacter;
  size_t length = 1;  // bytes read, never 0 and never past the end
};

// Reads the code point that starts at `offset` (which must be inside `text`). Bytes that do not
// form a well-formed sequence (a stray continuation byte, an overlong form, a surrogate, a value
// past U+10FFFF, a sequence cut short) read as U+FFFD, one for each maximal ill-formed prefix, so
// a cut character costs one replacement and the character after it is still read.
Utf8Step DecodeUtf8(std::string_view text, size_t offset);

// Appends the code point as UTF-8; surrogates and values past U+10FFFF append U+FFFD.
void AppendUtf8(std::string& out, char32_t codePoint);

}  // namespace engine
