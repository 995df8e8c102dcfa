#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/enum_table.h"

namespace BaseCore {

// The game's debug log. The shipped game writes nothing: the calls and their texts stay in the
// code, but only a development build (GRAVERUN_DEV_LOG) sends the coloured lines to the engine's
// log, and only while IsEnable is set.
class InfoDebug {
 public:
  InfoDebug() = delete;

  // The value names are the colour names of the log's rich-text markup.
  enum class ColorType : int32_t {
    yellow = 0,
    grey = 1,
    magenta = 2,
    cyan = 3,
    red = 4,
    black = 5,
    white = 6,
    blue = 7,
    green = 8,
  };

  // Start-up overwrites it with the system settings' debug switch.
  static inline bool IsEnable = true;

  static void Log(std::string_view str, ColorType color);
  static void LogBold(std::string_view str, ColorType color);
  // Errors are written in red.
  static void LogError(std::string_view str, bool bold = false);

  // "<color=NAME>" + ("<b>" if bold) + text + ("</b>" if bold) + "</color>".
  static std::string Colorize(std::string_view text, ColorType color, bool bold);
};

ENGINE_ENUM(InfoDebug::ColorType, yellow, grey, magenta, cyan, red, black, white, blue, green)

}  // namespace BaseCore
