/*
 * Wraps debug text in colour markup and passes it to the engine's log in development builds; in
 * other builds the logging calls do nothing.
 */
#include "core/InfoDebug.h"

#include "engine/core/log.h"

namespace BaseCore {

#if GRAVERUN_DEV_LOG

void InfoDebug::Log(std::string_view str, ColorType color) {
  if (IsEnable) engine::LogInfo(Colorize(str, color, false));
}

void InfoDebug::LogBold(std::string_view str, ColorType color) {
  if (IsEnable) engine::LogInfo(Colorize(str, color, true));
}

void InfoDebug::LogError(std::string_view str, bool bold) {
  if (IsEnable) engine::LogError(Colorize(str, ColorType::red, bold));
}

#else

// The signatures match the development versions, so callers need no conditionals, though their
// arguments are still evaluated.
void InfoDebug::Log(std::string_view, ColorType) {}
void InfoDebug::LogBold(std::string_view, ColorType) {}
void InfoDebug::LogError(std::string_view, bool) {}

#endif

std::string InfoDebug::Colorize(std::string_view text, ColorType color, bool bold) {
  std::string line = "<color=";
  // The enumerator's spelling becomes the colour name, so renaming a ColorType value changes the
  // markup.
  line += engine::EnumName(color);
  line += '>';
  if (bold) line += "<b>";
  line += text;
  if (bold) line += "</b>";
  line += "</color>";
  return line;
}

}  // namespace BaseCore
