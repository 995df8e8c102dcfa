/*
 * Converts between UTF-8 bytes and code points, one character at a time. A caller that decodes a
 * whole text advances by the returned length, which is at least 1 even for bad bytes, so its loop
 * ends. Bad input in either direction becomes the same replacement character instead of an error.
 */
#include "engine/window/utf8.h"

namespace engine {

Utf8Step DecodeUtf8(std::string_view text, size_t offset) {
  // Plain char may be signed, in which case bytes from 0x80 up would turn negative and fail the
  // range tests below.
  const auto byte = [&](size_t at) { return static_cast<unsigned char>(text[at]); };
  const unsigned char lead = byte(offset);
  if (lead < 0x80) return {lead, 1};

  // The lead byte fixes the length and the range of the second byte; the narrow ranges after
  // E0, ED, F0 and F4 are what shut out overlong forms, surrogates and values past U+10FFFF.
  size_t length = 0;
  char32_t value = 0;
  unsigned char secondLow = 0x80;
  unsigned char secondHigh = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0Fu;
    if (lead == 0xE0) secondLow = 0xA0;
    if (lead == 0xED) secondHigh = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07u;
    if (lead == 0xF0) secondLow = 0x90;
    if (lead == 0xF4) secondHigh = 0x8F;
  } else {
    // Stray continuation bytes, C0, C1 and F5 to FF end here and cost one byte each.
    return {};
  }

  for (size_t i = 1; i < length; ++i) {
    // Here i is the number of bytes accepted so far, so the byte that broke the sequence is left
    // for the next call: E2 82 41 gives a replacement of length 2, then 'A'.
    if (offset + i >= text.size()) return {kReplacementCharacter, i};
    const unsigned char next = byte(offset + i);
    const unsigned char low = i == 1 ? secondLow : 0x80;
    const unsigned char high = i == 1 ? secondHigh : 0xBF;
    if (next < low || next > high) return {kReplacementCharacter, i};
    // Six bits join per byte: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
    value = (value << 6) | (next & 0x3Fu);
  }
  return {value, length};
}

void AppendUtf8(std::string& out, char32_t codePoint) {
  if ((codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint > 0x10FFFF)
    codePoint = kReplacementCharacter;
  const auto put = [&](char32_t bits) { out.push_back(static_cast<char>(bits)); };
  if (codePoint < 0x80) {
    put(codePoint);
  } else if (codePoint < 0x800) {
    put(0xC0 | (codePoint >> 6));
    put(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    put(0xE0 | (codePoint >> 12));
    put(0x80 | ((codePoint >> 6) & 0x3F));
    put(0x80 | (codePoint & 0x3F));
  } else {
    put(0xF0 | (codePoint >> 18));
    put(0x80 | ((codePoint >> 12) & 0x3F));
    put(0x80 | ((codePoint >> 6) & 0x3F));
    put(0x80 | (codePoint & 0x3F));
  }
}

}  // namespace engine
