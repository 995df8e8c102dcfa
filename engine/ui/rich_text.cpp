/*
 * Turns a marked-up string into runs of one style each, in a single pass from left to right.
 * ParseRichText offers each '<' it reaches to a TagReader, which edits the stack of open colours
 * and the bold depth that the parser owns. Characters outside accepted tags take the style those
 * two hold at that moment, and a run ends where the next character's style differs. Colour values
 * go through ParseHexColor or NamedColor, and a value they reject leaves the tag as text.
 */
#include "engine/ui/rich_text.h"

#include <array>
#include <utility>

namespace engine {
namespace {

// Gives -1 for anything that is not a digit, because 0 is a valid result; test for it before
// combining digits.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

constexpr Color Rgb(int r, int g, int b) {
  return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
          static_cast<float>(b) / 255.0f, 1.0f};
}

struct Style {
  std::optional<Color> color;
  bool bold = false;
};

// The tag starting at text[at] == '<'. Returns the tag's length when it is one we understand
// and can apply to the style stacks; 0 leaves the '<' as text.
class TagReader {
 public:
  TagReader(std::vector<std::optional<Color>>& colors, int& boldDepth)
      : colors_(colors), boldDepth_(boldDepth) {}

  // The length counts both brackets: "<b>" at 0 finds '>' at 2 and gives 3, so the caller resumes
  // right behind the tag. The stacks change only when the result is not 0.
  size_t Apply(std::string_view text, size_t at) {
    const size_t close = text.find('>', at);
    if (close == std::string_view::npos) return 0;
    const std::string_view tag = text.substr(at + 1, close - at - 1);
    const size_t length = close - at + 1;
    if (tag == "b") {
      ++boldDepth_;
      return length;
    }
    if (tag == "/b") {
      // A negative depth would make the next <b> merely bring it back to 0, and its text would not
      // be bold.
      if (boldDepth_ == 0) return 0;
      --boldDepth_;
      return length;
    }
    if (tag == "/color") {
      // The bottom entry means "no colour of its own" and must stay, since the parser reads
      // colors.back() for each character it keeps.
      if (colors_.size() <= 1) return 0;
      colors_.pop_back();
      return length;
    }
    constexpr std::string_view kColor = "color=";
    if (tag.starts_with(kColor)) {
      std::string_view value = tag.substr(kColor.size());
      // The size test keeps a lone quote, which is both front and back, from making size() - 2
      // wrap around.
      if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
      std::optional<Color> color =
          value.starts_with('#') ? ParseHexColor(value) : NamedColor(value);
      if (!color) return 0;
      colors_.push_back(color);
      return length;
    }
    return 0;
  }

 private:
  std::vector<std::optional<Color>>& colors_;
  int& boldDepth_;
};

}  // namespace

std::optional<Color> ParseHexColor(std::string_view text) {
  if (!text.starts_with('#') || (text.size() != 7 && text.size() != 9)) return std::nullopt;
  std::array<float, 4> channels{0.0f, 0.0f, 0.0f, 1.0f};
  // Seven characters give three rounds and leave alpha at 1; nine give a fourth round that fills
  // it.
  for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
    const int high = HexDigit(text[1 + i * 2]);
    const int low = HexDigit(text[2 + i * 2]);
    if (high < 0 || low < 0) return std::nullopt;
    channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
  }
  return Color(channels[0], channels[1], channels[2], channels[3]);
}

// The match is exact and case-sensitive, so "Red" is not found.
std::optional<Color> NamedColor(std::string_view name) {
  static const std::array<std::pair<std::string_view, Color>, 23> kNames{{
      {"aqua", Rgb(0, 255, 255)},        {"black", Rgb(0, 0, 0)},
      {"blue", Rgb(0, 0, 255)},          {"brown", Rgb(165, 42, 42)},
      {"cyan", Rgb(0, 255, 255)},        {"darkblue", Rgb(0, 0, 160)},
      {"fuchsia", Rgb(255, 0, 255)},     {"green", Rgb(0, 128, 0)},
      {"grey", Rgb(128, 128, 128)},      {"gray", Rgb(128, 128, 128)},
      {"lightblue", Rgb(173, 216, 230)}, {"lime", Rgb(0, 255, 0)},
      {"magenta", Rgb(255, 0, 255)},     {"maroon", Rgb(128, 0, 0)},
      {"navy", Rgb(0, 0, 128)},          {"olive", Rgb(128, 128, 0)},
      {"orange", Rgb(255, 165, 0)},      {"purple", Rgb(128, 0, 128)},
      {"red", Rgb(255, 0, 0)},           {"silver", Rgb(192, 192, 192)},
      {"teal", Rgb(0, 128, 128)},        {"white", Rgb(255, 255, 255)},
      {"yellow", Rgb(255, 255, 0)},
  }};
  for (const auto& [known, color] : kNames)
    if (known == name) return color;
  return std::nullopt;
}

std::vector<TextRun> ParseRichText(std::string_view text) {
  std::vector<TextRun> runs;
  std::vector<std::optional<Color>> colors{std::nullopt};
  int boldDepth = 0;
  TagReader tags(colors, boldDepth);
  std::string pending;
  Style pendingStyle;

  auto flush = [&] {
    // Adjacent tags can leave nothing pending, and no empty run is stored for them.
    if (pending.empty()) return;
    runs.push_back({std::move(pending), pendingStyle.color, pendingStyle.bold});
    // A moved-from string has unspecified contents, so it is emptied before it collects the next
    // run.
    pending.clear();
  };
  for (size_t at = 0; at < text.size();) {
    if (text[at] == '<') {
      // A rejected '<' falls through as an ordinary character and scanning resumes just after it:
      // "<<b>x" gives a plain "<" and then a bold "x".
      if (const size_t length = tags.Apply(text, at)) {
        at += length;
        continue;
      }
    }
    const Style style{colors.back(), boldDepth > 0};
    // Styles are compared, not tags, so "a<b></b>b" stays one run, "ab".
    if (!pending.empty() && (style.color != pendingStyle.color || style.bold != pendingStyle.bold))
      flush();
    pendingStyle = style;
    pending += text[at++];
  }
  flush();
  return runs;
}

}  // namespace engine
