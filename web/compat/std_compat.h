// Included before every C++ source of the browser build: what its libc++ (13) lacks of C++20 and
// the game uses. Each piece steps aside once the library has it.
#pragma once

#ifdef __cplusplus

#include <bit>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <type_traits>

namespace std {

#ifndef __cpp_lib_bit_cast
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
#endif

}  // namespace std

namespace graverun_web_compat {

template <class Float>
Float ParseFloat(const char* text, char** end);
template <>
inline float ParseFloat<float>(const char* text, char** end) {
  return std::strtof(text, end);
}
template <>
inline double ParseFloat<double>(const char* text, char** end) {
  return std::strtod(text, end);
}

// The shortest digits that read back as `value`, then the shorter of the fixed and the
// scientific forms of them (fixed on a tie), as the standard's plain to_chars writes.
template <class Float>
std::to_chars_result ShortestToChars(char* first, char* last, Float value) {
  constexpr int kMaxDigits = std::is_same_v<Float, float> ? 9 : 17;
  char text[64];
  if (value != value || value - value != 0) {  // NaN or infinity
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  } else {
    char digits[40];
    for (int precision = 1; precision <= kMaxDigits; ++precision) {
      std::snprintf(digits, sizeof digits, "%.*e", precision - 1, static_cast<double>(value));
      if (ParseFloat<Float>(digits, nullptr) == value) break;
    }
    // digits: [-]d[.ddd]e[+-]xx
    const bool negative = digits[0] == '-';
    const char* mantissa = digits + (negative ? 1 : 0);
    const char* e = std::strchr(mantissa, 'e');
    const int exponent = std::atoi(e + 1);
    char significant[24];
    int count = 0;
    for (const char* c = mantissa; c < e; ++c)
      if (*c != '.') significant[count++] = *c;
    while (count > 1 && significant[count - 1] == '0')
      --count;
    significant[count] = '\0';

    char scientific[48];
    std::snprintf(scientific, sizeof scientific, "%s%c%s%.*se%c%02d", negative ? "-" : "",
                  significant[0], count > 1 ? "." : "", count - 1, significant + 1,
                  exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
    char fixed[400];
    int at = 0;
    if (negative) fixed[at++] = '-';
    if (exponent < 0) {
      fixed[at++] = '0';
      fixed[at++] = '.';
      for (int i = 0; i < -exponent - 1; ++i)
        fixed[at++] = '0';
      for (int i = 0; i < count; ++i)
        fixed[at++] = significant[i];
    } else {
      for (int i = 0; i <= exponent || i < count; ++i) {
        if (i == exponent + 1) fixed[at++] = '.';
        fixed[at++] = i < count ? significant[i] : '0';
      }
    }
    fixed[at] = '\0';
    std::strcpy(text, std::strlen(fixed) <= std::strlen(scientific) ? fixed : scientific);
  }
  const size_t length = std::strlen(text);
  if (static_cast<size_t>(last - first) < length) return {last, std::errc::value_too_large};
  std::memcpy(first, text, length);
  return {first + length, std::errc()};
}

// Decimal or scientific text, with neither leading blanks, a plus sign nor hexadecimal, as the
// standard's from_chars reads in its general format.
template <class Float>
std::from_chars_result FromChars(const char* first, const char* last, Float& value) {
  char text[128];
  const size_t length = static_cast<size_t>(last - first);
  if (length == 0 || length >= sizeof text) return {first, std::errc::invalid_argument};
  std::memcpy(text, first, length);
  text[length] = '\0';
  const char* body = text[0] == '-' ? text + 1 : text;
  if (!(*body >= '0' && *body <= '9') && *body != '.' && *body != 'i' && *body != 'I' &&
      *body != 'n' && *body != 'N')
    return {first, std::errc::invalid_argument};
  // "0x1p3" reads as the 0 before the x.
  if (body[0] == '0' && (body[1] == 'x' || body[1] == 'X')) {
    value = text[0] == '-' ? -Float(0) : Float(0);
    return {first + (body - text) + 1, std::errc()};
  }
  char* end = nullptr;
  errno = 0;
  const Float parsed = ParseFloat<Float>(text, &end);
  if (end == text) return {first, std::errc::invalid_argument};
  if (errno == ERANGE) return {first + (end - text), std::errc::result_out_of_range};
  value = parsed;
  return {first + (end - text), std::errc()};
}

}  // namespace graverun_web_compat

namespace std {

inline to_chars_result to_chars(char* first, char* last, float value) {
  return graverun_web_compat::ShortestToChars(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
  return graverun_web_compat::ShortestToChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format = chars_format::general) {
  return graverun_web_compat::FromChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
  return graverun_web_compat::FromChars(first, last, value);
}

}  // namespace std

#endif
