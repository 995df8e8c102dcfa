/*
 * Runs the game's own scene up to the main screen and works its widgets by taps, drags and direct
 * calls: the settings menu, the tutorial hint, rewarded ads, the coins button and the weapon swipe
 * in the garage. The outcome is read from the shared App and Controllers and from the analytics
 * text. Opening, closing and ads take game time, so the tests run the clock between steps, and
 * some states change at once while their object goes only later.
 */
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "core/App.h"
#include "core/Controllers.h"
#include "core/GameSettings.h"
#include "core/PlayerState.h"
#include "core/SystemSettings.h"
#include "engine/core/scene.h"
#include "engine/platform/input.h"
#include "engine/services/ad_card.h"
#include "engine/services/ad_mediation.h"
#include "game/GameController.h"
#include "game/garage/Garage.h"
#include "game/ui/ButtonGetMoney.h"
#include "game/ui/TutorialScreen.h"
#include "game/ui/UIController.h"
#include "game/weapon/WeaponController.h"
#include "game/weapon/WeaponPresets.h"
#include "tests/game/game_run_support.h"

namespace Game::testing {
namespace {

using BaseCore::App;
using BaseCore::Controllers;

// The game's own scene on its main screen, past start-up.
class MenuWidgetsTest : public GameRunTest {
 protected:
  void SetUp() override {
    GameRunTest::SetUp();
    // The catalogue must be chosen before Start, because the first level is built from it. The
    // further two seconds at the end carry the scene past its start-up.
    UseShortCatalogue("ss");
    Start();
    ASSERT_TRUE(RunUntilFirstLevelBuilt());
    app_->RunSeconds(2.1);
  }

  engine::AdMediationSdk& Sdk() { return app_->scene().GetSystem<engine::AdMediationSdk>(); }

  // A press at `from`, a drag to `to` over a few frames, and the release.
  void Drag(glm::vec2 from, glm::vec2 to) {
    engine::Input& input = app_->scene().GetSystem<engine::Input>();
    input.FeedMouseButton(true, from);
    app_->RunFrame();
    // Four equal steps, the last exactly on `to`: a drag of -80 passes -20, -40, -60 and -80. The
    // exact end matters to the dead zone test.
    for (int step = 1; step <= 4; ++step) {
      input.FeedMouseMove(from + (to - from) * (static_cast<float>(step) / 4.0f));
      app_->RunFrame();
    }
    input.FeedMouseButton(false, to);
    app_->RunFrame();
  }
};

TEST_F(MenuWidgetsTest, TheSettingsMenuPausesTheGameAndItsTogglesSwitchTheSettings) {
  BaseCore::SystemSettings& system = *App::SystemSettings();
  ASSERT_TRUE(system.IsSounds);
  ASSERT_TRUE(TapButton("ButtonSettings"));
  EXPECT_TRUE(Game().IsGamePause);
  app_->RunSeconds(0.5);
  engine::GameObject* menu = Active("SettingsMenu");
  ASSERT_NE(menu, nullptr);
  const engine::Transform& panel = *menu->transform().Find("Panel");
  const engine::GameObject& soundCheck = panel.Find("Sound/Toggle/Check")->gameObject();
  const engine::GameObject& vibraCheck = panel.Find("Vibration/Toggle/Check")->gameObject();
  EXPECT_TRUE(soundCheck.activeSelf());

  // The sound and vibration rows both hold an object named Toggle, and the checks below show that
  // the tap lands on the sound one. That single toggle switches music along with sounds.
  ASSERT_TRUE(TapButton("Toggle"));
  EXPECT_FALSE(system.IsSounds);
  EXPECT_FALSE(system.IsMusic);
  EXPECT_FALSE(soundCheck.activeSelf());
  EXPECT_TRUE(vibraCheck.activeSelf());
  // The setting is switched without touching the widget, so the check mark has to follow the
  // setting and not the tap.
  system.SwitchVibra();
  EXPECT_FALSE(vibraCheck.activeSelf());

  ASSERT_TRUE(TapButton("ButtonClose"));
  EXPECT_FALSE(Game().IsGamePause);
  // The pause ends with the tap itself, but the menu needs time to close before it stops being
  // active.
  app_->RunSeconds(0.6);
  EXPECT_EQ(Active("SettingsMenu"), nullptr);
}

TEST_F(MenuWidgetsTest, TheTutorialHintStaysOutsideOfPlayAndGoesAtTheFirstTouchInPlay) {
  Controllers::UI->ShowTutorial();
  // A second request while the hint is up must not create another one.
  Controllers::UI->ShowTutorial();
  app_->RunSeconds(0.3);
  UI::TutorialScreen* hint = Controllers::UI->Tutorial();
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(app_->scene().FindObjectsOfType<UI::TutorialScreen>(true).size(), 1u);
  // The state is set directly, so it is the only difference between the two identical taps.
  Game().State = BaseCore::StateScreen::Garage;
  Tap({270.0f, 300.0f});
  EXPECT_TRUE(hint->IsShow());

  Game().State = BaseCore::StateScreen::GamePlay;
  Tap({270.0f, 300.0f});
  EXPECT_FALSE(hint->IsShow());
  app_->RunSeconds(0.6);
  // The controller is asked instead of `hint`, which may point to a destroyed object once the hint
  // has closed.
  EXPECT_FALSE(Controllers::UI->Tutorial());
}

// Closing a rewarded ad before its countdown ends gives nothing; watched to the end it pays once.
TEST_F(MenuWidgetsTest, TheAdCardCountsDownAndOnlyAWatchedRewardedAdPays) {
  // The card now stays up until the test taps its close button, so the test decides when the ad
  // ends.
  Sdk().SetAutoClose(false);
  app_->RunSeconds(3.0);
  // The optional tells "no answer yet" from an answer of false.
  std::optional<bool> early;
  App::ShowRewardedAd("button_get_money", [&](bool rewarded) { early = rewarded; });
  app_->RunSeconds(1.0);
  ASSERT_NE(Active("Card"), nullptr);
  // The reference is used again for the second ad, so this relies on the card being hidden between
  // ads and not destroyed.
  const engine::AdCard& card = *app_->scene().FindObjectsOfType<engine::AdCard>().front();
  EXPECT_FALSE(card.IsCountdownOver());
  ASSERT_TRUE(TapButton("ButtonCloseAd"));
  app_->RunSeconds(0.2);
  EXPECT_EQ(early, std::optional<bool>(false));
  EXPECT_EQ(Active("Card"), nullptr);

  app_->RunSeconds(3.0);
  // Counting the answers catches a callback that runs twice, which a bool alone would not show.
  int answers = 0;
  bool watched = false;
  App::ShowRewardedAd("button_get_money", [&](bool rewarded) {
    ++answers;
    watched = rewarded;
  });
  ASSERT_TRUE(RunUntil([&] { return card.IsCountdownOver(); }, 8.0));
  ASSERT_TRUE(TapButton("ButtonCloseAd"));
  app_->RunSeconds(0.2);
  EXPECT_EQ(answers, 1);
  EXPECT_TRUE(watched);
  const std::string analytics = AnalyticsText();
  EXPECT_NE(analytics.find(R"("placement": "button_get_money", "result": "canceled")"),
            std::string::npos);
  EXPECT_NE(analytics.find(R"("placement": "button_get_money", "result": "watched")"),
            std::string::npos);
}

TEST_F(MenuWidgetsTest, TheCoinsButtonPaysPerWatchedAdUntilTheLevelsAllowanceIsUsed) {
  Game().GoToGarage();
  ASSERT_TRUE(RunUntil([&] { return Controllers::Garage->gameObject().activeSelf(); }, 3.0));
  UI::ButtonGetMoney& button = *app_->scene().FindObjectsOfType<UI::ButtonGetMoney>(true).front();
  EXPECT_EQ(button.RewardCoins(), 300);
  const float before = App::PlayerState()->AmountCoins();
  const int allowance = App::GameSettings()->MaxAmountShowRewardedAd();
  // One press more than the allowance. Auto-close is left as it is here, and seven seconds a press
  // give each ad time to finish by itself.
  for (int i = 0; i < allowance + 1; ++i) {
    button.ClickButton();
    app_->RunSeconds(7.0);
  }
  // With an allowance of 3, four presses would pay 900 coins and not 1200.
  EXPECT_EQ(App::PlayerState()->AmountCoins(), before + 300.0f * allowance);
}

// Over the weapon on the bench a swipe turns to the next weapon; the dead zone is 80 pixels.
TEST_F(MenuWidgetsTest, ASwipeOverTheBenchChangesTheWeaponOncePastTheDeadZone) {
  Weapon::WeaponPresets& pistol = *App::PlayerState()->AllWeapons()[1];
  // The weapon has to be marked as owned and then added to both controllers before the garage
  // opens, or there would be no second weapon to turn to.
  pistol.IsOpen = true;
  pistol.IsReceived = true;
  Controllers::WeaponsController->AddWeapons(pistol.type);
  Controllers::Garage->AddWeapons(pistol.type);
  Game().GoToGarage();
  ASSERT_TRUE(RunUntil([&] { return Controllers::Garage->UpgradeScreen()->IsShow(); }, 3.0));
  app_->RunSeconds(0.5);

  const glm::vec2 start{300.0f, 770.0f};
  // Exactly 80 pixels still lie inside the dead zone; the next drag is one pixel longer and
  // counts.
  Drag(start, start + glm::vec2(-80.0f, 0.0f));
  EXPECT_EQ(Controllers::Garage->Selected(), 0);
  Drag(start, start + glm::vec2(-81.0f, 0.0f));
  EXPECT_EQ(Controllers::Garage->Selected(), 1);
  // A diagonal counts as vertical, which the garage does not bind.
  Drag(start, start + glm::vec2(-90.0f, 90.0f));
  EXPECT_EQ(Controllers::Garage->Selected(), 1);
  // One press gives one swipe however far it goes.
  Drag(start, start + glm::vec2(-300.0f, 0.0f));
  // The turn wraps from weapon 1 back to 0. A second swipe from the same press would have ended on
  // 1 again.
  EXPECT_EQ(Controllers::Garage->Selected(), 0);
}

}  // namespace
}  // namespace Game::testing
