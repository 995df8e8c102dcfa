#include "engine/ui/text.h"

namespace engine {

// Parsed on demand and kept until the string or the rich-text switch changes, so a text whose
// colour is tweened every frame is not parsed again.
const std::vector<TextRun>& Text::runs() const {
  if (parsed_ && parsedText_ == text_ && parsedRich_ == richText_) return runs_;
  if (richText_) {
    runs_ = ParseRichText(text_);
  } else {
    runs_.clear();
    if (!text_.empty()) runs_.push_back({text_, std::nullopt, false});
  }
  parsedText_ = text_;
  parsedRich_ = richText_;
  parsed_ = true;
  return runs_;
}

Color Text::RunColor(const TextRun& run) const {
  if (!run.color) return color();
  return run.color->WithAlpha(run.color->a * color().a);
}

std::string Text::plainText() const {
  std::string plain;
  for (const TextRun& run : runs())
    plain += run.text;
  return plain;
}

}  // namespace engine

namespace engine {

void Text::Reflect(::engine::TypeBuilder<Text>& type) {
  type.Base<Graphic>()
      .Field("text", &Text::text_)
      .Field("fontSize", &Text::fontSize_)
      .Field("alignment", &Text::alignment_)
      .Field("richText", &Text::richText_)
      .Operation("SetText", &Text::SetText);
}

}  // namespace engine
