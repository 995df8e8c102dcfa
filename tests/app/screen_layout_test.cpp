#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/UiLayout.h"
#include "core/Controllers.h"
#include "core/PlayerState.h"
#include "engine/core/scene.h"
#include "engine/platform/screen.h"
#include "engine/ui/rect_transform.h"
#include "game/Player.h"
#include "game/garage/Garage.h"
#include "game/garage/UpgradeScreen.h"
#include "game/ui/UIController.h"
#include "tests/game/game_run_support.h"

namespace app {
namespace {

struct LayoutScreen {
  const char* name;
  int width;
  int height;
  bool notched;
};
std::ostream& operator<<(std::ostream& out, const LayoutScreen& screen) {
  return out << screen.name;
}

// A phone's notch and home bar in proportion to its height, as on a 390x844 phone held upright
// (47 and 34 points).
engine::SafeInsets NotchOf(const LayoutScreen& screen) {
  if (!screen.notched) return {};
  return {.left = 0,
          .top = static_cast<int>(std::lround(screen.height * 47.0 / 844.0)),
          .right = 0,
          .bottom = static_cast<int>(std::lround(screen.height * 34.0 / 844.0))};
}

std::string Listed(const std::vector<std::string>& faults) {
  std::string text;
  for (const std::string& fault : faults)
    text += "\n  " + fault;
  return text;
}

// Every screen a player meets in the first level, from 9:16 to 9:21, in a window and on phones,
// with and without a notch: nothing cut by the screen's edge, no text or button under the notch
// or the home bar, no two pieces of a screen over each other. The layout is read from the UI's
// own rectangles, as the browser build's page reads it.
class ScreenLayoutTest : public Game::testing::GameRunTest,
                         public ::testing::WithParamInterface<LayoutScreen> {
 protected:
  void StartOnTheScreen() {
    UseShortCatalogue("ss");
    Start();
    auto& screen = app_->scene().GetSystem<engine::Screen>();
    screen.SetSize(GetParam().width, GetParam().height);
    screen.SetSafeInsets(NotchOf(GetParam()));
    ASSERT_TRUE(RunUntilFirstLevelBuilt());
  }

  glm::vec2 Centre() const { return {GetParam().width * 0.5f, GetParam().height * 0.5f}; }

  void ExpectLaidOut(const char* what) {
    const UiLayout layout = ReadUiLayout(app_->scene());
    EXPECT_FALSE(layout.pieces.empty()) << what << " shows nothing";
    const std::vector<std::string> faults = LayoutFaults(layout);
    EXPECT_TRUE(faults.empty()) << what << ":" << Listed(faults);
  }

  // Whether the object is up and grown to its full size: named, or found by its path below a
  // named object ("WinScreen(Clone)/Safe/Title").
  bool FullSize(std::string_view path) {
    const size_t slash = path.find('/');
    engine::GameObject* object = Active(path.substr(0, slash));
    if (object && slash != std::string_view::npos) {
      engine::Transform* below = object->transform().Find(path.substr(slash + 1));
      object = below && below->gameObject().activeInHierarchy() ? &below->gameObject() : nullptr;
    }
    return object && object->transform().localScale().x >= 0.999f;
  }
};

TEST_P(ScreenLayoutTest, TheStartScreenHudWinScreenAndGarageStayWholeAndApart) {
  StartOnTheScreen();
  app_->RunSeconds(2.5);
  ExpectLaidOut("the start screen");

  Tap(Centre());
  app_->RunSeconds(1.0);
  ExpectLaidOut("the HUD on the way");

  bool finished = false;
  BaseCore::Events::PointFinish.Subscribe(this, [&] { finished = true; });
  ASSERT_TRUE(RunUntil(
      [&] {
        const Game::Player* player = BaseCore::Controllers::Player.Get();
        const Game::CheckPoint* point = player ? player->CurrentCheckPoint() : nullptr;
        if (player && player->IsBlockRotations && point &&
            point->Type() == BaseCore::CheckPointType::DestructibleDoor)
          Tap(Centre());
        return finished;
      },
      60.0));
  BaseCore::Events::PointFinish.Unsubscribe(this);

  ASSERT_TRUE(RunUntil([&] { return FullSize("BagMoney"); }, 5.0));
  // The reward cells are all up and none has flown to the bag yet.
  app_->RunSeconds(0.45);
  ExpectLaidOut("the win screen's rewards");
  ASSERT_TRUE(
      RunUntil([&] { return FullSize("WinScreen(Clone)/Safe/WeaponProgress/Title"); }, 10.0));
  ExpectLaidOut("the win screen's weapon progress");

  ASSERT_TRUE(RunUntil(
      [&] {
        const Game::Garage::Garage* garage = BaseCore::Controllers::Garage.Get();
        return garage && garage->UpgradeScreen()->IsShow() && !garage->IsWork();
      },
      15.0));
  ASSERT_TRUE(RunUntil([&] { return FullSize("UpgradeCanvas/Panel"); }, 5.0));
  ExpectLaidOut("the garage");

  // Turning to a weapon opened but not received yet shows its offer among the arrows.
  BaseCore::PlayerState& playerState = *BaseCore::App::PlayerState();
  for (const engine::Ref<Game::Weapon::WeaponPresets>& weapon : playerState.AllWeapons())
    if (weapon && !weapon->IsOpen && !weapon->IsReceived) {
      playerState.OpenWeapon(*weapon);
      break;
    }
  Game::Garage::Garage& garage = *BaseCore::Controllers::Garage;
  for (int turn = 0; turn < 3 && !Active("ReceivePanel"); ++turn) {
    garage.ButtonWeaponChangeRight();
    ASSERT_TRUE(RunUntil([&] { return !garage.IsWork(); }, 5.0));
  }
  ASSERT_TRUE(Active("ReceivePanel")) << "no weapon in the garage to receive";
  ExpectLaidOut("the garage with a weapon to receive");
}

TEST_P(ScreenLayoutTest, TheLoseScreenStaysWholeAndApart) {
  StartOnTheScreen();
  Tap(Centre());
  app_->RunSeconds(1.0);
  Game::Player& player = *BaseCore::Controllers::Player;
  for (int hit = 0; hit < player.HpFull(); ++hit)
    player.TakeDamage();
  ASSERT_TRUE(RunUntil([&] { return FullSize("ButtonRestart"); }, 5.0));
  ExpectLaidOut("the lose screen");
}

TEST_P(ScreenLayoutTest, TheWeaponOfferStaysWholeAndApart) {
  StartOnTheScreen();
  app_->RunSeconds(2.5);
  Tap(Centre());
  ASSERT_TRUE(RunUntil([&] { return Game().State == BaseCore::StateScreen::GamePlay; }, 5.0));
  BaseCore::Controllers::UI->ShowWeaponRreceivingScreen(BaseCore::WeaponType::Pistol);
  BaseCore::Events::PointWeapon();
  ASSERT_TRUE(
      RunUntil([&] { return FullSize("WeaponRreceivingScreen(Clone)/Safe/ButtonContinue"); }, 5.0));
  ExpectLaidOut("the weapon offer");
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenLayoutTest,
                         ::testing::Values(LayoutScreen{"Window540x960", 540, 960, false},
                                           LayoutScreen{"Window540x960Notched", 540, 960, true},
                                           LayoutScreen{"Window720x1280", 720, 1280, false},
                                           LayoutScreen{"Phone390x844", 390, 844, false},
                                           LayoutScreen{"Phone390x844Notched", 390, 844, true},
                                           LayoutScreen{"Phone412x915", 412, 915, false},
                                           LayoutScreen{"Phone412x915Notched", 412, 915, true},
                                           LayoutScreen{"Phone1080x2340", 1080, 2340, false},
                                           LayoutScreen{"Phone1080x2340Notched", 1080, 2340, true},
                                           LayoutScreen{"Phone1080x2520", 1080, 2520, false},
                                           LayoutScreen{"Phone1080x2520Notched", 1080, 2520, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace app
