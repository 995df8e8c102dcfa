// A full-screen ad pauses the game under it, as a phone pauses an app: nothing is hurt, no level
// ends and no time passes until the ad is over, and what comes after the ad (the end of the
// level, the win screen, the garage) comes once it is.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/App.h"
#include "core/Controllers.h"
#include "core/Events.h"
#include "core/PlayerState.h"
#include "engine/core/scene.h"
#include "engine/services/ad_mediation.h"
#include "game/GameController.h"
#include "game/Player.h"
#include "game/garage/Garage.h"
#include "game/garage/ReceiveWeaponForAd.h"
#include "game/ui/UIController.h"
#include "game/ui/WeaponRreceivingScreen.h"
#include "game/weapon/WeaponController.h"
#include "game/weapon/WeaponPresets.h"
#include "tests/game/game_run_support.h"

namespace Game::testing {
namespace {

using BaseCore::App;
using BaseCore::Controllers;
using BaseCore::WeaponType;

class AdsPauseTest : public GameRunTest {
 protected:
  engine::AdMediationSdk& Ads() { return app_->scene().GetSystem<engine::AdMediationSdk>(); }
  Weapon::WeaponPresets& Pistol() { return *App::PlayerState()->AllWeapons()[1]; }
  const Player& ThePlayer() { return *Controllers::Player; }

  // The events of analytics.jsonl, in order.
  std::vector<std::string> Events() {
    std::vector<std::string> events;
    const std::string text = AnalyticsText();
    for (size_t at = text.find("{\"event\": \""); at != std::string::npos;
         at = text.find("{\"event\": \"", at + 1)) {
      const size_t begin = at + 11;
      events.push_back(text.substr(begin, text.find('"', begin) - begin));
    }
    return events;
  }
  static size_t IndexOf(const std::vector<std::string>& events, std::string_view event) {
    for (size_t i = 0; i < events.size(); ++i)
      if (events[i] == event) return i;
    return events.size();
  }
  // A short catalogue started and the pistol offered at the level's weapon point.
  void PlayToAPistolOffer() {
    UseShortCatalogue("ss");
    Start();
    ASSERT_TRUE(RunUntilFirstLevelBuilt());
    app_->RunSeconds(3.0);
    Tap({270.0f, 480.0f});
    ASSERT_TRUE(RunUntil([&] { return Game().State == BaseCore::StateScreen::GamePlay; }, 5.0));
    Controllers::UI->ShowWeaponRreceivingScreen(WeaponType::Pistol);
    BaseCore::Events::PointWeapon();
  }
};

// A rewarded ad to keep the weapon being tried, shown mid-fight (the in-level panel leaves the
// fight clear, so the ad is asked for as its button does): the zombies that were hurting the
// player stand still under the ad, and the fight goes on when it is closed.
TEST_F(AdsPauseTest, AnAdMidFightHurtsNothingAndStopsTheClock) {
  Start();
  ASSERT_TRUE(RunUntilFirstLevelBuilt());
  app_->RunSeconds(3.0);  // past the second reset of a first start
  Tap({270.0f, 480.0f});
  const int fullHp = ThePlayer().Hp();
  ASSERT_TRUE(RunUntil([&] { return ThePlayer().Hp() < fullHp; }, 120.0)) << "never attacked";

  Pistol().IsOpen = true;
  Controllers::WeaponsController->AddWeapons(WeaponType::Pistol);
  App::PlayerState()->currentWeaponType = WeaponType::Pistol;
  Controllers::WeaponsController->SetWeapons(Pistol());
  Ads().SetAutoClose(false);
  Garage::ReceiveWeaponForAd(nullptr);
  ASSERT_NE(Ads().showingAd(), nullptr);
  const double shownAt = Now();
  const int hp = ThePlayer().Hp();

  app_->RunSeconds(20.0);
  EXPECT_EQ(Now(), shownAt);
  EXPECT_EQ(ThePlayer().Hp(), hp);
  EXPECT_TRUE(app_->paused());

  Ads().Close();
  app_->RunFrames(2);
  EXPECT_FALSE(app_->paused());
  EXPECT_TRUE(Pistol().IsReceived);
  EXPECT_GT(Now(), shownAt);
  EXPECT_TRUE(RunUntil([&] { return ThePlayer().Hp() < hp; }, 60.0)) << "the fight went on";
}

// The weapon offer at the end of a level, taken for an ad: the ad plays first, then the level
// finishes and the win screen pays, and the garage opens on the new weapon.
TEST_F(AdsPauseTest, AWeaponOfferTakenForAnAdPlaysTheAdBeforeTheFinish) {
  ASSERT_NO_FATAL_FAILURE(PlayToAPistolOffer());
  auto* offer = app_->scene().FindObjectOfType<UI::WeaponRreceivingScreen>();
  ASSERT_NE(offer, nullptr);
  ASSERT_EQ(offer->TypeWeapon(), WeaponType::Pistol);
  app_->RunSeconds(1.0);
  bool finished = false;
  BaseCore::Events::PointFinish.Subscribe(this, [&] { finished = true; });

  offer->ReceiveButtonClick();
  ASSERT_NE(Ads().showingAd(), nullptr);
  app_->RunSeconds(3.0);  // the ad plays to its end and closes itself
  EXPECT_FALSE(finished);
  ASSERT_TRUE(RunUntil([&] { return finished; }, 5.0));
  BaseCore::Events::PointFinish.Unsubscribe(this);
  EXPECT_TRUE(Pistol().IsOpen);
  EXPECT_TRUE(Pistol().IsReceived);

  ASSERT_TRUE(RunUntil([&] { return Game().State == BaseCore::StateScreen::Garage; }, 30.0));
  app_->RunSeconds(1.0);
  EXPECT_EQ(App::PlayerState()->currentWeaponType, WeaponType::Pistol);
  EXPECT_EQ(Controllers::Garage->Selected(), static_cast<int>(WeaponType::Pistol));

  const std::vector<std::string> events = Events();
  const size_t started = IndexOf(events, "video_ads_started");
  const size_t watched = IndexOf(events, "video_ads_watch");
  const size_t finish = IndexOf(events, "level_finish");
  ASSERT_LT(started, events.size());
  EXPECT_EQ(watched, started + 1);
  EXPECT_LT(watched, finish);
  EXPECT_LT(finish, events.size());

  // What the ad paid for was saved when it paid: a kill now keeps the weapon.
  Kill();
  Start();
  EXPECT_TRUE(Pistol().IsOpen);
  EXPECT_TRUE(Pistol().IsReceived);
}

// The weapon an ad paid for is on disk before the level even finishes.
TEST_F(AdsPauseTest, AWeaponOfferPaidForSurvivesAKillBeforeTheFinish) {
  ASSERT_NO_FATAL_FAILURE(PlayToAPistolOffer());
  app_->RunSeconds(1.0);
  app_->scene().FindObjectOfType<UI::WeaponRreceivingScreen>()->ReceiveButtonClick();
  ASSERT_TRUE(RunUntil([&] { return Pistol().IsReceived; }, 5.0));

  Kill();
  Start();
  EXPECT_TRUE(Pistol().IsOpen);
  EXPECT_TRUE(Pistol().IsReceived);
}

}  // namespace
}  // namespace Game::testing
