/*
 * Pins down the results of general helpers for ranges, rounding, random draws, text formatting,
 * plane geometry, colours and scene objects. Many checks come from small case tables whose loop
 * prints the input or name of a failing case. The random helpers take their generator as an
 * argument, so a fixed seed repeats a run. Only the last group needs a scene, and its fixture owns
 * the application that holds it.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/math/random.h"
#include "helpers/Utils.h"

namespace EngineHelpers {
namespace {

TEST(UtilsRangeTest, NormalizeAndDenormalizeAreInversesAndDoNotClamp) {
  EXPECT_DOUBLE_EQ(Utils::Normalize(5.0, 0.0, 10.0), 0.5);
  EXPECT_DOUBLE_EQ(Utils::Denormalize(0.5, 0.0, 10.0), 5.0);
  EXPECT_DOUBLE_EQ(Utils::Normalize(15.0, 0.0, 10.0), 1.5);
  EXPECT_FLOAT_EQ(Utils::Normalize(-5.0f, 0.0f, 10.0f), -0.5f);
  // A quarter of the way from 4 to 8: 4 + 0.25 * 4 = 5.
  EXPECT_FLOAT_EQ(Utils::Denormalize(0.25f, 4.0f, 8.0f), 5.0f);
  EXPECT_FLOAT_EQ(Utils::Denormalize(Utils::Normalize(7.0f, 2.0f, 12.0f), 2.0f, 12.0f), 7.0f);
}

TEST(UtilsRangeTest, RemapClampsToTheTargetAndHandlesAnEmptySource) {
  EXPECT_FLOAT_EQ(Utils::Remap(5.0f, 0.0f, 10.0f, 100.0f, 200.0f), 150.0f);
  EXPECT_FLOAT_EQ(Utils::Remap(15.0f, 0.0f, 10.0f, 100.0f, 200.0f), 200.0f);
  EXPECT_FLOAT_EQ(Utils::Remap(-3.0f, 0.0f, 10.0f, 100.0f, 200.0f), 100.0f);
  // A source range of zero width would mean dividing by zero, so the start of the target is
  // returned.
  EXPECT_FLOAT_EQ(Utils::Remap(7.0f, 3.0f, 3.0f, 100.0f, 200.0f), 100.0f);
  // (2.5 - 10) / (0 - 10) = 0.75, so a range that runs downwards needs no swapping by the caller.
  EXPECT_FLOAT_EQ(Utils::Remap(2.5f, 10.0f, 0.0f, 0.0f, 1.0f), 0.75f);  // falling source range
}

TEST(UtilsRangeTest, ClampLerpAndCompare) {
  EXPECT_EQ(Utils::Clamp(-1, 0, 10), 0);
  EXPECT_EQ(Utils::Clamp(4, 0, 10), 4);
  EXPECT_EQ(Utils::Clamp(11, 0, 10), 10);
  // Clamp works on other ordered types too: "m" sorts after the upper bound "k".
  EXPECT_EQ(Utils::Clamp(std::string("m"), std::string("a"), std::string("k")), "k");
  EXPECT_DOUBLE_EQ(Utils::LerpDouble(2.0, 4.0, 0.25f), 2.5);
  // 2 + 2 * (4 - 2) = 6.
  EXPECT_DOUBLE_EQ(Utils::LerpDouble(2.0, 4.0, 2.0f), 6.0);  // not clamped
  EXPECT_TRUE(Utils::CompareFloat(1.0f, 1.05f, 0.1f));
  EXPECT_FALSE(Utils::CompareFloat(1.0f, 1.5f, 0.5f));  // the bound itself is not close enough
}

TEST(UtilsRoundingTest, HalvesGoToTheEvenNeighbour) {
  struct Case {
    double value;
    int expected;
  };
  // The value 0.49999999999999994 is the largest double below one half. Adding 0.5 to it gives
  // exactly 1, so rounding by adding a half and taking the floor would return 1 instead of 0. The
  // last case is an exact half at a large magnitude, where the even neighbour is the lower one.
  const Case cases[] = {{2.5, 2},
                        {3.5, 4},
                        {-2.5, -2},
                        {-3.5, -4},
                        {0.5, 0},
                        {1.5, 2},
                        {-0.5, 0},
                        {2.4, 2},
                        {2.6, 3},
                        {-2.6, -3},
                        {7.0, 7},
                        {0.49999999999999994, 0},
                        {1e9 + 0.5, 1000000000}};
  for (const Case& c : cases) {
    EXPECT_EQ(Utils::RoundToInt(c.value), c.expected) << c.value;
    // For -0.5 the result may be negative zero, which compares equal to 0.
    EXPECT_EQ(Utils::RoundHalfToEven(c.value), static_cast<double>(c.expected)) << c.value;
  }
}

TEST(UtilsRoundingTest, SnapPositionToGridRoundsEachComponent) {
  EXPECT_EQ(Utils::SnapPositionToGrid({0.5f, 1.5f, -2.5f}), glm::vec3(0.0f, 2.0f, -2.0f));
  EXPECT_EQ(Utils::SnapPositionToGrid({0.4f, -1.6f, 3.0f}), glm::vec3(0.0f, -2.0f, 3.0f));
}

TEST(UtilsRandomTest, RandomThrowIsAPercentChance) {
  engine::Random random(11);
  int never = 0, always = 0, quarter = 0;
  const int draws = 20000;
  for (int i = 0; i < draws; ++i) {
    // The bool adds 0 or 1, so each counter holds the number of hits.
    never += Utils::RandomThrow(0, random);
    always += Utils::RandomThrow(100, random);
    quarter += Utils::RandomThrow(25, random);
  }
  EXPECT_EQ(never, 0);
  EXPECT_EQ(always, draws);
  // With 20000 draws the standard deviation of the share is about 0.003, so the tolerance is close
  // to five of them.
  EXPECT_NEAR(quarter / static_cast<double>(draws), 0.25, 0.015);
}

TEST(UtilsRandomTest, RandomPointsStayInsideTheirRegions) {
  engine::Random random(5);
  for (int i = 0; i < 2000; ++i) {
    // The corners are given with y falling from 4 to 2, so the helper has to accept them in either
    // order.
    const glm::vec2 onPlane = Utils::GetRandomPointOnPlane({-1.0f, 4.0f}, {3.0f, 2.0f}, random);
    EXPECT_TRUE(onPlane.x >= -1.0f && onPlane.x <= 3.0f && onPlane.y >= 2.0f && onPlane.y <= 4.0f)
        << onPlane.x << "," << onPlane.y;

    EXPECT_LE(glm::length(Utils::RandomPointInCircle(2.0f, random)), 2.0f + 1e-5f);

    // Lengths run from 1 to 2 and angles from 30 to 60 degrees. The small margins below allow for
    // float rounding in the way back through length and atan2.
    const glm::vec2 v = Utils::GetRandomVector(1.0f, 2.0f, 30.0f, 60.0f, random);
    const float degrees = glm::degrees(std::atan2(v.y, v.x));
    EXPECT_TRUE(glm::length(v) >= 1.0f - 1e-5f && glm::length(v) <= 2.0f + 1e-5f);
    EXPECT_TRUE(degrees >= 30.0f - 1e-3f && degrees <= 60.0f + 1e-3f) << degrees;
  }
}

TEST(UtilsRandomTest, SameSeedGivesTheSamePoints) {
  // Ten draws in step also show that the helper takes its randomness from the given generator
  // alone and uses the same amount each time.
  engine::Random first(3), second(3);
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(Utils::RandomPointInCircle(1.0f, first), Utils::RandomPointInCircle(1.0f, second));
}

TEST(UtilsFormatTest, FormatTimeKeepsTwoDigitFieldsAndDropsDays) {
  // 3,723 s is 3600 + 2 * 60 + 3.
  EXPECT_EQ(Utils::FormatTime(3'723'000, Utils::TimeFormat::HoursMinutesSeconds), "01:02:03");
  // One day, one hour, one minute and one second: the day is left out, not added to the hours.
  EXPECT_EQ(Utils::FormatTime(90'061'000, Utils::TimeFormat::HoursMinutesSeconds), "01:01:01");
  EXPECT_EQ(Utils::FormatTime(3'723'000, Utils::TimeFormat::MinutesSeconds), "02:03");
  // The 999 ms are cut off, not rounded up to 04.
  EXPECT_EQ(Utils::FormatTime(3'723'999, Utils::TimeFormat::Seconds), "03");
  EXPECT_EQ(Utils::FormatTime(0, Utils::TimeFormat::HoursMinutesSeconds), "00:00:00");
  // Minus 61 s splits into -1 minute and -1 second, and each field keeps its own sign.
  EXPECT_EQ(Utils::FormatTime(-61'000, Utils::TimeFormat::MinutesSeconds), "-01:-01");
  // A format outside the enum gives an empty string.
  EXPECT_EQ(Utils::FormatTime(5000, static_cast<Utils::TimeFormat>(7)), "");
  EXPECT_EQ(Utils::FormatTimeSpanHHMMSS(std::chrono::hours(25) + std::chrono::seconds(7)),
            "01:00:07");
  // 75 minutes are 1 h 15 min, and the hour is dropped because this format has no field for it.
  EXPECT_EQ(Utils::FormatTimeSpanMMSS(std::chrono::minutes(75) + std::chrono::seconds(9)), "15:09");
}

TEST(UtilsFormatTest, FormatDoubleDropsTwoZeroDecimals) {
  struct Case {
    double value;
    const char* expected;
  };
  // Values are written with two decimals, and the decimals go only when both are zero: 12.5 keeps
  // its last zero as "12.50". The small negative -0.001 rounds to zero and must lose its sign as
  // well.
  const Case cases[] = {{3.0, "3"},
                        {3.25, "3.25"},
                        {12.5, "12.50"},
                        {12.0, "12"},
                        {-4.0, "-4"},
                        {-0.001, "0"},
                        {0.05, "0.05"},
                        {-1.5, "-1.50"},
                        // Rounds up to "3.00", whose integer part is still 2.
                        {2.999, "2"}};
  for (const Case& c : cases)
    EXPECT_EQ(Utils::FormatDouble(c.value), c.expected) << c.value;
}

TEST(UtilsFormatTest, FormatLongNumberGroupsThousands) {
  EXPECT_EQ(Utils::FormatLongNumber(0), "0");
  EXPECT_EQ(Utils::FormatLongNumber(999), "999");
  EXPECT_EQ(Utils::FormatLongNumber(1000), "1,000");
  EXPECT_EQ(Utils::FormatLongNumber(1234567), "1,234,567");
  // Six digits fill two groups exactly, so no comma may follow the minus sign.
  EXPECT_EQ(Utils::FormatLongNumber(-100000), "-100,000");
  // This value has no positive counterpart in 64 bits, so it cannot be formatted by negating it
  // first.
  EXPECT_EQ(Utils::FormatLongNumber(INT64_MIN), "-9,223,372,036,854,775,808");
}

TEST(UtilsFormatTest, RemoveWhiteSpaceRemovesEveryKind) {
  EXPECT_EQ(Utils::RemoveWhiteSpace("  a b\t\tc\r\nd  "), "abcd");
  EXPECT_EQ(Utils::RemoveWhiteSpace(""), "");
}

TEST(UtilsGeometryTest, SegmentIntersection) {
  struct Case {
    const char* name;
    glm::vec2 p1, p2, p3, p4;
    bool expected;
  };
  // A shared end point counts as an intersection, but segments on the same line do not, even where
  // they overlap. In the case that crosses beyond the segments, the lines meet at (1.5, 1.5),
  // outside both.
  const Case cases[] = {
      {"crossing", {0, 0}, {2, 2}, {0, 2}, {2, 0}, true},
      {"crossing reversed", {2, 2}, {0, 0}, {2, 0}, {0, 2}, true},
      {"touching at an end point", {0, 0}, {1, 1}, {1, 1}, {2, 0}, true},
      {"T junction", {0, 0}, {2, 0}, {1, 0}, {1, 3}, true},
      {"lines cross beyond the segments", {0, 0}, {1, 1}, {3, 0}, {2, 1}, false},
      {"parallel", {0, 0}, {2, 0}, {0, 1}, {2, 1}, false},
      {"collinear overlapping", {0, 0}, {2, 0}, {1, 0}, {3, 0}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Utils::CheckLineSegmentIntersection(c.p1, c.p2, c.p3, c.p4), c.expected) << c.name;
}

TEST(UtilsGeometryTest, SegmentCircleIntersection) {
  struct Case {
    const char* name;
    glm::vec2 a, b;
    bool expected;
  };
  const glm::vec2 centre(1.0f, 1.0f);
  const float radius = 1.0f;
  // The test is against the outline, not the disc: a segment wholly inside gives false, while a
  // tangent at y = 1 + 1 = 2 gives true. The one that is too short ends at x = -1, and the outline
  // begins at x = 0.
  const Case cases[] = {
      {"through the circle", {-1, 1}, {3, 1}, true},
      {"from inside to outside", {1, 1}, {3, 1}, true},
      {"from outside to inside", {3, 1}, {1.5f, 1}, true},
      {"tangent", {-1, 2}, {3, 2}, true},
      {"wholly inside", {0.5f, 1}, {1.5f, 1}, false},
      {"passing by", {-1, 3}, {3, 3}, false},
      {"pointing at it but too short", {-2, 1}, {-1, 1}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Utils::CheckLineCircleIntersection(c.a, c.b, centre, radius), c.expected) << c.name;
}

TEST(UtilsGeometryTest, PointsAndRotations) {
  EXPECT_EQ(Utils::ToVector3({1, 2}), glm::vec3(1, 2, 0));
  EXPECT_EQ(Utils::ToXZ2D({1, 2, 3}), glm::vec2(1, 3));
  EXPECT_EQ(Utils::ToXZ3D({1, 3}), glm::vec3(1, 0, 3));
  const glm::quat quarterTurnAboutY = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  // The offset from the pivot is (1, 5, 0). The quarter turn takes +X to -Z, giving (0, 5, -1),
  // and adding the pivot back gives (1, 5, -1).
  const glm::vec3 rotated = Utils::RotatePointAroundPivot({2, 5, 0}, {1, 0, 0}, quarterTurnAboutY);
  EXPECT_NEAR(rotated.x, 1.0f, 1e-5f);
  EXPECT_NEAR(rotated.y, 5.0f, 1e-5f);
  EXPECT_NEAR(rotated.z, -1.0f, 1e-5f);
}

TEST(UtilsColorTest, CompareColorsPerChannel) {
  const engine::Color a(0.5f, 0.5f, 0.5f, 1.0f);
  // Red and green are each 0.005 off, inside the tolerance of 0.01. In the next check green alone
  // is 0.02 off, and one channel is enough to fail.
  EXPECT_TRUE(Utils::CompareColors(a, {0.505f, 0.495f, 0.5f, 1.0f}, false, 0.01f));
  EXPECT_FALSE(Utils::CompareColors(a, {0.5f, 0.52f, 0.5f, 1.0f}, false, 0.01f));
  EXPECT_FALSE(Utils::CompareColors(a, a.WithAlpha(0.0f), false, 0.01f));
  // The third argument leaves alpha out of the comparison, so a difference of 1 there no longer
  // counts.
  EXPECT_TRUE(Utils::CompareColors(a, a.WithAlpha(0.0f), true, 0.01f));
}

struct UtilsSceneTest : ::testing::Test {
  engine::Application app{std::make_unique<engine::FixedTimeSource>(1.0f / 60)};
  engine::Scene& scene = app.scene();

  engine::GameObject& Make(const char* name, engine::GameObject* parent,
                           const char* tag = nullptr) {
    // A null parent creates the object at the top of the scene, and a null tag leaves the tag as
    // created.
    engine::GameObject& object = scene.CreateObject(name, parent ? &parent->transform() : nullptr);
    if (tag) object.SetTag(tag);
    return object;
  }
  static std::vector<std::string> Names(const std::vector<engine::GameObject*>& objects) {
    std::vector<std::string> names;
    for (const engine::GameObject* object : objects)
      names.push_back(object->name());
    return names;
  }
};

TEST_F(UtilsSceneTest, GetChildsListsDirectChildrenInSiblingOrder) {
  engine::GameObject& root = Make("Root", nullptr);
  engine::GameObject& b = Make("B", &root);
  engine::GameObject& a = Make("A", &root);
  Make("Grandchild", &b);
  // A was created after B, so moving it to the front tells sibling order apart from creation
  // order.
  a.transform().SetAsFirstSibling();

  const std::vector<engine::Transform*> children = Utils::GetChilds(root.transform());
  ASSERT_EQ(children.size(), 2u);
  EXPECT_EQ(&children[0]->gameObject(), &a);
  EXPECT_EQ(&children[1]->gameObject(), &b);
  EXPECT_TRUE(Utils::GetChilds(a.transform()).empty());
}

TEST_F(UtilsSceneTest, SetPositionReplacesOneWorldComponent) {
  engine::GameObject& parent = Make("Parent", nullptr);
  parent.transform().SetPosition({10, 0, 0});
  engine::GameObject& child = Make("Child", &parent);
  child.transform().SetPosition({11, 2, 3});
  // The position set is the world one: under a parent at x = 10, world x 5 becomes local x -5.
  // Each call has to leave the other two components alone.
  Utils::SetPositionX(child.transform(), 5);
  Utils::SetPositionY(child.transform(), 6);
  Utils::SetPositionZ(child.transform(), 7);
  EXPECT_EQ(child.transform().position(), glm::vec3(5, 6, 7));
  EXPECT_EQ(child.transform().localPosition(), glm::vec3(-5, 6, 7));
}

TEST_F(UtilsSceneTest, TaggedDescendantsDepthFirstSkippingTheRoot) {
  // The root carries the tag too, so it would appear in the lists if the search included it.
  engine::GameObject& root = Make("Root", nullptr, "Enemy");
  engine::GameObject& first = Make("First", &root);
  // Its parent First has no tag, so the search has to go on below objects that do not match.
  Make("FirstDeep", &first, "Enemy");
  engine::GameObject& hidden = Make("Hidden", &root, "Enemy");
  Make("UnderHidden", &hidden, "Enemy");
  Make("Last", &root, "Enemy");
  // This also takes UnderHidden out of the active search, though its own active flag was not
  // touched.
  hidden.SetActive(false);

  EXPECT_EQ(Names(Utils::FindObjectsWithTagWithinChildren(root.transform(), "Enemy", false)),
            (std::vector<std::string>{"FirstDeep", "Last"}));
  EXPECT_EQ(Names(Utils::FindObjectsWithTagWithinChildren(root.transform(), "Enemy", true)),
            (std::vector<std::string>{"FirstDeep", "Hidden", "UnderHidden", "Last"}));
  // The single search returns the first entry of the same depth-first order.
  EXPECT_EQ(Utils::FindObjectWithTagWithinChildren(root.transform(), "Enemy", false)->name(),
            "FirstDeep");
  // Without a match the result is null, so a caller has to check it before use.
  EXPECT_EQ(Utils::FindObjectWithTagWithinChildren(root.transform(), "Wall", true), nullptr);
}

}  // namespace
}  // namespace EngineHelpers
