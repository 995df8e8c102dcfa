/*
 * Checks how a string with colour and bold tags is split into styled runs, first through the
 * parser alone and then through a Text component. The parser never rejects its input: in the
 * table, a tag it cannot use stays in the text as written. The component test adds what the parser
 * does not know, the text's own colour and the switch that turns tags off.
 */
#include <gtest/gtest.h>

#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "ui_test_support.h"

namespace engine::testing {
namespace {

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kCyan{0, 1, 1, 1};

struct RichTextCase {
  const char* name;
  const char* source;
  // Each run holds its text, a colour and the bold flag. No colour means no tag set one, and the
  // text's own colour applies.
  std::vector<TextRun> expected;
};
std::ostream& operator<<(std::ostream& out, const RichTextCase& c) {
  return out << c.name;
}

class RichTextTest : public ::testing::TestWithParam<RichTextCase> {};

TEST_P(RichTextTest, SplitsTextIntoStyledRuns) {
  // Compares the whole list, so an empty run between two adjacent tags would fail, and so would
  // rejected tags split off from the text around them.
  EXPECT_EQ(ParseRichText(GetParam().source), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Tags, RichTextTest,
    ::testing::Values(
        RichTextCase{"Plain", "Version 1.2", {{"Version 1.2", std::nullopt, false}}},
        RichTextCase{"Empty", "", {}},
        RichTextCase{"NamedColour",
                     "<color=cyan>Initialization completed</color>",
                     {{"Initialization completed", kCyan, false}}},
        // The debug log's bold form: bold inside the colour.
        RichTextCase{"BoldInsideColour",
                     "<color=red><b>Stop</b></color> go",
                     {{"Stop", kRed, true}, {" go", std::nullopt, false}}},
        RichTextCase{"HexColours",
                     "<color=#FF0000>a</color><color=#00ffff80>b</color>",
                     {{"a", kRed, false}, {"b", Color(0, 1, 1, 128.0f / 255.0f), false}}},
        RichTextCase{"QuotedValue", "<color=\"red\">x</color>", {{"x", kRed, false}}},
        RichTextCase{"NestedColoursRestore",
                     "<color=red>a<color=cyan>b</color>c</color>",
                     {{"a", kRed, false}, {"b", kCyan, false}, {"c", kRed, false}}},
        RichTextCase{"OpenTagLastsToTheEnd",
                     "<b>bold to the end",
                     {{"bold to the end", std::nullopt, true}}},
        RichTextCase{"UnknownTagIsText", "<i>x</i>", {{"<i>x</i>", std::nullopt, false}}},
        RichTextCase{"BadColourIsText",
                     "<color=#12>x</color>",
                     {{"<color=#12>x</color>", std::nullopt, false}}},
        RichTextCase{"StrayClosingTagIsText", "a</b>", {{"a</b>", std::nullopt, false}}},
        RichTextCase{"LoneBracketIsText", "1 < 2", {{"1 < 2", std::nullopt, false}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RichTextColours, NamesAndHexValues) {
  EXPECT_EQ(NamedColor("grey"), NamedColor("gray"));
  EXPECT_EQ(NamedColor("yellow"), Color(1, 1, 0, 1));
  // Colour names are matched by case, unlike hex digits, which the table above accepts in both
  // cases.
  EXPECT_FALSE(NamedColor("Red").has_value());
  EXPECT_EQ(ParseHexColor("#000000FF"), Color(0, 0, 0, 1));
  EXPECT_FALSE(ParseHexColor("#GG0000").has_value());
  // The leading # is required, even when all six digits are valid.
  EXPECT_FALSE(ParseHexColor("FF0000").has_value());
}

TEST_F(UITest, TextRunsFollowTheStringAndTheRichTextSwitch) {
  auto& text = CreateUIObject(scene, "Label", &root()).gameObject().AddComponent<Text>();
  text.SetColor(Color(1, 1, 1, 0.5f));
  text.SetText("Hit <color=red>x3</color>");
  ASSERT_EQ(text.runs().size(), 2u);
  EXPECT_EQ(text.plainText(), "Hit x3");
  // A tag colour keeps the text's opacity, so fading the text fades every run.
  EXPECT_EQ(text.RunColor(text.runs()[1]), Color(1, 0, 0, 0.5f));
  EXPECT_EQ(text.RunColor(text.runs()[0]), Color(1, 1, 1, 0.5f));
  // The string is not set again, so the switch itself must rebuild the runs from the stored
  // source.
  text.SetRichText(false);
  ASSERT_EQ(text.runs().size(), 1u);
  EXPECT_EQ(text.plainText(), "Hit <color=red>x3</color>");
  text.SetText("");
  // An empty string gives no runs, not one empty run, with tags switched off as well as on.
  EXPECT_TRUE(text.runs().empty());
}

}  // namespace
}  // namespace engine::testing
