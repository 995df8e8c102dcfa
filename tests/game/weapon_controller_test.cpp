/*
 * Checks the weapon in the player's hands and the showcase that presents weapons, each built from
 * a small JSON template in a test scene. The first fixture gives the controller a weapon, an
 * upgrade event, an arrow press or a change of game type, then reads which model hangs under the
 * weapon root, which variant of each part is active and which changes were announced. The second
 * fixture turns the showcase on and off and compares the visible objects as one string. Both rely
 * on the presets, player state and level that the shared base fixture sets up first.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Const.h"
#include "core/Events.h"
#include "engine/anim/animator.h"
#include "engine/core/clock.h"
#include "game/AnimationController.h"
#include "game/weapon/ObjectWeapon.h"
#include "game/weapon/SelectPowerUp.h"
#include "game/weapon/WeaponController.h"
#include "game/weapon/WeaponReceiving.h"
#include "tests/game/hands_test_support.h"

namespace Game::Weapon {
namespace {

using BaseCore::Controllers;
using BaseCore::Events;
using BaseCore::ParamType;
using BaseCore::WeaponType;
using BaseCore::testing::WriteText;

// Which variant of each part is shown: the index of the one active element, "-" for none, "*"
// for more than one.
std::string Shown(const ObjectWeapon::Parts& parts) {
  // With only the third element active the result is "2". With the second and third active it
  // becomes "1" and then "*".
  std::string shown = "-";
  for (size_t i = 0; i < parts.size(); ++i) {
    if (!parts[i]->activeSelf()) continue;
    // Once the text is no longer "-", each further active element gives "*", so a third one can't
    // turn it back into an index.
    shown = shown == "-" ? std::to_string(i) : "*";
  }
  return shown;
}

class WeaponControllerTest : public testing::HandsSceneTest {
 protected:
  // The template file is written before it is loaded, and the controller is published in the
  // global Controllers before the first frame runs.
  void SetUp() override {
    HandsSceneTest::SetUp();
    // What the scene authors: the model's parent and the hands animation receiving its parts.
    WriteText(assetsRoot_ / "hands.json", R"({"template": {
      "name": "Hands",
      "components": [
        {"type": "AnimationController"},
        {"type": "WeaponController", "fields": {"_root": {"path": "WeaponRoot"},
                                                "_animationController": {"path": ""}}}],
      "children": [{"name": "WeaponRoot"}]}})");
    engine::GameObject& hands = app_.scene().Instantiate(Template(assets_, "hands.json"));
    root_ = &hands.transform().Find("WeaponRoot")->gameObject();
    animation_ = hands.GetComponent<AnimationController>();
    controller_ = hands.GetComponent<WeaponController>();
    Controllers::WeaponsController = controller_;
    // Records the name of each announced weapon in order, so a test can tell a real change from a
    // request that changed nothing.
    Events::ChangingWeapons.Subscribe(
        this, [this](WeaponPresets& presets) { changes_.push_back(presets.nameWeapon); });
    app_.RunFrame();
  }

  // Opens the weapon types numbered 0 to count - 1: one gives the shotgun, three give shotgun,
  // pistol and assault rifle. The reset comes first so that weapons opened earlier don't stay in
  // the list.
  void OpenWeapons(int count) {
    controller_->ResetWeapon();
    for (int type = 0; type < count; ++type)
      controller_->AddWeapons(static_cast<WeaponType>(type));
  }

  engine::GameObject* root_ = nullptr;
  AnimationController* animation_ = nullptr;
  WeaponController* controller_ = nullptr;
  std::vector<std::string> changes_;
};

// A weapon change has several effects that must agree: the model is placed under the root, the
// presets and index are updated, the change is announced once and the hands animation receives the
// animators of the new model.
TEST_F(WeaponControllerTest, AWeaponComesWithItsModelHandsAndTheVariantsOfItsCompletedLevels) {
  WeaponPresets& pistol = WeaponOf(WeaponType::Pistol);
  controller_->SetWeapons(pistol);
  ObjectWeapon* model = controller_->CurrentWeapon();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->transform().parent(), &root_->transform());
  EXPECT_EQ(controller_->CurrentPresets(), &pistol);
  EXPECT_EQ(controller_->Selected(), 1);
  EXPECT_EQ(changes_, std::vector<std::string>{"pistol"});
  EXPECT_EQ(animation_->AnimatorHands(), model->AnimatorHands.Get());
  EXPECT_EQ(animation_->AnimatorGun(), model->AnimatorGun.Get());
  // Nothing completed yet: the first variant of every part.
  for (const ObjectWeapon::Parts* parts :
       {&model->Muzzle(), &model->Butts(), &model->Scope(), &model->RevolverDrums()}) {
    // The size is asserted so that "0" really means the first of four variants and not the only
    // one there is.
    ASSERT_EQ(parts->size(), 4u);
    EXPECT_EQ(Shown(*parts), "0");
  }

  // Asking for the same weapon again keeps the model and announces nothing.
  controller_->SetWeapons(pistol);
  EXPECT_EQ(controller_->CurrentWeapon(), model);
  EXPECT_EQ(changes_.size(), 1u);
}

// Damage selects the muzzle, accuracy the scope, and reload moves butt, shutter and magazine
// together. The level is used directly as the index of the variant.
TEST_F(WeaponControllerTest, UpgradesSwitchTheirPartsAtOnceAndALevelPastTheLastHidesThem) {
  controller_->SetWeapons(WeaponOf(WeaponType::AssaultRifle));
  ObjectWeapon& rifle = *controller_->CurrentWeapon();
  struct Case {
    ParamType type;
    int level;
    const char* muzzle;
    const char* reload;  // butt, shutter and magazine together
    const char* scope;
  };
  // The rows build on each other, so each one also states what the earlier upgrades left in place.
  // Reload level 4 lies past the last variant and hides all three reload parts. Type 7 matches no
  // part and changes nothing, and damage level 0 brings back the first muzzle.
  const Case cases[] = {
      {ParamType::DAMAGE, 2, "2", "000", "0"},         {ParamType::RELOAD, 1, "2", "111", "0"},
      {ParamType::ACCURACY, 3, "2", "111", "3"},       {ParamType::RELOAD, 4, "2", "---", "3"},
      {static_cast<ParamType>(7), 0, "2", "---", "3"}, {ParamType::DAMAGE, 0, "0", "---", "3"},
  };
  for (const Case& c : cases) {
    Events::UpgradeWeaponParam(c.type, c.level);
    // Names the failing row by type and level, for example "7@0" for the unknown type.
    const std::string where =
        std::to_string(static_cast<int>(c.type)) + "@" + std::to_string(c.level);
    EXPECT_EQ(Shown(rifle.Muzzle()), c.muzzle) << where;
    EXPECT_EQ(Shown(rifle.Butts()) + Shown(rifle.RifleShutter()) + Shown(rifle.RifleShop()),
              c.reload)
        << where;
    EXPECT_EQ(Shown(rifle.Scope()), c.scope) << where;
  }
}

// A new model is built from the saved upgrade levels, with no upgrade event sent after the
// purchase. Going to the pistol and back forces that rebuild, since asking for the current weapon
// would keep the old model.
TEST_F(WeaponControllerTest, AnotherWeaponReplacesTheModelShowingItsOwnCompletedLevels) {
  WeaponPresets& shotgun = WeaponOf(WeaponType::Shotgun);
  controller_->SetWeapons(shotgun);
  // A Ref turns false when its object is destroyed, which is how the test later sees that the
  // first model is gone. A plain pointer couldn't tell.
  engine::Ref<ObjectWeapon> first = controller_->CurrentWeapon();
  // Steps bought to the end of the first level of damage.
  for (int step = 0; step < 10 && shotgun.weaponParams[0].LevelComplete() < 1; ++step)
    shotgun.AddParam(ParamType::DAMAGE);
  const int damageLevel = shotgun.weaponParams[0].LevelComplete();

  controller_->SetWeapons(WeaponOf(WeaponType::Pistol));
  controller_->SetWeapons(shotgun);
  // The replaced models are gone after this frame. The root must then hold one child, so neither
  // the first shotgun nor the pistol is left behind.
  app_.RunFrame();
  EXPECT_FALSE(first);
  ObjectWeapon* model = controller_->CurrentWeapon();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(Shown(model->Muzzle()), std::to_string(damageLevel));
  EXPECT_EQ(root_->transform().childCount(), 1);
  EXPECT_EQ(changes_, (std::vector<std::string>{"shotgun", "pistol", "shotgun"}));
}

// From the shotgun, three presses to the right go to pistol, assault rifle and round to the
// shotgun, and three to the left take the same way back. Each press must change both the player's
// saved weapon type and the presets in hand.
TEST_F(WeaponControllerTest, ArrowsWrapOverTheOpenWeaponsAndSelectThemForThePlayer) {
  OpenWeapons(3);
  controller_->SetWeapons(WeaponOf(WeaponType::Shotgun));
  const struct {
    bool right;
    WeaponType expected;
  } presses[] = {{true, WeaponType::Pistol},  {true, WeaponType::AssaultRifle},
                 {true, WeaponType::Shotgun}, {false, WeaponType::AssaultRifle},
                 {false, WeaponType::Pistol}, {false, WeaponType::Shotgun}};
  for (const auto& press : presses) {
    if (press.right)
      Events::ButtonWeaponChangeRight();
    else
      Events::ButtonWeaponChangeLeft();
    EXPECT_EQ(state_->currentWeaponType, press.expected);
    EXPECT_EQ(controller_->CurrentPresets(), &WeaponOf(press.expected));
  }
  // One announcement from the first SetWeapons and one from each of the six presses.
  EXPECT_EQ(changes_.size(), 7u);

  // One open weapon: both arrows land on it again and nothing is rebuilt.
  OpenWeapons(1);
  ObjectWeapon* model = controller_->CurrentWeapon();
  // Cleared after the list has been rebuilt, so whatever appears later can only come from the
  // arrows. The shotgun is in hand from the last press and is also the one weapon still open.
  changes_.clear();
  Events::ButtonWeaponChangeRight();
  Events::ButtonWeaponChangeLeft();
  EXPECT_EQ(controller_->CurrentWeapon(), model);
  EXPECT_TRUE(changes_.empty());
}

// The model is hidden and not removed, so the pointer stays valid and the same weapon is there
// when shooting resumes.
TEST_F(WeaponControllerTest, AMeleeLevelHidesTheModelAndIgnoresTheArrows) {
  OpenWeapons(3);
  controller_->SetWeapons(WeaponOf(WeaponType::Shotgun));
  ObjectWeapon* model = controller_->CurrentWeapon();
  ASSERT_TRUE(model->gameObject().activeSelf());

  // The level's own field is set before the event goes out, so a listener that asks the level and
  // one that uses the argument see the same type.
  level_->GameType = BaseCore::GameType::MeleeCombat;
  Events::GameTypeChanged(BaseCore::GameType::MeleeCombat);
  EXPECT_FALSE(model->gameObject().activeSelf());
  // With three weapons open this press would normally select the pistol, so an unchanged model and
  // weapon type show that it was ignored.
  Events::ButtonWeaponChangeRight();
  EXPECT_EQ(controller_->CurrentWeapon(), model);
  EXPECT_EQ(state_->currentWeaponType, WeaponType::Shotgun);

  // A model made while in the melee level stays out of sight from the start.
  controller_->SetWeapons(WeaponOf(WeaponType::Pistol));
  EXPECT_FALSE(controller_->CurrentWeapon()->gameObject().activeSelf());
  level_->GameType = BaseCore::GameType::Shooting;
  Events::GameTypeChanged(BaseCore::GameType::Shooting);
  EXPECT_TRUE(controller_->CurrentWeapon()->gameObject().activeSelf());
}

// The list keeps the order of the first additions and drops the repeated shotgun, yet the count
// event fires for the repeat too: three calls, two entries, three announcements. A reset empties
// the list and returns the selection to 0.
TEST_F(WeaponControllerTest, OpenWeaponsAreListedOnceAndEveryAdditionIsAnnounced) {
  int announced = 0;
  Events::CountWeaponsChanged.Subscribe(this, [&announced] { ++announced; });
  controller_->AddWeapons(WeaponType::Shotgun);
  controller_->AddWeapons(WeaponType::Pistol);
  controller_->AddWeapons(WeaponType::Shotgun);
  EXPECT_EQ(controller_->AllWeapons(),
            (std::vector<WeaponType>{WeaponType::Shotgun, WeaponType::Pistol}));
  EXPECT_EQ(announced, 3);
  controller_->ResetWeapon();
  EXPECT_EQ(controller_->Count(), 0);
  EXPECT_EQ(controller_->Selected(), 0);
}

// A showcase as the scene authors it: its camera, one model per weapon and the money.
class WeaponShowcaseTest : public testing::HandsSceneTest {
 protected:
  // The models are listed in the order of the weapon types: shotgun, pistol, assault rifle. Keep
  // that order when adding one, as the showcase has to find the model that belongs to a type.
  void SetUp() override {
    HandsSceneTest::SetUp();
    WriteText(assetsRoot_ / "showcase.json", R"({"template": {
      "name": "Showcase",
      "components": [{"type": "WeaponReceiving", "fields": {
        "_camera": {"path": "Camera"},
        "_models": [{"path": "Shotgun"}, {"path": "Pistol"}, {"path": "AssaultRifle"}],
        "_modelMoney": {"path": "Money"}}}],
      "children": [{"name": "Camera", "components": [{"type": "Camera"}]},
                   {"name": "Shotgun"}, {"name": "Pistol"}, {"name": "AssaultRifle"},
                   {"name": "Money"}]}})");
    engine::GameObject& showcase = app_.scene().Instantiate(Template(assets_, "showcase.json"));
    receiving_ = showcase.GetComponent<WeaponReceiving>();
    camera_ = &showcase.transform().Find("Camera")->gameObject();
    for (const char* name : {"Shotgun", "Pistol", "AssaultRifle", "Money"})
      models_.push_back(&showcase.transform().Find(name)->gameObject());
  }

  // Lists the camera first and then the active models in a fixed order, for example "camera
  // Pistol". A comparison with the full string therefore also proves that the other models are
  // hidden.
  std::string Visible() const {
    std::string visible = camera_->activeSelf() ? "camera" : "-";
    for (const engine::GameObject* model : models_)
      if (model->activeSelf()) visible += " " + model->name();
    return visible;
  }

  engine::GameObject* camera_ = nullptr;
  std::vector<engine::GameObject*> models_;
  WeaponReceiving* receiving_ = nullptr;
};

TEST_F(WeaponShowcaseTest, ShowsTheWeaponOpenedNextOrTheMoneyAndStartsHidden) {
  EXPECT_EQ(Visible(), "-");
  receiving_->TurnOnMoney();
  EXPECT_EQ(Visible(), "camera Money");
  receiving_->TurnOff();

  // The player opens the pistol next, whatever the caller names.
  ASSERT_EQ(state_->NextOpenWeapon(), WeaponType::Pistol);
  receiving_->TurnOn(WeaponType::AssaultRifle);
  EXPECT_EQ(Visible(), "camera Pistol");
  // With the pistol open and the rifle given the pistol's interval, the rifle becomes the next
  // weapon to open.
  WeaponOf(WeaponType::Pistol).IsOpen = true;
  WeaponOf(WeaponType::AssaultRifle).intervalProgress =
      WeaponOf(WeaponType::Pistol).intervalProgress;
  // There is no TurnOff before this call, so TurnOn itself has to hide the pistol shown earlier.
  // The argument names the pistol, and the rifle appears all the same.
  receiving_->TurnOn(WeaponType::Pistol);
  EXPECT_EQ(Visible(), "camera AssaultRifle");
  receiving_->TurnOff();
  EXPECT_EQ(Visible(), "-");

  // With everything open there is nothing to show but the camera.
  WeaponOf(WeaponType::AssaultRifle).IsOpen = true;
  // The shotgun named here must not serve as a fallback.
  receiving_->TurnOn(WeaponType::Shotgun);
  EXPECT_EQ(Visible(), "camera");
}

// Opening the panel stops the scene clock and sets the game's pause flag, and closing it undoes
// both. Choosing a power-up doesn't close the panel, so the pause lasts until HidePanel is called.
TEST_F(WeaponShowcaseTest, ThePowerUpPanelPausesTheGameWhileOpen) {
  engine::GameObject& panel = app_.scene().CreateObject("SelectPowerUp");
  // Hidden before the component is added, so that ShowPanel has to activate the object itself.
  panel.SetActive(false);
  SelectPowerUp& powerUp = panel.AddComponent<SelectPowerUp>();
  powerUp.ShowPanel();
  EXPECT_TRUE(panel.activeSelf());
  EXPECT_EQ(app_.scene().clock().timeScale(), 0.0f);
  EXPECT_TRUE(game_->IsGamePause);
  powerUp.ActivePowerUp(1);
  EXPECT_TRUE(panel.activeSelf());
  powerUp.HidePanel();
  EXPECT_FALSE(panel.activeSelf());
  EXPECT_EQ(app_.scene().clock().timeScale(), 1.0f);
  EXPECT_FALSE(game_->IsGamePause);
}

}  // namespace
}  // namespace Game::Weapon
