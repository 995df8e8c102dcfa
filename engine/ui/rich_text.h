#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.h"

namespace engine {

// A stretch of text drawn in one style. Without a colour of its own a run takes the text's
// colour.
struct TextRun {
  std::string text;
  std::optional<Color> color;
  bool bold = false;
  friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Splits rich text into runs. Understood tags: <color=#RRGGBB>, <color=#RRGGBBAA>,
// <color=name> (also with the value in double quotes) closed by </color>, and <b> closed by
// </b>; tags nest. A tag left open lasts to the end; anything else that looks like a tag (an
// unknown name, a bad colour, a closing tag with nothing open) is kept as text.
std::vector<TextRun> ParseRichText(std::string_view text);

// The colours rich text knows by name: aqua, black, blue, brown, cyan, darkblue, fuchsia,
// green, grey (and gray), lightblue, lime, magenta, maroon, navy, olive, orange, purple, red,
// silver, teal, white, yellow.
std::optional<Color> NamedColor(std::string_view name);
// "#RRGGBB" or "#RRGGBBAA", hexadecimal in either case.
std::optional<Color> ParseHexColor(std::string_view text);

}  // namespace engine
