/*
 * Checks the life of a popup number copied from a template onto a canvas: its text, its rise, its
 * fade and its removal. The fixture builds the template with two text children, and Spawn makes a
 * fresh copy for each popup. Time advances 0.1 s per frame, so with a one second lifetime frame n
 * shows the state at t = n / 10. Popups free themselves, so tests that outlive one watch it
 * through a Ref.
 */
#include "engine/services/floating_number.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/application.h"
#include "engine/platform/screen.h"
#include "engine/ui/canvas.h"

namespace engine::testing {
namespace {

// The template lives in a storage scene, as loaded templates do, so it never floats itself.
struct FloatingNumberTest : ::testing::Test {
  Application app{std::make_unique<FixedTimeSource>(0.1f)};
  Scene templates{SceneMode::Storage};
  FloatingNumber* original = nullptr;
  Canvas* canvas = nullptr;

  FloatingNumberTest() {
    app.scene().GetSystem<Screen>().SetSize(1080, 1920);
    canvas = &app.scene().CreateObject("RuntimeCanvas").AddComponent<Canvas>();
    RectTransform& root = CreateUIObject(templates, "DamageHitHead");
    auto& number =
        CreateUIObject(templates, "Number", &root.transform()).gameObject().AddComponent<Text>();
    auto& left =
        CreateUIObject(templates, "Left", &root.transform()).gameObject().AddComponent<Text>();
    left.SetText("authored");
    original = &root.gameObject().AddComponent<FloatingNumber>();
    original->SetTexts(&number, &left);
  }
  FloatingNumber& Spawn(glm::vec2 at) {
    return FloatingNumber::Create(*original, canvas->rectTransform(), at);
  }
  // Looks the text up below the popup itself, so a copy still writing to the template's texts
  // would be noticed. `child` must name an existing child that holds a Text.
  static Text& TextOf(FloatingNumber& popup, const char* child) {
    return *popup.transform().Find(child)->gameObject().GetComponent<Text>();
  }
};

TEST_F(FloatingNumberTest, FloatsUpFadesOutAndDestroysItself) {
  FloatingNumber& popup = Spawn({100, 200});
  popup.SetNumber(36.0f);
  Ref<GameObject> object(&popup.gameObject());
  RectTransform& rect = *object->GetComponent<RectTransform>();
  FadeGroup& fade = *object->GetComponent<FadeGroup>();
  EXPECT_EQ(TextOf(popup, "Number").text(), "36");
  EXPECT_EQ(rect.anchoredPosition(), glm::vec2(100, 200));

  std::vector<float> heights;
  std::vector<float> alphas;
  for (int frame = 0; frame < 9; ++frame) {
    app.RunFrame();
    heights.push_back(rect.anchoredPosition().y - 200.0f);
    alphas.push_back(fade.alpha());
  }
  // Rising fast at first, then slowing: 120 * (1 - (1 - t)^2).
  EXPECT_NEAR(heights[0], 22.8f, 1e-3f);
  EXPECT_NEAR(heights[4], 90.0f, 1e-3f);
  EXPECT_NEAR(heights[8], 118.8f, 1e-3f);
  // Each step must be smaller than the one before, within 1e-3. The first step is measured from
  // height 0, which is why i = 1 has no i - 2 to read.
  for (size_t i = 1; i < heights.size(); ++i)
    EXPECT_LT(heights[i] - heights[i - 1],
              heights[i - 1] - (i > 1 ? heights[i - 2] : 0.0f) + 1e-3f);
  // Fully visible for the first half, then fading.
  EXPECT_FLOAT_EQ(alphas[3], 1.0f);
  EXPECT_FLOAT_EQ(alphas[4], 1.0f);
  // The second half fades as 2 * (1 - t): 0.6 at t = 0.7 and 0.2 at t = 0.9.
  EXPECT_NEAR(alphas[6], 0.6f, 1e-4f);
  EXPECT_NEAR(alphas[8], 0.2f, 1e-4f);
  EXPECT_EQ(rect.anchoredPosition().x, 100.0f);

  app.RunFrame();  // the lifetime is over: marked now, freed at the end of the frame
  EXPECT_FALSE(object);
}

TEST_F(FloatingNumberTest, LeftTextShowsOnlyWhenSet) {
  FloatingNumber& plain = Spawn({0, 0});
  // The template's Left text is active and filled in, so a new copy has to hide it until
  // SetLeftText is called.
  EXPECT_FALSE(plain.transform().Find("Left")->gameObject().activeSelf());
  FloatingNumber& critical = Spawn({0, 0});
  critical.SetLeftText("爆头");
  critical.SetNumber(12.5f);
  EXPECT_TRUE(critical.transform().Find("Left")->gameObject().activeSelf());
  EXPECT_EQ(TextOf(critical, "Left").text(), "爆头");
  EXPECT_EQ(TextOf(critical, "Number").text(), "12");  // halves go to the even neighbour
  critical.SetNumber(13.5f);
  EXPECT_EQ(TextOf(critical, "Number").text(), "14");
  // The template itself is untouched.
  EXPECT_EQ(original->transform().Find("Left")->gameObject().GetComponent<Text>()->text(),
            "authored");
}

TEST_F(FloatingNumberTest, PlacingItLaterKeepsTheRise) {
  FloatingNumber& popup = Spawn({0, 0});
  app.RunFrames(5);
  popup.SetPosition({300, 400});
  // Five frames have raised it by 90, so the new base of 400 gives 490, and that without another
  // frame being run.
  EXPECT_NEAR(popup.GetComponent<RectTransform>()->anchoredPosition().y, 490.0f, 1e-3f);
}

TEST_F(FloatingNumberTest, SlowMotionSlowsThePopup) {
  FloatingNumber& popup = Spawn({0, 0});
  Ref<GameObject> object(&popup.gameObject());
  app.clock().SetTimeScale(0.5f);
  // At half speed a frame adds 0.05 s: 19 frames reach 0.95 s and the popup lives, 21 pass 1 s.
  // Frame 20 lands on the limit, where float rounding could decide, so it is not checked.
  app.RunFrames(19);
  EXPECT_TRUE(object);
  app.RunFrames(2);
  EXPECT_FALSE(object);
}

}  // namespace
}  // namespace engine::testing
