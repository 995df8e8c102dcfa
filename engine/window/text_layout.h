#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/rich_text.h"

namespace engine {

// A stretch of one run on one line, starting `x` pixels from the line's start.
struct TextSegment {
  std::string text;
  size_t run = 0;  // index into the runs laid out
  float x = 0.0f;
};

struct TextLine {
  float width = 0.0f;  // up to the end of the last word: trailing spaces do not count
  std::vector<TextSegment> segments;
};

// Width in pixels of a string in the run's style.
using MeasureText = std::function<float(std::string_view text, bool bold)>;

// Breaks the runs into lines at line feeds and, when `maxWidth` is positive, before a word that
// would cross it. A word is never split, so one wider than the line stands alone on its line;
// the spaces before a wrapped word are dropped. There is always at least one line.
std::vector<TextLine> LayoutText(const std::vector<TextRun>& runs, float maxWidth,
                                 const MeasureText& measure);

}  // namespace engine
