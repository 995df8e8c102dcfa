/*
 * Breaks styled runs into lines and gives each stretch its offset. LayoutText cuts a run into
 * tokens, measures them and passes them to LineBuilder, which tracks the pen and the end of the
 * last word. Take closes the last line and moves the result out, so it must come last.
 */
#include "engine/window/text_layout.h"

namespace engine {
namespace {

class LineBuilder {
 public:
  std::vector<TextLine> Take() {
    lines_.back().width = inkWidth_;
    return std::move(lines_);
  }
  void Break() {
    lines_.back().width = inkWidth_;
    lines_.emplace_back();
    pen_ = 0.0f;
    inkWidth_ = 0.0f;
  }
  bool lineHasInk() const { return inkWidth_ > 0.0f; }
  float pen() const { return pen_; }
  void Add(std::string_view token, size_t run, float width, bool hasInk) {
    std::vector<TextSegment>& segments = lines_.back().segments;
    // A segment never spans two runs, because each run has its own style.
    if (segments.empty() || segments.back().run != run)
      segments.push_back({std::string(), run, pen_});
    segments.back().text += token;
    pen_ += width;
    if (hasInk) inkWidth_ = pen_;
  }

 private:
  // Starts with one empty line, so back() is valid from the first call.
  std::vector<TextLine> lines_{1};
  float pen_ = 0.0f;
  float inkWidth_ = 0.0f;
};

}  // namespace

std::vector<TextLine> LayoutText(const std::vector<TextRun>& runs, float maxWidth,
                                 const MeasureText& measure) {
  LineBuilder lines;
  for (size_t run = 0; run < runs.size(); ++run) {
    const std::string_view text = runs[run].text;
    const bool bold = runs[run].bold;
    size_t at = 0;
    while (at < text.size()) {
      if (text[at] == '\n') {
        lines.Break();
        ++at;
        continue;
      }
      // A token is the spaces before a word and the word.
      const size_t start = at;
      while (at < text.size() && text[at] == ' ')
        ++at;
      const size_t wordStart = at;
      while (at < text.size() && text[at] != ' ' && text[at] != '\n')
        ++at;
      std::string_view token = text.substr(start, at - start);
      const std::string_view word = text.substr(wordStart, at - wordStart);
      float width = measure(token, bold);
      // With a limit of 100 and the pen at 80, a token 30 wide breaks the line, and its word is
      // measured again without the spaces. A line with no word yet is not broken, so an overlong
      // word does not leave an empty line above it.
      if (maxWidth > 0.0f && !word.empty() && lines.lineHasInk() &&
          lines.pen() + width > maxWidth) {
        lines.Break();
        token = word;
        width = measure(token, bold);
      }
      lines.Add(token, run, width, !word.empty());
    }
  }
  return lines.Take();
}

}  // namespace engine
