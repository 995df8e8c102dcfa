#pragma once

#include <string>
#include <vector>

#include "engine/core/enum_table.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rich_text.h"

namespace engine {

enum class TextAlignment {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};
ENGINE_ENUM(TextAlignment, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter,
            MiddleRight, LowerLeft, LowerCenter, LowerRight)

// A text drawn inside the element's rectangle. With rich text on, colour and bold tags split
// the string into runs (see ParseRichText); with it off the whole string is one run shown as
// written. Texts do not catch touches unless asked to: labels and floating numbers lie over
// buttons and the touch panel.
class Text : public Graphic {
  ENGINE_TYPE(Text);

  Text() : Graphic(false) {}

  const std::string& text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  int fontSize() const { return fontSize_; }
  void SetFontSize(int size) { fontSize_ = size; }
  TextAlignment alignment() const { return alignment_; }
  void SetAlignment(TextAlignment alignment) { alignment_ = alignment; }
  bool richText() const { return richText_; }
  void SetRichText(bool rich) { richText_ = rich; }

  // What the renderer draws, in order.
  const std::vector<TextRun>& runs() const;
  // The colour a run is drawn in: its tag colour with the text's opacity applied, or the
  // text's colour.
  Color RunColor(const TextRun& run) const;
  // The string without its tags.
  std::string plainText() const;

 private:
  std::string text_;
  int fontSize_ = 32;
  TextAlignment alignment_ = TextAlignment::MiddleCenter;
  bool richText_ = true;

  mutable std::vector<TextRun> runs_;
  mutable std::string parsedText_;
  mutable bool parsedRich_ = false;
  mutable bool parsed_ = false;
};
ENGINE_REGISTER(Text)

}  // namespace engine
