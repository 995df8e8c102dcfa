/*
 * Runs small UI and scene components through simulated time and checks what they do to colour,
 * scale, rotation, shadows, object lifetime and links. A test advances the application by frames
 * or seconds, then reads the state its tweens have reached. Where authored fields matter, the
 * component is added to an inactive object, loaded, and only then activated. The button is driven
 * both by a simulated pointer and by direct calls to its handlers.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "authored_fields.h"
#include "engine/core/bound_event.h"
#include "engine/core/log.h"
#include "engine/platform/screen.h"
#include "engine/render/light.h"
#include "engine/tween/tweens.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "helpers/AppearOfImage.h"
#include "helpers/AppearOfRichText.h"
#include "helpers/AppearOfText.h"
#include "helpers/ButtonAnimation.h"
#include "helpers/DestroyObjectInTime.h"
#include "helpers/Hyperlinks.h"
#include "helpers/LightController.h"
#include "helpers/LinkOpener.h"
#include "helpers/PulseObjectAnimation.h"
#include "helpers/RotateObjectAnimation.h"
#include "tests/engine/ui/ui_test_support.h"

namespace EngineHelpers {
namespace {

using engine::testing::PointerDriver;
using engine::testing::PointerKind;
using testing::AuthoredFields;

constexpr float kAnimationFrame = 1.0f / 60.0f;

struct UIAnimationTest : engine::testing::UITest {
  engine::Tweens& tweens = scene.GetSystem<engine::Tweens>();

  engine::RectTransform& Element(std::string name) {
    return UITest::Element(std::move(name), root(), {0.5f, 0.5f}, {0, 0}, {100, 100});
  }
  // An inactive object, so authored fields are in place before its components wake.
  engine::GameObject& Dormant(std::string name) {
    engine::GameObject& object = scene.CreateObject(std::move(name));
    object.SetActive(false);
    return object;
  }
};

// Appear-fades.

TEST_F(UIAnimationTest, AppearStartsTransparentInTheRememberedColourEveryEnable) {
  auto& image = Element("Image").gameObject().AddComponent<engine::Image>();
  image.SetColor({0.2f, 0.4f, 0.6f, 0.8f});
  engine::ColorTo(image, {1, 0, 0, 1}, 10.0f);  // killed by the appear
  auto& appear = image.gameObject().AddComponent<AppearOfImage>();
  // Adding the component to an active object enables it at once, so the colour is right before a
  // frame has run. Red from the tween above must not show in it.
  EXPECT_EQ(image.color(), engine::Color(0.2f, 0.4f, 0.6f, 0.0f));

  app.RunSeconds(0.75);
  EXPECT_GT(image.alpha(), 0.5f);
  EXPECT_LT(image.alpha(), 1.0f);
  EXPECT_FLOAT_EQ(image.color().r, 0.2f);
  app.RunSeconds(0.8);
  // The fade ends at full alpha, not at the 0.8 the image had before.
  EXPECT_EQ(image.color(), engine::Color(0.2f, 0.4f, 0.6f, 1.0f));

  appear.SetEnabled(false);
  // Enabling again restarts the fade from zero, though the last one had finished.
  appear.SetEnabled(true);
  EXPECT_FLOAT_EQ(image.alpha(), 0.0f);
}

TEST_F(UIAnimationTest, ImageAppearTakesItsFadeAlongWhenRemoved) {
  auto& image = Element("Image").gameObject().AddComponent<engine::Image>();
  auto& appear = image.gameObject().AddComponent<AppearOfImage>();
  app.RunSeconds(0.5);
  scene.Destroy(appear);
  app.RunFrame();
  // Sampled after the frame that follows Destroy and while the fade was still under way, so a
  // tween left behind would change the value during the next second.
  const float alpha = image.alpha();
  app.RunSeconds(1.0);
  EXPECT_FLOAT_EQ(image.alpha(), alpha);
  EXPECT_FALSE(tweens.IsTweening(image));
}

TEST_F(UIAnimationTest, TextAppearsFadeToTheirAuthoredEnd) {
  auto& plain = Element("Plain").gameObject().AddComponent<engine::Text>();
  plain.gameObject().AddComponent<AppearOfText>();

  engine::GameObject& rich = Element("Rich").gameObject();
  // Switched off first, because the fade starts on activation and has to find the loaded end value
  // and duration.
  rich.SetActive(false);
  auto& richText = rich.AddComponent<engine::Text>();
  richText.SetText("<color=red>12</color> coins");
  auto& richAppear = rich.AddComponent<AppearOfRichText>();
  AuthoredFields(rich.transform()).Load(richAppear, {{"_endValue", 0.5}, {"_duration", 0.5}});
  rich.SetActive(true);
  EXPECT_FLOAT_EQ(richText.alpha(), 0.0f);

  // The rich text, with its 0.5 s fade, is done by now, while the plain one still runs on its
  // default duration.
  app.RunSeconds(0.55);
  EXPECT_FLOAT_EQ(richText.alpha(), 0.5f);
  EXPECT_LT(plain.alpha(), 1.0f);
  app.RunSeconds(1.0);
  EXPECT_FLOAT_EQ(plain.alpha(), 1.0f);
  // Still 0.5 a second later: the authored end value is final and the fade does not go on to full
  // alpha.
  EXPECT_FLOAT_EQ(richText.alpha(), 0.5f);
}

// Button press feedback, through the UI event system.

struct ButtonAnimationTest : UIAnimationTest, ::testing::WithParamInterface<PointerKind> {
  PointerDriver pointer{input, GetParam()};
  // The press point (540, 500) used by the tests lies on this panel and (540, 900) lies off it.
  // The panel is declared before the animation, which is added to its object.
  engine::RectTransform& button = Panel("Button", root(), {540, 500}, {300, 100});
  ButtonAnimation& animation = button.gameObject().AddComponent<ButtonAnimation>();

  ButtonAnimationTest() {
    // A mouse has a position even when nothing is pressed, so it is parked off the panel before
    // the first frame. A touch has none until it goes down.
    if (GetParam() == PointerKind::Mouse) input.FeedMouseMove({-10, -10});
    app.RunFrame();
  }
  float scale() const { return button.transform().localScale().x; }
};

TEST_P(ButtonAnimationTest, ReleasedOutsideItSpringsBackOnceOnLeaving) {
  pointer.Down({540, 500});
  app.RunSeconds(0.2);
  EXPECT_TRUE(animation.isDown());
  EXPECT_FLOAT_EQ(scale(), 0.95f);

  pointer.MoveTo({540, 900});  // leaves the button
  app.RunFrame();
  EXPECT_FALSE(animation.isDown());
  EXPECT_TRUE(tweens.IsTweening(button.transform()));
  app.RunSeconds(0.1);
  pointer.Up({540, 900});  // must not start the spring again
  app.RunFrame();
  // The two single frames and the 0.1 s since leaving are already spent, so this brings the total
  // to 0.401 s, just past the 0.4 s spring. A spring started again on release would still be
  // running here.
  app.RunSeconds(0.4 - 0.1 - 2 * kAnimationFrame + 0.001);
  EXPECT_FALSE(tweens.IsTweening(button.transform()));
  EXPECT_FLOAT_EQ(scale(), 1.0f);
}

TEST_P(ButtonAnimationTest, PressFeedbackRunsOnRealTime) {
  // With game time stopped, a tween on scaled time would not move at all.
  app.clock().SetTimeScale(0.0f);
  pointer.Down({540, 500});
  app.RunSeconds(0.15);
  EXPECT_FLOAT_EQ(scale(), 0.95f);
  pointer.Up({540, 500});
  app.RunSeconds(0.5);
  EXPECT_FLOAT_EQ(scale(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Pointers, ButtonAnimationTest,
                         ::testing::Values(PointerKind::Mouse, PointerKind::Touch),
                         engine::testing::KindName);

struct SpringCase {
  ButtonAnimationtype type;
  // Expected length of the spring back to full size, in seconds.
  float duration;
  // Whether the scale passes 1 on its way back from the pressed size.
  bool overshoots;
};

class ButtonSpringTest : public UIAnimationTest,
                         public ::testing::WithParamInterface<SpringCase> {};

TEST_P(ButtonSpringTest, SpringsBackWithTheEaseAndLengthOfItsType) {
  engine::RectTransform& button = Panel("Button", root(), {540, 500}, {300, 100});
  auto& animation = button.gameObject().AddComponent<ButtonAnimation>();
  animation.buttonAnimType = GetParam().type;
  const engine::PointerEventData data;
  // The handlers are called directly, so the result depends on neither pointer kind nor hit
  // testing.
  animation.OnPointerDown(data);
  app.RunSeconds(0.2);
  animation.OnPointerUp(data);
  float highest = 0.0f;
  // Stops about two frames before the expected end, some 13 frames for 0.25 s, so the tween must
  // still be alive. The three frames run after the checks carry it past the end. Together they
  // bound the duration from both sides.
  for (float t = 0.0f; t < GetParam().duration - 2 * kAnimationFrame; t += kAnimationFrame) {
    app.RunFrame();
    // The peak is gathered on each frame because an overshoot is over before the spring ends at 1.
    highest = std::max(highest, button.transform().localScale().x);
  }
  EXPECT_TRUE(tweens.IsTweening(button.transform()));
  EXPECT_EQ(highest > 1.0f, GetParam().overshoots);
  app.RunSeconds(3 * kAnimationFrame);
  EXPECT_FALSE(tweens.IsTweening(button.transform()));
  EXPECT_FLOAT_EQ(button.transform().localScale().x, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Types, ButtonSpringTest,
                         ::testing::Values(SpringCase{ButtonAnimationtype::None, 0.25f, false},
                                           SpringCase{ButtonAnimationtype::Back, 0.25f, true},
                                           SpringCase{ButtonAnimationtype::Elastic, 0.4f, true}),
                         [](const auto& info) {
                           // The enum name becomes the suffix of the test name, so a failure shows
                           // which type broke.
                           return std::string(engine::EnumName(info.param.type));
                         });

// Pulsing and spinning decorations.

TEST_F(UIAnimationTest, PulseBreathesFromOneAndStopsWhenDisabled) {
  engine::GameObject& object = scene.CreateObject("Heart");
  // A scale of 3 shows that the pulse begins from 1 and not from the size the object had.
  object.transform().SetLocalScale(glm::vec3(3.0f));
  auto& pulse = object.AddComponent<PulseObjectAnimation>();
  EXPECT_EQ(object.transform().localScale(), glm::vec3(1.0f));
  // The scale goes from 1 to 1.2 in half a second and back in the next, so a quarter of a second
  // reads 1.1.
  app.RunSeconds(0.25);
  EXPECT_NEAR(object.transform().localScale().y, 1.1f, 1e-3f);
  app.RunSeconds(0.25);
  EXPECT_NEAR(object.transform().localScale().z, 1.2f, 1e-3f);
  app.RunSeconds(0.5);
  EXPECT_NEAR(object.transform().localScale().x, 1.0f, 1e-3f);  // back and forth
  app.RunSeconds(0.25);
  // Disabled a quarter of a second into the second cycle, away from both ends, so going on or
  // snapping back would change the scale.
  pulse.SetEnabled(false);
  const glm::vec3 frozen = object.transform().localScale();
  app.RunSeconds(0.5);
  EXPECT_EQ(object.transform().localScale(), frozen);
}

float YawDegrees(const engine::Transform& transform) {
  const glm::vec3 forward = transform.rotation() * glm::vec3(0, 0, 1);
  return glm::degrees(std::atan2(forward.x, forward.z));
}

TEST_F(UIAnimationTest, RotateKeepsTurningByTheChosenAngle) {
  engine::GameObject& object = Dormant("Wheel");
  auto& rotate = object.AddComponent<RotateObjectAnimation>();
  // Equal limits fix the duration at 2 s and a single entry fixes the angle, which makes the
  // random choice predictable.
  AuthoredFields(object.transform())
      .Load(rotate, {{"_minDuration", 2.0}, {"_maxDuration", 2.0}, {"_angles", {{0, 90, 0}}}});
  object.SetActive(true);
  EXPECT_FLOAT_EQ(rotate.duration(), 2.0f);
  EXPECT_EQ(rotate.angle(), glm::vec3(0, 90, 0));
  // A turn of 90 degrees in 2 s gives 45 after one second. The check after three seconds falls in
  // the second turn: 90 + 45 = 135.
  app.RunSeconds(1.0);
  EXPECT_NEAR(YawDegrees(object.transform()), 45.0f, 0.1f);
  app.RunSeconds(2.0);
  EXPECT_NEAR(YawDegrees(object.transform()), 135.0f, 0.1f);  // incremental: no jump back
  object.SetActive(false);
  const glm::quat frozen = object.transform().rotation();
  app.RunSeconds(0.5);
  EXPECT_EQ(object.transform().rotation(), frozen);
}

TEST_F(UIAnimationTest, RotatePicksItsTurnAndDurationWithinTheAuthoredChoices) {
  const std::vector<glm::vec3> angles{{0, 0, 360}, {0, 0, -360}, {0, 180, 0}};
  // The choice is random, so twenty objects are tried, each making its own.
  for (int i = 0; i < 20; ++i) {
    engine::GameObject& object = Dormant("Star");
    auto& rotate = object.AddComponent<RotateObjectAnimation>();
    // The upper limit is not loaded, so the 1.5 checked below is the component's own default.
    AuthoredFields(object.transform())
        .Load(rotate,
              {{"_angles", {{0, 0, 360}, {0, 0, -360}, {0, 180, 0}}}, {"_minDuration", 0.5}});
    object.SetActive(true);
    EXPECT_GE(rotate.duration(), 0.5f);
    EXPECT_LE(rotate.duration(), 1.5f);
    EXPECT_NE(std::find(angles.begin(), angles.end(), rotate.angle()), angles.end());
  }
}

TEST_F(UIAnimationTest, RotateWithoutAnglesWarnsAndStaysStill) {
  std::vector<std::string> warnings;
  engine::SetLogSink(
      [&](engine::LogLevel, std::string_view message) { warnings.emplace_back(message); });
  engine::GameObject& object = scene.CreateObject("Bare");
  object.AddComponent<RotateObjectAnimation>();
  // The sink writes to a local vector, so it is removed before the ASSERT, which may leave the
  // function early.
  engine::ResetLogSink();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("'Bare'"), std::string::npos);
  EXPECT_FALSE(tweens.IsTweening(object.transform()));
}

// Timed self-destruction.

TEST_F(UIAnimationTest, DestroysItsObjectOnRealTimeCountedFromFirstActive) {
  // At a tenth of normal speed the 2.05 s run after activation are only about 0.2 s of game time,
  // so a wait counted in game time would not be over.
  app.clock().SetTimeScale(0.1f);
  engine::GameObject& object = Dormant("Popup");
  object.AddComponent<DestroyObjectInTime>();
  // The Ref turns false when the object is destroyed. The plain reference must not be used after
  // that point.
  const engine::Ref<engine::GameObject> popup(&object);
  app.RunSeconds(3.0);  // inactive: the wait has not begun
  ASSERT_TRUE(popup);
  object.SetActive(true);
  app.RunFrame();  // Start
  app.RunSeconds(1.9);
  ASSERT_TRUE(popup);
  // The object was alive after 1.9 s and must be gone after 2.05 s, which brackets the wait.
  app.RunSeconds(0.15);
  EXPECT_FALSE(popup);
}

// Shadows on small phones.

struct LightCase {
  // The cases 1499 and 1500 sit on either side of the limit: 1500 itself still gets shadows.
  int memoryMB;
  bool shadows;
};

class LightControllerTest : public UIAnimationTest,
                            public ::testing::WithParamInterface<LightCase> {};

TEST_P(LightControllerTest, ShadowsNeedEnoughSystemMemory) {
  // Set before the object is activated, because the shadows are checked straight after activation
  // with no frame in between.
  scene.GetSystem<engine::Screen>().SetSystemMemoryMegabytes(GetParam().memoryMB);
  engine::GameObject& object = Dormant("Sun");
  // Shadows start on, so a false result can only come from the controller switching them off.
  object.AddComponent<engine::Light>().SetShadows(true);
  auto& controller = object.AddComponent<LightController>();
  AuthoredFields(object.transform()).Load(controller, {{"_lightShadow", {{"path", ""}}}});
  object.SetActive(true);
  EXPECT_EQ(object.GetComponent<engine::Light>()->shadows(), GetParam().shadows);
}

INSTANTIATE_TEST_SUITE_P(Memory, LightControllerTest,
                         ::testing::Values(LightCase{1024, false}, LightCase{1499, false},
                                           LightCase{1500, true}, LightCase{4096, true}));

// Links.

TEST_F(UIAnimationTest, HyperlinksAskThePlatformToOpenTheLink) {
  std::vector<std::string> opened;
  auto& links = scene.GetSystem<LinkOpener>();
  // A recorder takes the place of the real opener, so the test launches nothing.
  links.SetOpener([&](const std::string& url) { opened.push_back(url); });
  auto& hyperlinks = scene.CreateObject("Credits").AddComponent<Hyperlinks>();
  // Called by name with a string argument, which also checks that the operation can be reached
  // that way.
  ASSERT_TRUE(engine::InvokeOperation(hyperlinks, "OpenHyperlinks",
                                      std::string("https://example.com/privacy")));
  std::vector<std::string> warnings;
  engine::SetLogSink(
      [&](engine::LogLevel, std::string_view message) { warnings.emplace_back(message); });
  // An empty link gives one warning and reaches neither the opener nor the list of requested
  // links, so both still hold just the first address.
  hyperlinks.OpenHyperlinks("");
  engine::ResetLogSink();
  EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/privacy"});
  EXPECT_EQ(links.requested(), opened);
  EXPECT_EQ(warnings.size(), 1u);
}

}  // namespace
}  // namespace EngineHelpers
