/*
 * Runs tweens on live UI components and checks the values they leave behind. Every test puts a
 * component on the fixture's element, starts a tween, advances the app with RunSeconds and reads
 * the component back. A killed tween or a destroyed element must end the motion without the
 * completion callback. Waits meant to finish a tween run past its length, so end values can be
 * compared tightly.
 */
#include "engine/ui/ui_tweens.h"

#include <gtest/gtest.h>

#include "engine/ui/fade_group.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "ui_test_support.h"

namespace engine::testing {
namespace {

struct UITweenTest : UITest {
  Tweens& tweens = scene.GetSystem<Tweens>();
  GameObject& element = CreateUIObject(scene, "Element", &root()).gameObject();
};

TEST_F(UITweenTest, FadesAGroupAndEndsExactly) {
  auto& group = element.AddComponent<FadeGroup>();
  bool done = false;
  FadeTo(group, 0.0f, 0.5f).SetEase(Ease::Linear).OnComplete([&] { done = true; });
  app.RunSeconds(0.25);
  // Linear easing at 0.25 s of 0.5 s is halfway from 1 to 0; the tolerance absorbs frame steps.
  EXPECT_NEAR(group.alpha(), 0.5f, 0.05f);
  app.RunSeconds(0.5);
  EXPECT_EQ(group.alpha(), 0.0f);
  EXPECT_TRUE(done);
}

TEST_F(UITweenTest, FadingAGraphicKeepsItsColourChannels) {
  auto& text = element.AddComponent<Text>();
  text.SetColor(Color(1.0f, 0.0f, 0.0f, 0.0f));
  FadeTo(text, 1.0f, 0.4f).SetEase(Ease::Linear);
  app.RunSeconds(0.2);
  EXPECT_NEAR(text.alpha(), 0.5f, 0.05f);
  // Recolours mid-fade while handing back the current alpha: a tween that rewrote a stored
  // starting colour would bring the red back.
  text.SetColor(Color(0.0f, 1.0f, 0.0f, text.alpha()));
  app.RunSeconds(0.4);
  EXPECT_EQ(text.color(), Color(0.0f, 1.0f, 0.0f, 1.0f));
}

TEST_F(UITweenTest, ColourFillAndSliderTweensReachTheirEnds) {
  auto& image = element.AddComponent<Image>();
  image.SetImageType(ImageType::Filled);
  ColorTo(image, Color(0.2f, 0.4f, 0.6f, 0.8f), 0.3f);
  FillTo(image, 0.25f, 0.3f);
  auto& slider = CreateUIObject(scene, "Bar", &root()).gameObject().AddComponent<Slider>();
  std::vector<float> heard;
  slider.onValueChanged().AddListener([&](float value) { heard.push_back(value); });
  ValueTo(slider, 0.6f, 0.3f);
  app.RunSeconds(0.5);
  const Color color = image.color();
  EXPECT_NEAR(color.r, 0.2f, 1e-6f);
  EXPECT_NEAR(color.g, 0.4f, 1e-6f);
  EXPECT_NEAR(color.b, 0.6f, 1e-6f);
  EXPECT_NEAR(color.a, 0.8f, 1e-6f);
  EXPECT_FLOAT_EQ(image.fillAmount(), 0.25f);
  EXPECT_FLOAT_EQ(slider.value(), 0.6f);
  // Two or more calls show the value travelled instead of jumping straight to 0.6.
  EXPECT_GE(heard.size(), 2u);
}

TEST_F(UITweenTest, KillingTheElementsTweensStopsTheFade) {
  auto& group = element.AddComponent<FadeGroup>();
  bool completed = false;
  FadeTo(group, 0.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { completed = true; });
  app.RunSeconds(0.3);
  const float stopped = group.alpha();
  EXPECT_EQ(tweens.Kill(group), 1);
  app.RunSeconds(1.0);
  EXPECT_EQ(group.alpha(), stopped);
  EXPECT_FALSE(completed);
}

TEST_F(UITweenTest, AFadeEndsSilentlyWithItsElement) {
  auto& group = element.AddComponent<FadeGroup>();
  bool completed = false;
  FadeTo(group, 0.0f, 1.0f).OnComplete([&] { completed = true; });
  Ref<FadeGroup> watched(&group);
  app.RunSeconds(0.2);
  // The reference group dangles once this takes effect, so the later checks go through watched.
  scene.Destroy(element);
  app.RunSeconds(1.0);
  EXPECT_FALSE(watched);
  EXPECT_FALSE(completed);
  EXPECT_EQ(tweens.activeCount(), 0);
}

}  // namespace
}  // namespace engine::testing
